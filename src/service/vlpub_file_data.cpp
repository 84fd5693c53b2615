/*
 * Reads and writes the stored-file record through one table of element names and member pointers,
 * so both directions use the same six names and members.
 */
#include "service/vlpub_file_data.h"

#include <array>

#include "service/soap_record_fields.h"

namespace {

using F = VLPUBFileData;
const std::array<SoapField<F>, 6> kFields = {{
    {"FileDataId", &F::FileDataId},
    {"FileName", &F::FileName},
    {"ContentType", &F::ContentType},
    {"FileDataTypeValue", &F::FileDataTypeValue},
    {"DataHashGuid", &F::DataHashGuid},
    {"IsInS3", &F::IsInS3},
}};

}  // namespace

void VLPUBFileData::initWithNode(const platform::xml::Node& node) {
    readFields<F>(*this, node, kFields);
}

std::string VLPUBFileData::serializeElements() const {
    return serializeFields<F>(*this, kFields);
}
