/*
 * Builds the profile settings form: three two-row unit pickers bound to profile preferences, and
 * an unbound row that opens the new-account screen.
 */
#include "settings/profile_edit_vc.h"

#include "data/sm_defaults.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"
#include "settings/profile_add_new_vc.h"
#include "voice/profile_preference.h"

namespace {

constexpr int kAddProfileTag = 10;

// A unit choice of two rows, the first stored as `firstStored`.
std::function<std::string(int)> storedFor(int firstStored) {
    return
        [firstStored](int row) { return std::to_string(row == 0 ? firstStored : 1 - firstStored); };
}
// Any stored value other than 1, including a missing one, counts as 0. So with firstStored 1 a
// missing value shows row 1, while with firstStored 0 it shows row 0.
std::function<int(const std::string&)> rowFor(int firstStored) {
    return [firstStored](const std::string& stored) {
        const int value = voice::preferenceNumber(stored).value_or(0) == 1 ? 1 : 0;
        return value == firstStored ? 0 : 1;
    };
}

}  // namespace

SMProfileEditVC::SMProfileEditVC() : SMPreferenceFormVC(kTitleKey) {
    auto units = addSection(kUnitsSectionKey);
    const auto text = [](const char* key) { return platform::localizedString(key); };
    addListPicker(*units, 1, kDistanceKey, SMDefaults::kDistanceUnit,
                  {text(kKilometresKey), text(kMilesKey)}, storedFor(1), rowFor(1));
    addListPicker(*units, 2, kWeightKey, SMDefaults::kWeightUnit,
                  {text(kKilogramsKey), text(kPoundsKey)}, storedFor(1), rowFor(1));
    addListPicker(*units, 3, kHeightKey, SMDefaults::kHeightUnit,
                  {text(kMetresKey), text(kFeetKey)}, storedFor(0), rowFor(0));
    auto accounts = addSection(kAccountsSectionKey);
    // This row has no binding, so the base `widgetValueChanged` ignores it; taps are handled in
    // `widgetValueSelected`.
    auto add = SMWidget::initWithType(kWidgetSmallSelect);
    add->setMainLabel(text(kAddProfileKey));
    add->setTag(kAddProfileTag);
    accounts->widgetArray().push_back(add);
}

// Only the add row reacts. It pushes the new-account screen as a regular addition, not a
// first-time registration.
void SMProfileEditVC::widgetValueSelected(SMWidget& widget) {
    if (widget.tag() != kAddProfileTag) return;
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<SMProfileAddNewVC>(false));
}
