#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/date.h"
#include "platform/xml.h"
#include "service/soap_parameter.h"
#include "service/soap_value.h"

// The text side of the SOAP layer: envelopes, value serialisation, node lookup in replies,
// conversions, dates and encodings. Stateless; any thread.
class Soap {
  public:
    // The type-name prefix of record classes that a generic reply may name.
    static constexpr const char* kTypePrefix = "VLWS";

    // The SOAP 1.1 envelope calling `method` in `nameSpace` with `parameters` in order. Without
    // headers, or with none in the dictionary, the envelope has no header block.
    static std::string createEnvelope(const std::string& method, const std::string& nameSpace,
                                      const std::vector<SoapParameter>& parameters,
                                      const std::optional<SoapDictionary>& headers = std::nullopt);
    // The same, with the parameters taken from a dictionary in its key order.
    static std::string createEnvelope(const std::string& method, const std::string& nameSpace,
                                      const SoapDictionary& containing,
                                      const std::optional<SoapDictionary>& headers = std::nullopt);
    // The same, with one record as the body element's content, written under `name`.
    static std::string createEnvelope(const std::string& name, const std::string& action,
                                      const std::string& nameSpace, const SoapObject& containing,
                                      const std::optional<SoapDictionary>& headers = std::nullopt);

    // A value as element text: records as their element, dates as date text, bytes as Base64,
    // strings with the XML special characters escaped, numbers in decimal, booleans as 1 or 0.
    static std::string serialize(const SoapValue& value);
    // `text` with "&", "<", ">" and '"' written as entities, so it reads back unchanged
    // (control characters XML cannot carry are left out).
    static std::string escapeXml(const std::string& text);

    static std::string getDateString(platform::Date date);
    // Reads "yyyy-MM-dd'T'HH:mm:ss.SSS" in the device's time zone; a missing time part means
    // midnight, missing milliseconds mean zero. Nothing for an empty or unreadable text.
    static std::optional<platform::Date> dateFromString(const std::string& text);
    static std::string getBase64String(const SoapBytes& bytes);
    static std::optional<SoapBytes> dataFromString(const std::string& text);

    // The first element named `name` among the children of `node`, else among their children,
    // child by child.
    static std::optional<platform::xml::Node> getNode(const platform::xml::Node& node,
                                                      const std::string& name);
    // The attribute `name` of `node`, else the string value of getNode(node, name).
    static std::optional<std::string> getNodeValue(const platform::xml::Node& node,
                                                   const std::string& name);
    static std::optional<platform::xml::Node> findNode(const platform::xml::Node& node,
                                                       const std::string& xpath);
    static std::vector<platform::xml::Node> findNodes(const platform::xml::Node& node,
                                                      const std::string& xpath);

    // `text` as the value of a primitive type name ("BOOL", "int", "NSDate*", …).
    static SoapValue convert(const std::string& text, const std::string& typeName);
    // A reply element as a value, led by its "type" when it names one.
    static SoapValue deserialize(const platform::xml::Node& node);

    // Upper-case hexadecimal MD5 of the text's UTF-8 bytes.
    static std::string md5(const std::string& text);
    // A hash of a record's serialised form, for equality and hashing of records.
    static std::size_t generateHash(const SoapObject& record);

    // The leading integer of a text the way the service's peers read numbers: leading blanks
    // and a sign allowed, digits up to the first other character, 0 without any, saturated.
    static std::int64_t integerValue(const std::string& text);
    static std::int32_t intValue(const std::string& text);
    static double doubleValue(const std::string& text);
    // True for a text whose first non-blank character (after a sign and zeros) is Y, y, T, t or
    // a digit 1 to 9.
    static bool boolValue(const std::string& text);
};
