/*
 * Declares the sharing settings screen: its localized text keys, the tags that identify each row,
 * and the overrides through which the widget framework builds the rows and reports edits and taps.
 */
#pragma once

#include <memory>

#include "forms/widget_render_vc.h"
#include "platform/notification_center.h"
#include "service/alert_actions.h"

// The sharing settings: the training-log account, signing in and out of Twitter and Facebook
// (in the browser), the channel switches, the e-mail addresses, and the options shown with them.
// A channel's switch goes on only while activities are uploaded automatically. Main thread only.
class SMSharingSettingsVC : public SMWidgetRenderVC {
  public:
    // These are keys looked up with platform::localizedString, not the texts themselves.
    static constexpr const char* kTitleKey = "sharing.title";
    static constexpr const char* kAccountSectionKey = "sharing.account.sectionTitle";
    static constexpr const char* kAccountRowKey = "sharing.account.row";
    static constexpr const char* kTwitterSectionKey = "sharing.twitter.sectionTitle";
    static constexpr const char* kFacebookSectionKey = "sharing.facebook.sectionTitle";
    static constexpr const char* kEmailSectionKey = "sharing.email.sectionTitle";
    static constexpr const char* kOptionsSectionKey = "sharing.options.sectionTitle";
    static constexpr const char* kSignInKey = "sharing.signin";
    static constexpr const char* kSignOutKey = "sharing.signout";
    static constexpr const char* kPostKey = "sharing.post";
    static constexpr const char* kSendEmailKey = "sharing.email";
    static constexpr const char* kAddressKey = "sharing.email.address";
    static constexpr const char* kAddressPlaceholderKey = "sharing.email.placeholder";
    static constexpr const char* kAutoKey = "sharing.auto";
    static constexpr const char* kMapKey = "sharing.map";
    static constexpr const char* kStartTimeKey = "sharing.starttime";

    // Tags start at 1 and must stay distinct. buildSections, the handlers and `item` find rows by
    // them, and the switch and address tables map them to preferences.
    enum Tag {
        kAccountTag = 1,
        kTwitterSignTag,
        kTwitterSwitchTag,
        kFacebookSignTag,
        kFacebookSwitchTag,
        kEmailSwitchTag,
        kAddress1Tag,
        kAddress2Tag,
        kAddress3Tag,
        kAutoTag,
        kMapTag,
        kStartTimeTag,
    };

    SMSharingSettingsVC();

    void viewDidLoad() override;
    void viewWillAppear() override;
    void widgetValueChanged(SMWidget& widget) override;
    void widgetValueSelected(SMWidget& widget) override;

    // Returns the row with `tag` in the sections last built, or null before the first build or
    // when no row has that tag.
    std::shared_ptr<SMWidget> item(Tag tag) const;

  private:
    void buildSections();
    void openAccountMenu();

    // Shows the sign-in prompt raised when a channel switch is turned on without the automatic
    // upload.
    std::shared_ptr<SMAlertActions> alerts_ = SMAlertActions::create();
    // Tokens of the Twitter and Facebook connection observers added in viewDidLoad.
    platform::ObserverToken twitterObserver_;
    platform::ObserverToken facebookObserver_;
};
