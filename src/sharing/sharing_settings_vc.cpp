/*
 * Builds the sharing settings as five widget sections and writes each change back to the current
 * profile's preferences. Rows are found by tag: the two tables below tie each switch row and each
 * address row to its preference, and the handlers look up the changed row in them. The sections
 * are rebuilt whenever the view is about to appear and whenever a sign-in notification arrives, so
 * the sign-in labels follow the clients' state.
 */
#include "sharing/sharing_settings_vc.h"

#include "data/sm_defaults.h"
#include "forms/ui_alerts.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"
#include "service/veltrano_menu_vc.h"
#include "service/veltrano_send_flow.h"
#include "sharing/sharing_keys.h"
#include "sharing/social_connect.h"
#include "sharing/twitter_connect.h"
#include "voice/profile_preference.h"

namespace {

// Ties a row tag to the profile preference it writes. `channel` marks the three switches that send
// to a network or by e-mail; these may only go on while the automatic upload is on.
struct SwitchBinding {
    int tag;
    const char* preference;
    bool channel;  // needs the automatic upload
};

constexpr SwitchBinding kSwitches[] = {
    {SMSharingSettingsVC::kTwitterSwitchTag, SMDefaults::kTwitterSharingOauthOn, true},
    {SMSharingSettingsVC::kFacebookSwitchTag, SMDefaults::kFacebookSharingOn, true},
    {SMSharingSettingsVC::kEmailSwitchTag, SMDefaults::kEmailSharingOn, true},
    {SMSharingSettingsVC::kAutoTag, SMDefaults::kAutoSharingOn, false},
    {SMSharingSettingsVC::kMapTag, SMDefaults::kMapSharingOn, false},
    {SMSharingSettingsVC::kStartTimeTag, SMDefaults::kStartTimeOn, false},
};

constexpr std::pair<int, const char*> kAddresses[] = {
    {SMSharingSettingsVC::kAddress1Tag, SMDefaults::kEmailSharingAddress1},
    {SMSharingSettingsVC::kAddress2Tag, SMDefaults::kEmailSharingAddress2},
    {SMSharingSettingsVC::kAddress3Tag, SMDefaults::kEmailSharingAddress3},
};

std::shared_ptr<SMWidgetSection> headedSection(int tag, const char* headerKey) {
    auto made = std::make_shared<SMWidgetSection>(tag);
    made->setSectionHeaderTxt(platform::localizedString(headerKey));
    return made;
}

std::shared_ptr<SMWidget> row(int type, int tag, std::string label) {
    auto item = SMWidget::initWithType(type);
    item->setTag(tag);
    item->setMainLabel(std::move(label));
    return item;
}

std::shared_ptr<SMWidget> switchRow(int tag, const char* labelKey, const char* preference) {
    auto item = row(kWidgetSmallSwitch, tag, platform::localizedString(labelKey));
    // A switch shows on only when its preference is exactly "1"; an unset preference or any other
    // value shows off.
    item->setOn(voice::currentProfilePreference(preference).value_or("") == "1");
    return item;
}

bool automaticUploadOn() {
    const auto value = voice::currentProfilePreference(SMDefaults::kVeltranoSendActivitiesOn);
    // Unlike the switches, any set value other than "0" counts as on, e.g. "1" or "yes"; an unset
    // value counts as off.
    return value.has_value() && *value != "0";
}

}  // namespace

SMSharingSettingsVC::SMSharingSettingsVC() {
    widgetTableParms().title = platform::localizedString(kTitleKey);
}

void SMSharingSettingsVC::viewDidLoad() {
    SMWidgetRenderVC::viewDidLoad();
    // Each sign-in or sign-out of either network rebuilds all sections and reloads the table, so a
    // sign-in finished in the browser shows without leaving the screen.
    auto refresh = [this](const platform::Notification&) {
        buildSections();
        reloadData();
    };
    auto& notifications = *platform::env().notifications;
    twitterObserver_ =
        notifications.addObserver(sharing::kTwitterUserConnectedNotification, refresh);
    facebookObserver_ =
        notifications.addObserver(sharing::kFacebookUserConnectedNotification, refresh);
}

void SMSharingSettingsVC::viewWillAppear() {
    // Rebuilt before the base class's appearance work, so the table reflects the current
    // preferences and sign-in state.
    buildSections();
    SMWidgetRenderVC::viewWillAppear();
}

std::shared_ptr<SMWidget> SMSharingSettingsVC::item(Tag tag) const {
    // The const_cast is there because the section list is reached through a non-const accessor.
    // Sections are searched in order, the first row with `tag` wins, and the result is null when
    // no row has it.
    for (const auto& held : const_cast<SMSharingSettingsVC*>(this)->widgetSectionsArray()) {
        for (const auto& widget : held->widgetArray()) {
            if (widget->tag() == tag) return widget;
        }
    }
    return nullptr;
}

