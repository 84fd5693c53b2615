/*
 * Builds the spoken-feedback settings screen: a frequency picker and a music-dip switch bound
 * through the preference form, plus an editable list of statistics kept as one colon-joined
 * preference. The list is rebuilt from the stored text each time the screen appears and after
 * every change. Every edit goes through `storeElements`, so the stored text stays the single
 * source of the list. Adding an element opens an action sheet offering only the elements not yet
 * listed; its answer arrives in `actionSheet`.
 */
#include "settings/audio_feedback_vc.h"

#include <algorithm>

#include "data/sm_defaults.h"
#include "platform/environment.h"
#include "platform/ui/application.h"
#include "voice/profile_preference.h"

// The picker's row index is the stored value, so the order of these keys must match the values 0
// to 14.
const std::vector<const char*>& SMAudioFeedbackVC::frequencyLabelKeys() {
    static const std::vector<const char*> keys = {
        "audio.feedback.0.off",
        "audio.feedback.1.generalfeedback",
        "audio.feedback.2.every1minute",
        "audio.feedback.3.every2minute",
        "audio.feedback.4.every3minute",
        "audio.feedback.5.every4minute",
        "audio.feedback.6.every5minute",
        "audio.feedback.7.every10minute",
        "audio.feedback.8.everykmormile0.25",
        "audio.feedback.9.everykmormile0.5",
        "audio.feedback.10.everykmormile1",
        "audio.feedback.11.everykmormile2",
        "audio.feedback.12.everykmormile3",
        "audio.feedback.13.everykmormile4",
        "audio.feedback.14.everykmormile5",
    };
    return keys;
}

// Numbers are not contiguous (7 to 9 are absent); the stored text holds these numbers, not
// positions in this list.
const std::vector<std::pair<int, const char*>>& SMAudioFeedbackVC::elements() {
    static const std::vector<std::pair<int, const char*>> all = {
        {0, "audio.element.averagepace"},    {1, "audio.element.averagespeed"},
        {2, "audio.element.caloriesburned"}, {3, "audio.element.currentpace"},
        {4, "audio.element.currentspeed"},   {5, "audio.element.distance"},
        {6, "audio.element.elaspedtime"},    {10, "audio.element.climbed"},
        {11, "audio.element.clocktime"},     {12, "audio.element.maximumpace"},
        {13, "audio.element.maximumspeed"},
    };
    return all;
}

namespace {

// Returns null for a number not in `elements()`, which callers use to drop unknown numbers from
// the stored text.
const char* elementLabelKey(int number) {
    for (const auto& [element, key] : SMAudioFeedbackVC::elements())
        if (element == number) return key;
    return nullptr;
}

}  // namespace

SMAudioFeedbackVC::SMAudioFeedbackVC() : SMPreferenceFormVC(kTitleKey) {
    auto section = addSection(kSectionKey);
    std::vector<std::string> frequencies;
    for (const auto* key : frequencyLabelKeys())
        frequencies.push_back(platform::localizedString(key));
    const int choices = static_cast<int>(frequencies.size());
    addListPicker(
        *section, 1, kFrequencyKey, SMDefaults::kAudioFeedback, std::move(frequencies),
        [](int row) { return std::to_string(row); },
        [choices](const std::string& stored) {
            // A missing, unreadable or out-of-range stored value shows row 6; `choices` is 15
            // here, so "14" is kept and "15" falls back to 6.
            const int value = static_cast<int>(voice::preferenceNumber(stored).value_or(6));
            return value >= 0 && value < choices ? value : 6;
        });
    addSwitch(*section, 2, kDipKey, SMDefaults::kAudioDipMusic);
    setEditing(true);
}

// Splits on ':' and keeps only known element numbers in stored order; duplicates are not removed.
// For "5:0:3" the last piece ends where `find` gives npos, clamped to the size, and the loop stops
// once `start` is one past the end.
std::vector<int> SMAudioFeedbackVC::storedElements() {
    std::vector<int> numbers;
    const auto stored =
        voice::currentProfilePreference(SMDefaults::kAudioFeedbackElements).value_or("");
    std::size_t start = 0;
    // The `<=` also visits an empty last piece, as in "" or "5:", which `preferenceNumber` is then
    // given.
    while (start <= stored.size()) {
        const auto end = std::min(stored.find(':', start), stored.size());
        if (const auto number = voice::preferenceNumber(stored.substr(start, end - start));
            number && elementLabelKey(static_cast<int>(*number)))
            numbers.push_back(static_cast<int>(*number));
        start = end + 1;
    }
    return numbers;
}

