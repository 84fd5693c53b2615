/*
 * Reads and writes the person record in three parts: the fields before the photo, the nested
 * PhotoFileData record, and the fields after it. Both initWithNode and serializeElements walk the
 * same two tables in the same order around the photo. Moving a field from one table to the other
 * therefore changes where it sits relative to the nested record.
 */
#include "service/vlpub_person_base.h"

#include <array>

#include "service/soap_record_fields.h"

namespace {

using P = VLPUBPersonBase;
// The fields written before the nested photo record, then those after it.
const std::array<SoapField<P>, 24> kFieldsBeforePhoto = {{
    {"Language", &P::Language},
    {"CouponCode", &P::CouponCode},
    {"FirstName", &P::FirstName},
    {"LastName", &P::LastName},
    {"PersonId", &P::PersonId},
    {"Username", &P::Username},
    {"Disciplines", &P::Disciplines},
    {"Services", &P::Services},
    {"Story", &P::Story},
    {"Url", &P::Url},
    {"CoachSpecialty", &P::CoachSpecialty},
    {"CompanyName", &P::CompanyName},
    {"Email", &P::Email},
    {"IsEmailVerified", &P::IsEmailVerified},
    {"City", &P::City},
    {"State", &P::State},
    {"Country", &P::Country},
    {"CoachParentId", &P::CoachParentId},
    {"IsFeaturedCoach", &P::IsFeaturedCoach},
    {"MakePublic", &P::MakePublic},
    {"UnitsValue", &P::UnitsValue},
    {"DateFormat", &P::DateFormat},
    {"UserTypeValue", &P::UserTypeValue},
    {"CoachedBy", &P::CoachedBy},
}};
// The declared size must match the entries listed (3 here). More entries fail to compile, and
// fewer leave value-initialized entries at the end.
const std::array<SoapField<P>, 3> kFieldsAfterPhoto = {{
    {"AthleteTypeValue", &P::AthleteTypeValue},
    {"Age", &P::Age},
    {"Birthday", &P::Birthday},
}};
constexpr const char* kPhotoElement = "PhotoFileData";

}  // namespace

void VLPUBPersonBase::initWithNode(const platform::xml::Node& node) {
    readFields<P>(*this, node, kFieldsBeforePhoto);
    // A reply without a PhotoFileData element sets the photo to null, replacing any photo this
    // object held before.
    const auto photo = Soap::getNode(node, kPhotoElement);
    // The cast assumes that newWithNode on a VLPUBFileData yields a VLPUBFileData.
    PhotoFileData =
        photo ? std::static_pointer_cast<VLPUBFileData>(VLPUBFileData().newWithNode(*photo))
              : nullptr;
    readFields<P>(*this, node, kFieldsAfterPhoto);
}

std::string VLPUBPersonBase::serializeElements() const {
    // A null photo adds nothing, so no empty PhotoFileData element is written.
    return serializeFields<P>(*this, kFieldsBeforePhoto) +
           (PhotoFileData ? PhotoFileData->serialize(kPhotoElement) : "") +
           serializeFields<P>(*this, kFieldsAfterPhoto);
}