void SMSharingSettingsVC::buildSections() {
    // Clears the widget arrays first, so a rebuild never doubles the rows.
    cleanOutWidgetArrays();
    auto account = headedSection(0, kAccountSectionKey);
    auto accountRow =
        row(kWidgetSmallSelect, kAccountTag, platform::localizedString(kAccountRowKey));
    accountRow->setSubLabel(
        voice::currentProfilePreference(SMDefaults::kVeltranoUsername).value_or(""));
    account->widgetArray() = {accountRow};

    auto& twitter = TwitterConnect::shared();
    auto twitterSection = headedSection(1, kTwitterSectionKey);
    // The Twitter label and its @-name follow isAuthorized at build time; the Facebook row below
    // has no sub-label.
    auto twitterSign =
        row(kWidgetSmallSelect, kTwitterSignTag,
            platform::localizedString(twitter.isAuthorized() ? kSignOutKey : kSignInKey));
    if (twitter.isAuthorized()) twitterSign->setSubLabel("@" + twitter.screenName());
    twitterSection->widgetArray() = {
        twitterSign, switchRow(kTwitterSwitchTag, kPostKey, SMDefaults::kTwitterSharingOauthOn)};

    auto& facebook = SocialConnect::shared();
    auto facebookSection = headedSection(2, kFacebookSectionKey);
    facebookSection->widgetArray() = {
        row(kWidgetSmallSelect, kFacebookSignTag,
            platform::localizedString(facebook.isSessionValid() ? kSignOutKey : kSignInKey)),
        switchRow(kFacebookSwitchTag, kPostKey, SMDefaults::kFacebookSharingOn)};

    auto email = headedSection(3, kEmailSectionKey);
    email->widgetArray().push_back(
        switchRow(kEmailSwitchTag, kSendEmailKey, SMDefaults::kEmailSharingOn));
    // Adds three editable e-mail rows, each prefilled from its own preference or left empty.
    for (const auto& [tag, preference] : kAddresses) {
        auto address = row(kWidgetEditText, tag, platform::localizedString(kAddressKey));
        address->setDataType(kDataTypeEmail);
        address->setPlaceHolder(platform::localizedString(kAddressPlaceholderKey));
        address->setValue(voice::currentProfilePreference(preference).value_or(""));
        address->setCanEditValue(true);
        address->setIsTableInEditingMode(true);
        email->widgetArray().push_back(address);
    }

    auto options = headedSection(4, kOptionsSectionKey);
    options->widgetArray() = {switchRow(kAutoTag, kAutoKey, SMDefaults::kAutoSharingOn),
                              switchRow(kMapTag, kMapKey, SMDefaults::kMapSharingOn),
                              switchRow(kStartTimeTag, kStartTimeKey, SMDefaults::kStartTimeOn)};
    // The order here is the order shown: account, Twitter, Facebook, e-mail, options.
    widgetSectionsArray() = {account, twitterSection, facebookSection, email, options};
}

void SMSharingSettingsVC::openAccountMenu() {
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<SMVeltranoMenuVC>());
}

void SMSharingSettingsVC::widgetValueChanged(SMWidget& widget) {
    for (const auto& binding : kSwitches) {
        if (binding.tag != widget.tag()) continue;
        // Turning a channel on while the automatic upload is off is undone at once and the table
        // is refreshed. An alert then offers the account menu through its second button, and the
        // preference is not written.
        if (binding.channel && widget.on() && !automaticUploadOn()) {
            widget.setOn(false);
            refreshTableView();
            alerts_->show(SMVeltranoSendFlow::kMessageTitle, sharing::kNeedsVeltranoSignInMessage,
                          {SMVeltranoSendFlow::kCancel, SMVeltranoSendFlow::kOk},
                          {{}, [this] { openAccountMenu(); }});
            return;
        }
        // Any other bound switch stores "1" or "0"; only the first binding with the tag is used.
        voice::setCurrentProfilePreference(binding.preference, widget.on() ? "1" : "0");
        return;
    }
    for (const auto& [tag, preference] : kAddresses) {
        if (tag != widget.tag()) continue;
        // An address is a single line: nothing typed may reach a mail header as another one.
        std::string address = widget.value();
        std::erase_if(address, [](char c) { return c == '\r' || c == '\n'; });
        voice::setCurrentProfilePreference(preference, address);
    }
}

void SMSharingSettingsVC::widgetValueSelected(SMWidget& widget) {
    switch (widget.tag()) {
        case kAccountTag:
            openAccountMenu();
            break;
        case kTwitterSignTag:
            // Each sign row toggles: it signs out when the client is signed in, and otherwise
            // starts the browser sign-in from this controller's navigation controller, which may
            // be null.
            if (TwitterConnect::shared().isAuthorized()) {
                TwitterConnect::shared().logoutFromTwitter();
            } else {
                TwitterConnect::shared().connectToTwitter(navigationController());
            }
            break;
        case kFacebookSignTag:
            if (SocialConnect::shared().isSessionValid()) {
                SocialConnect::shared().logoutFromFacebook();
            } else {
                SocialConnect::shared().connectToFacebook(navigationController());
            }
            break;
        default:
            break;
    }
}