// Preserves the order of `elements()`, which becomes the order offered in the action sheet.
std::vector<int> SMAudioFeedbackVC::unusedElements() const {
    const auto used = storedElements();
    std::vector<int> unused;
    for (const auto& [number, key] : elements())
        if (std::find(used.begin(), used.end(), number) == used.end()) unused.push_back(number);
    return unused;
}

// The old section is taken out first so that a rebuild replaces it rather than adding a second
// one. The new one goes to the end of the form, after the section made in the constructor.
void SMAudioFeedbackVC::buildElements() {
    auto& sections = widgetSectionsArray();
    if (elementsSection_)
        sections.erase(std::find(sections.begin(), sections.end(), elementsSection_));
    elementsSection_ = std::make_shared<SMWidgetSection>(2);
    elementsSection_->setSectionHeaderTxt(platform::localizedString(kElementsSectionKey));
    for (int number : storedElements()) {
        auto item = SMWidget::initWithType(kWidgetSmallSelect);
        item->setMainLabel(platform::localizedString(elementLabelKey(number)));
        // The tag carries the element number, which `widgetDeleted` uses to find what to remove.
        item->setTag(number);
        item->setSectiontag(2);
        item->setCanEdit(true);
        item->setCanDelete(true);
        item->setCanReorder(true);
        item->setDisableAccessory(true);
        item->setIsTableInEditingMode(true);
        elementsSection_->widgetArray().push_back(item);
    }
    // The add row's tag is -1, never an element number, so `sectionReordered` skips it by its
    // add-cell flag and `widgetValueSelected` recognises it by tag.
    auto add = SMWidget::initWithType(kWidgetSmallSelect);
    add->setMainLabel(
        platform::localizedString(unusedElements().empty() ? kAllElementsUsedKey : kAddElementKey));
    add->setTag(kAddRowTag);
    add->setSectiontag(2);
    add->setIsEditAddCell(true);
    add->setIsTableInEditingMode(true);
    elementsSection_->widgetArray().push_back(add);
    sections.push_back(elementsSection_);
}

// The list is rebuilt before the base class shows the form, so it reflects the stored preference.
void SMAudioFeedbackVC::viewWillAppear() {
    buildElements();
    SMPreferenceFormVC::viewWillAppear();
}

// Joins the numbers with ':', e.g. {5, 0, 3} gives "5:0:3". The list is rebuilt from what is
// actually stored, so a refused store shows the previous list again.
void SMAudioFeedbackVC::storeElements(const std::vector<int>& numbers) {
    std::string text;
    for (int number : numbers) text += (text.empty() ? "" : ":") + std::to_string(number);
    store(SMDefaults::kAudioFeedbackElements, text);
    buildElements();
    reloadData();
}

void SMAudioFeedbackVC::widgetValueSelected(SMWidget& widget) {
    if (widget.sectiontag() != 2 || widget.tag() != kAddRowTag) return;
    // Kept so that the index the sheet reports maps to the same element that was shown at that
    // position.
    offered_ = unusedElements();
    if (offered_.empty()) return;
    std::vector<std::string> titles;
    for (int number : offered_)
        titles.push_back(platform::localizedString(elementLabelKey(number)));
    // The sheet is held in `sheet_` and reports back to this screen, which must already be owned
    // by a shared_ptr for `shared_from_this` to work.
    sheet_ = std::make_shared<platform::ui::ActionSheet>(
        platform::localizedString(kAddElementKey),
        std::dynamic_pointer_cast<SMAudioFeedbackVC>(shared_from_this()),
        platform::localizedString(kCancelKey), std::nullopt, std::move(titles));
    platform::ui::Application::shared().presentModal(sheet_);
}

void SMAudioFeedbackVC::actionSheet(platform::ui::ActionSheet&, int clickedButtonAtIndex) {
    // Any index outside the offered elements adds nothing.
    if (clickedButtonAtIndex < 0 || clickedButtonAtIndex >= static_cast<int>(offered_.size()))
        return;
    auto numbers = storedElements();
    numbers.push_back(offered_[static_cast<std::size_t>(clickedButtonAtIndex)]);
    storeElements(numbers);
}

// Removes only the first match of the tapped row's tag, then stores and rebuilds.
void SMAudioFeedbackVC::widgetDeleted(SMWidget& widget) {
    auto numbers = storedElements();
    if (const auto at = std::find(numbers.begin(), numbers.end(), widget.tag());
        at != numbers.end())
        numbers.erase(at);
    storeElements(numbers);
}

// The new speaking order is read from the reordered rows, leaving out the add row.
void SMAudioFeedbackVC::sectionReordered(SMWidgetSection& section) {
    std::vector<int> numbers;
    for (const auto& item : section.widgetArray())
        if (!item->isEditAddCell()) numbers.push_back(item->tag());
    storeElements(numbers);
}
