#pragma once

#include "settings/preference_form_vc.h"

// The current profile's units: distance ("distance_unit": 1 kilometres, 0 miles), weight
// ("weight_unit": 1 kilograms, 0 pounds) and height ("height_unit": 0 metres, 1 feet), and a
// way to add another account profile.
class SMProfileEditVC : public SMPreferenceFormVC {
  public:
    static constexpr const char* kTitleKey = "profile.edit.title";
    static constexpr const char* kUnitsSectionKey = "profile.edit.units";
    static constexpr const char* kDistanceKey = "profile.edit.distance";
    static constexpr const char* kWeightKey = "profile.edit.weight";
    static constexpr const char* kHeightKey = "profile.edit.height";
    static constexpr const char* kKilometresKey = "profile.unit.kilometres";
    static constexpr const char* kMilesKey = "profile.unit.miles";
    static constexpr const char* kKilogramsKey = "profile.unit.kilograms";
    static constexpr const char* kPoundsKey = "profile.unit.pounds";
    static constexpr const char* kMetresKey = "profile.unit.metres";
    static constexpr const char* kFeetKey = "profile.unit.feet";
    static constexpr const char* kAccountsSectionKey = "profile.edit.accounts";
    static constexpr const char* kAddProfileKey = "profile.edit.addprofile";

    SMProfileEditVC();

    void widgetValueSelected(SMWidget& widget) override;
};
