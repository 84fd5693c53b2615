/*
 * Builds and drives the map settings screen: buildRows fills a sources section and a cache section
 * from SMMapSettings and the shared tile service, and every handler that changes something
 * rebuilds the rows and reloads. Each source row's tag is its index into sourceNames_, so a tag
 * maps back to a source name until the next rebuild. The two cache rows use kClearTag and the tag
 * just below it. Emptying the cache goes through a two-button alert whose delegate is this
 * controller, and only the button at kClearYesIndex acts.
 */
#include "maps/map_settings_vc.h"

#include "maps/map_settings.h"
#include "maps/shared_tile_service.h"
#include "platform/environment.h"
#include "platform/log.h"
#include "platform/text_template.h"

SMMapSettingsVC::SMMapSettingsVC() {
    widgetTableParms().title = platform::localizedString(kTitleKey);
}

void SMMapSettingsVC::viewWillAppear() {
    // The rows are rebuilt on every appearance, so the cache figures and the ticked source reflect
    // changes made since the screen was last shown.
    buildRows();
    SMWidgetRenderVC::viewWillAppear();
}

std::string SMMapSettingsVC::cacheUseText() const {
    const auto service = sharedTileService();
    // With no service (its cache file could not be opened) the row shows the unavailable text
    // instead of figures.
    if (!service) return platform::localizedString(kCacheUnavailableKey);
    const auto use = service->cache().use();
    auto text = platform::localizedString(kCacheUseKey);
    // The three values go to fillTemplate in turn: the tile count, the bytes used, then the limit,
    // e.g. 12, "0.4" and "200".
    for (const auto& value : {std::to_string(use.tiles), megabytesText(use.bytes),
                              megabytesText(SMMapSettings::cacheLimitBytes())})
        text = platform::fillTemplate(text, value);
    return text;
}

void SMMapSettingsVC::buildRows() {
    cleanOutWidgetArrays();
    // Emptied together with the widget arrays so that each row's tag keeps matching its index
    // here.
    sourceNames_.clear();
    const auto chosen = SMMapSettings::chosenSource().name;
    auto sources = std::make_shared<SMWidgetSection>();
    sources->setSectionHeaderTxt(platform::localizedString(kSourcesSectionKey));
    for (const auto& source : SMMapSettings::sources()) {
        auto row = SMWidget::initWithType(kWidgetOption);
        row->setMainLabel(source.title);
        if (source.isOffline()) row->setSubLabel(platform::localizedString(kOfflineSourceKey));
        row->setOn(source.name == chosen);
        // The tag is the index the name is about to get in sourceNames_.
        row->setTag(static_cast<int>(sourceNames_.size()));
        sourceNames_.push_back(source.name);
        sources->widgetArray().push_back(row);
    }
    widgetSectionsArray().push_back(sources);

    auto cache = std::make_shared<SMWidgetSection>();
    cache->setSectionHeaderTxt(platform::localizedString(kCacheSectionKey));
    auto use = SMWidget::initWithType(kWidgetSmallSelect);
    use->setMainLabel(cacheUseText());
    use->setDisableAccessory(true);
    use->setIsTouchEnabled(false);
    // Below kClearTag, so this row is not taken for the clear row and stays above the range of
    // source indices while there are fewer than 999 sources.
    use->setTag(kClearTag - 1);
    cache->widgetArray().push_back(use);
    auto clear = SMWidget::initWithType(kWidgetSmallSelect);
    clear->setMainLabel(platform::localizedString(kClearKey));
    clear->setTag(kClearTag);
    cache->widgetArray().push_back(clear);
    widgetSectionsArray().push_back(cache);
}

void SMMapSettingsVC::widgetOptionValueChange(SMWidget& widget) {
    const int tag = widget.tag();
    // Tags outside the index range, such as those of the cache rows, leave the chosen source
    // unchanged.
    if (tag >= 0 && tag < static_cast<int>(sourceNames_.size()))
        SMMapSettings::setChosenSource(sourceNames_[static_cast<std::size_t>(tag)]);
    // Ticking one source unticks the others; a tick taken off the chosen one comes back.
    buildRows();
    reloadData();
}

void SMMapSettingsVC::widgetValueSelected(SMWidget& widget) {
    // Only the clear row opens the confirmation.
    if (widget.tag() != kClearTag) return;
    clearAlert_ = std::make_shared<platform::ui::AlertView>(
        platform::localizedString(kClearTitleKey), platform::localizedString(kClearMessageKey),
        std::vector<std::string>{platform::localizedString(kClearNoKey),
                                 platform::localizedString(kClearYesKey)},
        std::dynamic_pointer_cast<platform::ui::AlertViewDelegate>(shared_from_this()));
    clearAlert_->show();
}

void SMMapSettingsVC::alertView(platform::ui::AlertView&, int clickedButtonAtIndex) {
    // Any other index, such as the "no" button at 0, leaves the cache as it is.
    if (clickedButtonAtIndex != kClearYesIndex) return;
    std::string error;
    // A failure is only logged. The rows are rebuilt anyway, so the use row shows whatever the
    // cache now reports.
    if (const auto service = sharedTileService(); service && !service->cache().clear(error))
        platform::log(error);
    buildRows();
    reloadData();
}
