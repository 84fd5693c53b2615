/*
 * Builds SOAP 1.1 envelopes and converts values to and from element text. The three createEnvelope
 * overloads all end in envelope(), which joins the envelope start, an optional header block and
 * the body. serialize, headerText and SoapParameter::xml call one another for nested dictionaries
 * and records. For replies, getNode and getNodeValue find elements, and deserialize strips the
 * namespace prefix from a "type" and picks a conversion. An untyped element with children becomes
 * a dictionary through dictionaryForm. The number and boolean readers are lenient: they skip
 * leading blanks, stop at the first other character, and give 0 or false instead of failing.
 */
#include "service/soap.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <functional>

#include "platform/ascii_case.h"
#include "platform/crypto.h"
#include "platform/date_format.h"
#include "service/soap_object.h"

namespace {

constexpr const char* kXmlSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXmlSchema = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kSoapEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";
// Dates are written and read with milliseconds, so a value keeps its fraction of a second.
constexpr const char* kDatePattern = "yyyy-MM-dd'T'HH:mm:ss.SSS";
constexpr const char* kDateLocale = "en_US";

// Returns the index of the first non-blank character, or the size for a text that is empty or all
// blanks.
std::size_t skipBlanks(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

// to_chars without a format gives the shortest text that reads back to the same value: 0.1 gives
// "0.1" and 1e21 gives "1e+21". The shortest form of a double is far below 64 characters.
template <typename Number>
std::string shortestText(Number number) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    return std::string(buffer, end);
}

// The default namespace is nameSpace, so the method element and its parameters fall in the
// service's namespace without prefixes.
std::string envelopeStart(const std::string& nameSpace) {
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>") +
           "<soap:Envelope xmlns:xsi=\"" + kXmlSchemaInstance + "\" xmlns:xsd=\"" + kXmlSchema +
           "\" xmlns:soap=\"" + kSoapEnvelope + "\" xmlns=\"" + nameSpace + "\">";
}

// A nil value becomes a self-closing element with xsi:nil, and a literal is emitted raw, without
// an element named after key. In a dictionary, keys beginning with '@' become attributes and the
// others become child elements. For example, key "Auth" with {"@id": "7", "User": "a"} gives <Auth
// id="7"><User>a</User></Auth>.
std::string headerText(const std::string& key, const SoapValue& value) {
    if (value.get<SoapNil>()) return "<" + key + " xsi:nil=\"true\"/>";
    if (const auto* literal = value.get<SoapLiteral>()) return literal->value;
    if (const auto* dictionary = value.get<SoapDictionary>()) {
        std::string attributes;
        std::string elements;
        for (const auto& entry : *dictionary) {
            if (!entry.key.empty() && entry.key[0] == '@') {
                // Appended piece by piece: GCC 12 at -O3 warns falsely on `" " + substr(…)`.
                attributes.append(" ").append(entry.key, 1).append("=\"");
                // The attribute value passes through serialize, so a string value has its quote
                // characters escaped and cannot end the attribute early.
                attributes.append(Soap::serialize(entry.value)).append("\"");
            } else {
                elements +=
                    "<" + entry.key + ">" + Soap::serialize(entry.value) + "</" + entry.key + ">";
            }
        }
        return "<" + key + attributes + ">" + elements + "</" + key + ">";
    }
    return "<" + key + ">" + Soap::serialize(value) + "</" + key + ">";
}

// Both an absent dictionary and an empty one leave out the Header element entirely.
std::string headerBlock(const std::optional<SoapDictionary>& headers) {
    if (!headers || headers->empty()) return {};
    std::string text = "<soap:Header>";
    for (const auto& entry : *headers) text += headerText(entry.key, entry.value);
    return text + "</soap:Header>";
}

std::string envelope(const std::string& nameSpace, const std::optional<SoapDictionary>& headers,
                     const std::string& bodyContent) {
    return envelopeStart(nameSpace) + headerBlock(headers) + "<soap:Body>" + bodyContent +
           "</soap:Body>" + "</soap:Envelope>";
}

// The leading decimal number of a text, as the canonical digits; "NaN" when there is none.
SoapDecimal decimalValue(const std::string& text) {
    // Reads an optional sign, integer digits and an optional fraction, and counts digits on both
    // sides, so ".5" is a number but "-" or "." alone gives "NaN". Text after the number is
    // ignored and an exponent is not read: " +12.50kg" gives "12.50" and "1e3" gives "1".
    std::size_t at = skipBlanks(text);
    const std::size_t start = at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t digits = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            ++at, ++digits;
    }
    if (digits == 0) return SoapDecimal{"NaN"};
    std::string number = text.substr(start, at - start);
    // The '+' is dropped, so the canonical text carries only a minus sign.
    if (number[0] == '+') number.erase(0, 1);
    return SoapDecimal{number};
}

}  // namespace

