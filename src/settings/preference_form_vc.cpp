/*
 * Gives preference screens their shared mechanics: `addSwitch` and `addListPicker` add an item and
 * record a binding keyed by the widget's address. The binding holds the preference name, how to
 * turn the widget into stored text, and how to show stored text on it. `widgetValueChanged` looks
 * up the binding, stores at once, and on refusal redraws the item from the value still stored.
 * `rangeOptions` and `realText` help subclasses build numeric pickers.
 */
#include "settings/preference_form_vc.h"

#include <cstdio>

#include "forms/ui_alerts.h"
#include "platform/environment.h"
#include "voice/profile_preference.h"

SMPreferenceFormVC::SMPreferenceFormVC(const std::string& titleKey) {
    widgetTableParms().title = platform::localizedString(titleKey);
}

std::shared_ptr<SMWidgetSection> SMPreferenceFormVC::addSection(const std::string& headerKey) {
    // Sections made here have type 1, which their items copy as their section tag.
    auto section = std::make_shared<SMWidgetSection>(1);
    section->setSectionHeaderTxt(platform::localizedString(headerKey));
    widgetSectionsArray().push_back(section);
    return section;
}

std::shared_ptr<SMWidget> SMPreferenceFormVC::addSwitch(SMWidgetSection& section, int tag,
                                                        const std::string& labelKey,
                                                        const std::string& name) {
    auto item = SMWidget::initWithType(kWidgetSmallSwitch);
    item->setMainLabel(platform::localizedString(labelKey));
    item->setTag(tag);
    item->setSectiontag(section.widgetSectionType());
    // The same `show` is used for the initial value and to restore the item after a refused store.
    auto show = [](SMWidget& widget, const std::string& stored) {
        widget.setOn(voice::preferenceIsOn(stored));
    };
    show(*item, voice::currentProfilePreference(name).value_or(""));
    // Keyed by the widget's address, which stays valid while the section holds the shared item.
    bindings_[item.get()] = {
        name, [](const SMWidget& widget) { return std::to_string(widget.on() ? 1 : 0); }, show};
    section.widgetArray().push_back(item);
    return item;
}

std::shared_ptr<SMWidget> SMPreferenceFormVC::addListPicker(
    SMWidgetSection& section, int tag, const std::string& labelKey, const std::string& name,
    std::vector<std::string> options, std::function<std::string(int)> toStored,
    std::function<int(const std::string&)> toRow) {
    auto item = SMWidget::initWithType(kWidgetCustomListPicker);
    item->setMainLabel(platform::localizedString(labelKey));
    item->setTag(tag);
    item->setSectiontag(section.widgetSectionType());
    const int rows = static_cast<int>(options.size());
    item->setOptionList(std::move(options));
    // A row outside the options, e.g. -2 or one past the end, shows row 0 instead.
    auto show = [toRow, rows](SMWidget& widget, const std::string& stored) {
        const int row = toRow(stored);
        widget.setNumericValue(row >= 0 && row < rows ? row : 0);
    };
    show(*item, voice::currentProfilePreference(name).value_or(""));
    bindings_[item.get()] = {name,
                             [toStored](const SMWidget& widget) {
                                 return toStored(static_cast<int>(widget.numericValue()));
                             },
                             show};
    section.widgetArray().push_back(item);
    return item;
}

bool SMPreferenceFormVC::store(const std::string& name, const std::string& value) {
    std::string error;
    // On refusal the store's own error text is shown in the alert, and false tells the caller to
    // restore the item.
    if (voice::setCurrentProfilePreference(name, value, &error)) return true;
    SMUIAlerts::showAlertWithTitle(platform::localizedString(kSaveFailedTitleKey), error,
                                   platform::localizedString(kSaveFailedButtonKey));
    return false;
}

void SMPreferenceFormVC::widgetValueChanged(SMWidget& widget) {
    const auto found = bindings_.find(&widget);
    if (found == bindings_.end()) return;
    const auto& binding = found->second;
    if (!store(binding.name, binding.toStored(widget))) {
        // Shows what the store still holds, so the item never displays a value that was not saved.
        binding.show(widget, voice::currentProfilePreference(binding.name).value_or(""));
        refreshTableView();
    }
}

// Inclusive of both ends: (30, 90, "secs") gives 61 rows, "30 secs" to "90 secs".
std::vector<std::string> SMPreferenceFormVC::rangeOptions(int first, int last,
                                                          const std::string& unit) {
    std::vector<std::string> options;
    for (int value = first; value <= last; ++value)
        options.push_back(std::to_string(value) + " " + unit);
    return options;
}

std::string SMPreferenceFormVC::realText(double value) {
    char text[64];
    // "%f" writes six decimals, so 30 becomes "30.000000".
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}
