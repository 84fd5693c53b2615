/*
 * Turns a parsed reply into a SoapFault when the reply has a Fault element, either as the document
 * root or found under it, and formats that fault as one text for logs.
 */
#include "service/soap_fault.h"

#include "service/soap.h"

std::optional<SoapFault> SoapFault::faultWithXMLDocument(const platform::xml::Document& document) {
    const auto root = document.root();
    auto faultNode = root.name() == "Fault" ? std::optional(root) : Soap::getNode(root, "Fault");
    if (!faultNode) return std::nullopt;
    SoapFault fault;
    // Each missing child element becomes an empty string, so a bare Fault element still yields a
    // fault.
    fault.faultCode = Soap::getNodeValue(*faultNode, "faultcode").value_or("");
    fault.faultString = Soap::getNodeValue(*faultNode, "faultstring").value_or("");
    fault.faultActor = Soap::getNodeValue(*faultNode, "faultactor").value_or("");
    fault.detail = Soap::getNodeValue(*faultNode, "detail").value_or("");
    fault.hasFault = true;
    return fault;
}

std::string SoapFault::description() const {
    if (!hasFault) return {};
    return faultCode + " " + faultString + "\n" + detail;
}
