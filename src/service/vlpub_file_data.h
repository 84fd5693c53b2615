/*
 * Declares the stored-file record with typeName "FileData". Its members start at zero, false or
 * unset, and the table in the matching source file fills and writes them. makeEmpty yields a blank
 * record of this same type.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "service/soap_object.h"

// A stored file of the service (a profile photo).
class VLPUBFileData : public SoapObject {
  public:
    std::string typeName() const override { return "FileData"; }
    void initWithNode(const platform::xml::Node& node) override;
    std::string serializeElements() const override;

    std::int32_t FileDataId = 0;
    std::optional<std::string> FileName;
    std::optional<std::string> ContentType;
    std::optional<std::string> FileDataTypeValue;
    std::optional<std::string> DataHashGuid;
    bool IsInS3 = false;

  protected:
    std::shared_ptr<SoapObject> makeEmpty() const override {
        return std::make_shared<VLPUBFileData>();
    }
};
