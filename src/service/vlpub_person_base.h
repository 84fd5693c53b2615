/*
 * Declares the account record with typeName "PersonBase". Text and the birthday stay unset until
 * read, and numbers and flags start at zero or false. The nested photo is a separately held
 * VLPUBFileData reached by shared pointer. The member order follows the element order of the two
 * tables in the source file.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/date.h"
#include "service/soap_object.h"
#include "service/vlpub_file_data.h"

// An account holder of the service (athlete or coach).
class VLPUBPersonBase : public SoapObject {
  public:
    std::string typeName() const override { return "PersonBase"; }
    void initWithNode(const platform::xml::Node& node) override;
    std::string serializeElements() const override;

    std::optional<std::string> Language;
    std::optional<std::string> CouponCode;
    std::optional<std::string> FirstName;
    std::optional<std::string> LastName;
    std::int32_t PersonId = 0;
    std::optional<std::string> Username;
    std::optional<std::string> Disciplines;
    std::optional<std::string> Services;
    std::optional<std::string> Story;
    std::optional<std::string> Url;
    std::optional<std::string> CoachSpecialty;
    std::optional<std::string> CompanyName;
    std::optional<std::string> Email;
    bool IsEmailVerified = false;
    std::optional<std::string> City;
    std::optional<std::string> State;
    std::optional<std::string> Country;
    std::int32_t CoachParentId = 0;
    bool IsFeaturedCoach = false;
    bool MakePublic = false;
    std::optional<std::string> UnitsValue;
    std::optional<std::string> DateFormat;
    std::optional<std::string> UserTypeValue;
    std::int32_t CoachedBy = 0;
    // Null when the reply carried no PhotoFileData element; serialization then omits it and goes
    // straight from CoachedBy to AthleteTypeValue.
    std::shared_ptr<VLPUBFileData> PhotoFileData;
    std::optional<std::string> AthleteTypeValue;
    std::int16_t Age = 0;
    // Stays empty until a Birthday element is read.
    std::optional<platform::Date> Birthday;

  protected:
    std::shared_ptr<SoapObject> makeEmpty() const override {
        return std::make_shared<VLPUBPersonBase>();
    }
};
