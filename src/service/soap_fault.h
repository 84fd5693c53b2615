#pragma once

#include <optional>
#include <string>

#include "platform/xml.h"

// A fault the service answered with instead of a result.
struct SoapFault {
    std::string faultCode;
    std::string faultString;
    std::string faultActor;
    std::string detail;
    bool hasFault = false;

    // The fault of a reply document, read from its "Fault" element; nothing when it has none.
    static std::optional<SoapFault> faultWithXMLDocument(const platform::xml::Document& document);
    // Code, string and detail as one text; empty when there is no fault.
    std::string description() const;
};