std::string Soap::escapeXml(const std::string& text) {
    return platform::xml::escape(text);
}

// Dispatches on the variant's alternative. Strings are escaped, booleans become "1" or "0",
// floating values take their shortest round-trip text and other integers use to_string. A nested
// dictionary is written as one element per entry, and unlike in headers an '@' key gets no special
// handling here. An empty record pointer and any other alternative give empty text.
std::string Soap::serialize(const SoapValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return escapeXml(v);
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "1" : "0";
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                return shortestText(v);
            } else if constexpr (std::is_integral_v<T>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, platform::Date>) {
                return getDateString(v);
            } else if constexpr (std::is_same_v<T, SoapBytes>) {
                return getBase64String(v);
            } else if constexpr (std::is_same_v<T, SoapDecimal>) {
                return v.text;
            } else if constexpr (std::is_same_v<T, std::shared_ptr<SoapObject>>) {
                return v ? v->serialize() : std::string();
            } else if constexpr (std::is_same_v<T, SoapDictionary>) {
                std::string text;
                for (const auto& entry : v)
                    text += "<" + entry.key + ">" + serialize(entry.value) + "</" + entry.key + ">";
                return text;
            } else if constexpr (std::is_same_v<T, SoapLiteral>) {
                return v.value;
            } else {
                return {};
            }
        },
        value.value);
}

// The parameters are joined in vector order inside one element named after the method.
std::string Soap::createEnvelope(const std::string& method, const std::string& nameSpace,
                                 const std::vector<SoapParameter>& parameters,
                                 const std::optional<SoapDictionary>& headers) {
    // Values escape their own text (see serialize), so the markup of record parameters stays
    // markup and a "<" in a password stays a character.
    std::string parameterText;
    for (const auto& parameter : parameters) parameterText += parameter.xml();
    return envelope(nameSpace, headers, "<" + method + ">" + parameterText + "</" + method + ">");
}

// Turns each entry into a parameter in the dictionary's order, so the output matches the first
// overload for the same pairs.
std::string Soap::createEnvelope(const std::string& method, const std::string& nameSpace,
                                 const SoapDictionary& containing,
                                 const std::optional<SoapDictionary>& headers) {
    std::vector<SoapParameter> parameters;
    for (const auto& entry : containing) parameters.emplace_back(entry.key, entry.value);
    return createEnvelope(method, nameSpace, parameters, headers);
}

// The record writes its own element under name, and that element is wrapped in the action element.
std::string Soap::createEnvelope(const std::string& name, const std::string& action,
                                 const std::string& nameSpace, const SoapObject& containing,
                                 const std::optional<SoapDictionary>& headers) {
    return envelope(nameSpace, headers,
                    "<" + action + ">" + containing.serialize(name) + "</" + action + ">");
}

