// Feeds arbitrary bytes through everything that reads a reply of the training-log service: the
// XML reader, the fault test, the result lookup, generic and typed deserialisation, the record
// readers and the upload-reply extraction.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/test_environment.h"
#include "platform/xml.h"
#include "service/soap.h"
#include "service/soap_fault.h"
#include "service/vlpub_arrays.h"
#include "service/vlpub_upload_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::TestEnvironment environment;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto document = platform::xml::Document::parse(text);
    if (!document) return 0;
    if (const auto fault = SoapFault::faultWithXMLDocument(*document)) {
        (void)fault->description();
        return 0;
    }
    const auto root = document->root();
    (void)Soap::deserialize(root);
    const auto body = Soap::getNode(root, "Body");
    const auto response = body ? body->childAt(0) : std::nullopt;
    const auto result = response ? response->childAt(0) : std::nullopt;
    if (!result) return 0;
    (void)Soap::deserialize(*response);
    (void)VLPUBArrayOfWorkout().newWithNode(*result);
    (void)VLPUBArrayOfPersonBase().newWithNode(*result);
    VLPUBUploadReply::extract(*result);
    const auto first = result->childAt(0);
    const std::string firstText = first ? first->stringValue() : std::string();
    for (const char* type :
         {"BOOL", "int", "long", "double", "float", "NSDecimalNumber*", "NSDate*", "NSData*"}) {
        (void)Soap::convert(firstText, type);
    }
    return 0;
}
