#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/widget_render_vc.h"
#include "platform/ui/alert_view.h"

// The map settings: the tile sources to choose from (one ticked: the chosen one; offline
// packages among them), what the tile cache holds against its limit, and a row that empties the
// cache after a confirmation. Main thread only.
class SMMapSettingsVC : public SMWidgetRenderVC, public platform::ui::AlertViewDelegate {
  public:
    static constexpr const char* kTitleKey = "maps.settings.title";
    static constexpr const char* kSourcesSectionKey = "maps.settings.sources";
    static constexpr const char* kOfflineSourceKey = "maps.settings.source.offline";
    static constexpr const char* kCacheSectionKey = "maps.settings.cache";
    static constexpr const char* kCacheUseKey = "maps.settings.cache.use";
    static constexpr const char* kCacheUnavailableKey = "maps.settings.cache.unavailable";
    static constexpr const char* kClearKey = "maps.settings.cache.clear";
    static constexpr const char* kClearTitleKey = "maps.settings.cache.clear.title";
    static constexpr const char* kClearMessageKey = "maps.settings.cache.clear.message";
    static constexpr const char* kClearNoKey = "maps.settings.cache.clear.no";
    static constexpr const char* kClearYesKey = "maps.settings.cache.clear.yes";
    static constexpr int kClearYesIndex = 1;
    static constexpr int kClearTag = 1000;

    SMMapSettingsVC();

    void viewWillAppear() override;
    void widgetOptionValueChange(SMWidget& widget) override;
    void widgetValueSelected(SMWidget& widget) override;
    void alertView(platform::ui::AlertView& alert, int clickedButtonAtIndex) override;

    // The confirmation last shown, for tests to answer.
    const std::shared_ptr<platform::ui::AlertView>& clearAlert() const { return clearAlert_; }
    // The text of the cache row, e.g. "12 tiles, 0.4 MB of 200 MB".
    std::string cacheUseText() const;

  private:
    void buildRows();

    std::vector<std::string> sourceNames_;
    std::shared_ptr<platform::ui::AlertView> clearAlert_;
};