// A nil parameter is a self-closing element with xsi:nil. A non-empty record writes its own
// element under the parameter's name, and everything else is wrapped in <name>…</name> around its
// serialised text.
std::string SoapParameter::xml() const {
    if (null()) return "<" + name_ + " xsi:nil=\"true\"/>";
    if (const auto* record = value_.get<std::shared_ptr<SoapObject>>(); record && *record) {
        return (*record)->serialize(name_);
    }
    return "<" + name_ + ">" + Soap::serialize(value_) + "</" + name_ + ">";
}

std::string Soap::getDateString(platform::Date date) {
    return platform::date_format::format(date, kDatePattern, kDateLocale);
}

// A text with no 'T' gets "T00:00:00.000", which also supplies the '.', so the second check adds
// nothing. A text with a time but no '.' gets ".000". Each check looks for the character anywhere
// in the text.
std::optional<platform::Date> Soap::dateFromString(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::string complete = text;
    if (complete.find('T') == std::string::npos) complete += "T00:00:00.000";
    if (complete.find('.') == std::string::npos) complete += ".000";
    return platform::date_format::parse(complete, kDatePattern, kDateLocale);
}

std::string Soap::getBase64String(const SoapBytes& bytes) {
    return platform::crypto::base64Encode(bytes);
}

std::optional<SoapBytes> Soap::dataFromString(const std::string& text) {
    return platform::crypto::base64Decode(text);
}

// The direct children are checked first, then each child's subtree depth-first. So a direct child
// always wins over a deeper match, and a match under an earlier child wins over one under a later
// child.
std::optional<platform::xml::Node> Soap::getNode(const platform::xml::Node& node,
                                                 const std::string& name) {
    const auto children = node.children();
    for (const auto& child : children) {
        if (child.kind() == platform::xml::NodeKind::Element && child.name() == name) return child;
    }
    for (const auto& child : children) {
        if (auto found = getNode(child, name)) return found;
    }
    return std::nullopt;
}

std::optional<std::string> Soap::getNodeValue(const platform::xml::Node& node,
                                              const std::string& name) {
    // An attribute wins over a child element of the same name.
    if (auto attribute = node.attribute(name)) return attribute;
    if (auto found = getNode(node, name)) return found->stringValue();
    return std::nullopt;
}

std::optional<platform::xml::Node> Soap::findNode(const platform::xml::Node& node,
                                                  const std::string& xpath) {
    return node.findNode(xpath);
}

std::vector<platform::xml::Node> Soap::findNodes(const platform::xml::Node& node,
                                                 const std::string& xpath) {
    return node.findNodes(xpath);
}

// Checks for overflow before multiplying. For "9223372036854775808" the last digit 8 meets
// magnitude 922337203685477580 > (INT64_MAX − 8) / 10 = 922337203685477579, so the result
// saturates to INT64_MAX, or INT64_MIN with a minus sign. "12abc" gives 12; "" and "-" give 0.
std::int64_t Soap::integerValue(const std::string& text) {
    std::size_t at = skipBlanks(text);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    std::int64_t magnitude = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        const int digit = text[at] - '0';
        if (magnitude > (INT64_MAX - digit) / 10) return negative ? INT64_MIN : INT64_MAX;
        magnitude = magnitude * 10 + digit;
    }
    return negative ? -magnitude : magnitude;
}

// Clamps into 32 bits: "3000000000" gives 2147483647 and "-3000000000" gives -2147483648.
std::int32_t Soap::intValue(const std::string& text) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(integerValue(text), INT32_MIN, INT32_MAX));
}

// from_chars does not accept a leading '+', so it is skipped here. Trailing text is ignored
// ("2.5kg" gives 2.5), while no number or an out-of-range one gives 0.0.
double Soap::doubleValue(const std::string& text) {
    std::size_t at = skipBlanks(text);
    if (at < text.size() && text[at] == '+') ++at;
    double value = 0;
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0.0;
}

