#pragma once

#include <memory>
#include <vector>

#include "platform/ui/action_sheet.h"
#include "settings/preference_form_vc.h"

// The spoken feedback settings: how often a summary is spoken ("audio_feedback", 0 to 14),
// whether the user's music pauses around speech ("audio_dip_music"), and which statistics a
// summary says in which order ("audio_feedback_elements": element numbers joined by ":"); each
// element at most once, deleted and reordered in the list, added from the ones not in it yet.
class SMAudioFeedbackVC : public SMPreferenceFormVC, public platform::ui::ActionSheetDelegate {
  public:
    static constexpr const char* kTitleKey = "audio.feedback.title";
    static constexpr const char* kSectionKey = "audio.feedback.sectionTitle";
    static constexpr const char* kFrequencyKey = "audio.feedback.frequency";
    static constexpr const char* kDipKey = "audio.feedback.dipAudio";
    static constexpr const char* kElementsSectionKey = "audio.element.sectionTitle";
    static constexpr const char* kAddElementKey = "audio.label.addaudioelement";
    static constexpr const char* kAllElementsUsedKey = "audio.label.allaudioelementsused";
    static constexpr const char* kCancelKey = "audio.label.cancel";
    static constexpr int kAddRowTag = -1;

    // The choices of "audio_feedback", by value.
    static const std::vector<const char*>& frequencyLabelKeys();
    // The elements a summary can say: number and label key, in the order offered.
    static const std::vector<std::pair<int, const char*>>& elements();

    SMAudioFeedbackVC();

    // The elements stored, in speaking order.
    static std::vector<int> storedElements();

    void viewWillAppear() override;
    void widgetValueSelected(SMWidget& widget) override;
    void widgetDeleted(SMWidget& widget) override;
    void sectionReordered(SMWidgetSection& section) override;
    void actionSheet(platform::ui::ActionSheet& sheet, int clickedButtonAtIndex) override;

  private:
    void buildElements();
    void storeElements(const std::vector<int>& elements);
    std::vector<int> unusedElements() const;

    std::shared_ptr<SMWidgetSection> elementsSection_;
    std::vector<int> offered_;
    std::shared_ptr<platform::ui::ActionSheet> sheet_;
};
