#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/widget_render_vc.h"

// A form whose items each show and store one preference of the current profile: switches
// written "%i" (0 or 1) and list pickers whose row is turned into the stored text by the screen.
// Every change is written, stamped and saved at once, so whatever reads the preference next
// (a running auto-pause observer, the next countdown) sees it. A change the store refuses is
// shown in an alert and the item shows the stored value again. Main thread only.
class SMPreferenceFormVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kSaveFailedTitleKey = "settings.saveFailed.title";
    static constexpr const char* kSaveFailedButtonKey = "settings.saveFailed.button";

    explicit SMPreferenceFormVC(const std::string& titleKey);

    void widgetValueChanged(SMWidget& widget) override;

  protected:
    std::shared_ptr<SMWidgetSection> addSection(const std::string& headerKey);
    std::shared_ptr<SMWidget> addSwitch(SMWidgetSection& section, int tag,
                                        const std::string& labelKey, const std::string& name);
    // `toStored` turns a row into the stored text, `toRow` the stored text (absent: "") back
    // into a row.
    std::shared_ptr<SMWidget> addListPicker(SMWidgetSection& section, int tag,
                                            const std::string& labelKey, const std::string& name,
                                            std::vector<std::string> options,
                                            std::function<std::string(int)> toStored,
                                            std::function<int(const std::string&)> toRow);
    // Stores `value` under `name`; false (after telling the user) when the store refused.
    bool store(const std::string& name, const std::string& value);

    // Rows "FIRST UNIT" … "LAST UNIT" in steps of 1, e.g. "30 secs".
    static std::vector<std::string> rangeOptions(int first, int last, const std::string& unit);
    // "%f" of a number, as the store keeps picker choices.
    static std::string realText(double value);

  private:
    struct Binding {
        std::string name;
        std::function<std::string(const SMWidget&)> toStored;
        std::function<void(SMWidget&, const std::string&)> show;
    };
    std::map<const SMWidget*, Binding> bindings_;
};