// The sign and leading zeros are skipped, so "0" and "-000" are false and "007" and "-1" are true.
// "true" and "yes" are true; "false" and "no" are false.
bool Soap::boolValue(const std::string& text) {
    std::size_t at = skipBlanks(text);
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    while (at < text.size() && text[at] == '0') ++at;
    if (at >= text.size()) return false;
    const char c = text[at];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

// The type name is compared in lower case. "bool" is true only for the text "true" in any case, so
// "1" gives false here, unlike boolValue. "int" and "long" both give a clamped 32-bit value. An
// unreadable date or Base64 text gives an empty SoapValue, and an unknown type gives the text
// unchanged.
SoapValue Soap::convert(const std::string& text, const std::string& typeName) {
    const std::string type = platform::asciiLowercase(typeName);
    if (type == "bool") return platform::asciiLowercase(text) == "true";
    if (type == "int" || type == "long") return intValue(text);
    if (type == "double") return doubleValue(text);
    if (type == "float") return static_cast<float>(doubleValue(text));
    if (type == "nsdecimalnumber*") return decimalValue(text);
    if (type == "nsdate*") {
        if (auto date = dateFromString(text)) return *date;
        return {};
    }
    if (type == "nsdata*") {
        if (auto bytes = dataFromString(text)) return *bytes;
        return {};
    }
    return text;
}

namespace {

// An element whose only child is text gives that string. Otherwise each child is deserialised and
// stored under its name, and a child that yields nothing is stored as SoapNull, so its key stays
// present.
SoapValue dictionaryForm(const platform::xml::Node& node) {
    const auto children = node.children();
    if (children.size() == 1 && children[0].kind() == platform::xml::NodeKind::Text)
        return children[0].stringValue();
    SoapDictionary dictionary;
    for (const auto& child : children) {
        SoapValue value = Soap::deserialize(child);
        setEntry(dictionary, child.name(),
                 value.isNothing() ? SoapValue(SoapNull{}) : std::move(value));
    }
    return dictionary;
}

}  // namespace

SoapValue Soap::deserialize(const platform::xml::Node& node) {
    // The type is lower-cased, and everything up to and including the first ':' is removed, so
    // "xsd:dateTime" becomes "datetime".
    std::string type = platform::asciiLowercase(getNodeValue(node, "type").value_or(""));
    if (const auto colon = type.find(':'); colon != std::string::npos) type.erase(0, colon + 1);
    if (type.empty())
        return node.childCount() > 0 ? dictionaryForm(node) : SoapValue(node.stringValue());
    const std::string text = node.stringValue();
    if (type == "string" || type == "token" || type == "normalizedstring") return text;
    if (type == "int" || type == "integer" || type == "positiveinteger" ||
        type == "negativeinteger" || type == "nonpositiveinteger" || type == "nonnegativeinteger") {
        return intValue(text);
    }
    if (type == "long" || type == "unsignedlong")
        return static_cast<std::int32_t>(integerValue(text));
    if (type == "short" || type == "unsignedshort" || type == "byte" || type == "unsignedbyte") {
        return static_cast<std::int16_t>(intValue(text));
    }
    // "float" and "decimal" are both read as single-precision floats.
    if (type == "float" || type == "decimal") return static_cast<float>(doubleValue(text));
    if (type == "double") return doubleValue(text);
    if (type == "boolean") return boolValue(text);
    if (type == "date" || type == "time" || type == "datetime") {
        if (auto date = dateFromString(text)) return *date;
        return {};
    }
    if (type == "base64binary") {
        if (auto bytes = dataFromString(text)) return *bytes;
        return {};
    }
    // A type not recognised above keeps the element's text as a string when there is any.
    if (!text.empty()) return text;
    // No record class of the service carries the generic prefix, so a typed node without text
    // is read in its dictionary form.
    return dictionaryForm(node);
}

// The hex digest is upper-case.
std::string Soap::md5(const std::string& text) {
    return platform::crypto::md5HexUpper(platform::crypto::bytesOf(text));
}

// Hashes the digest text, so records whose serialised forms are equal always hash equally.
std::size_t Soap::generateHash(const SoapObject& record) {
    return std::hash<std::string>{}(md5(record.serialize()));
}
