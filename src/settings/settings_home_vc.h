#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "forms/widget_render_vc.h"

// The settings home: one row per settings screen (profile, activity types, audio feedback,
// auto-pause, countdown, battery, music, sharing accounts, maps, credits). The battery row is listed
// only when the device reports a battery level. Main thread only.
class SMSettingsHomeVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "settings.title";
    static constexpr const char* kSectionKey = "settings.sectionTitle";
    static constexpr const char* kBatteryLabelKey = "settings.item.batterySaving.label";
    static constexpr const char* kBatteryIconKey = "settings.item.batterySaving.icon";

    SMSettingsHomeVC();

    void viewWillAppear() override;
    void widgetValueSelected(SMWidget& widget) override;

  private:
    struct Entry {
        const char* labelKey;
        const char* iconKey;
        std::function<std::shared_ptr<platform::ui::ViewController>()> make;
    };
    void buildRows();

    std::vector<Entry> shown_;
};
