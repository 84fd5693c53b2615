/*
 * Drives the send and share rows of the activity details screen. addSections appends two sections,
 * and the screen forwards taps and switch changes, which are routed by tag. Sharing to a channel
 * first records that channel in the defaults. It then requires the activity to be uploaded, the
 * channel to be set up and the account login to have succeeded, in that order, before asking the
 * service to send the activity manually. The send flow shows the alerts and runs uploads, and its
 * callbacks and the Facebook-check observer capture this object.
 */
#include "sharing/activity_sharing_sections.h"

#include "data/activity_dao.h"
#include "data/sm_defaults.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"
#include "service/sharing_decisions.h"
#include "service/upload_flags.h"
#include "service/veltrano_menu_vc.h"
#include "service/vlpub_service.h"
#include "sharing/email_sharing.h"
#include "sharing/sharing_keys.h"
#include "sharing/sharing_settings_vc.h"
#include "sharing/social_connect.h"
#include "sharing/twitter_connect.h"
#include "voice/profile_preference.h"

namespace {

// Three defaults keys per channel: picked marks the chosen channel, afterSent asks for the set-up
// check once a send is confirmed, and needsSetUp is the message shown when the channel is not
// ready.
struct ChannelFlags {
    const char* picked;
    const char* afterSent;
    const char* needsSetUp;
};

constexpr ChannelFlags kTwitterFlags{kSentToTwitterKey, kSentToTwitterAfterWorkoutSentKey,
                                     sharing::kTwitterNeedsLogInMessage};
constexpr ChannelFlags kFacebookFlags{kSentToFacebookKey, kSentToFacebookAfterWorkoutSentKey,
                                      sharing::kFacebookNeedsLogInMessage};
constexpr ChannelFlags kEmailFlags{kSentToEmailKey, kSentToEmailAfterWorkoutSentKey,
                                   sharing::kEmailNeedsAddressMessage};

std::shared_ptr<SMWidget> selectRow(int tag, const std::string& label) {
    auto item = SMWidget::initWithType(kWidgetSmallSelect);
    item->setTag(tag);
    item->setMainLabel(label);
    return item;
}

// Reads the current profile's preferences, not the defaults. A switch counts as on only when its
// stored text is exactly "1"; a missing preference reads as "" and counts as off.
bool anyChannelSwitchOn() {
    for (const char* name : {SMDefaults::kTwitterSharingOauthOn, SMDefaults::kFacebookSharingOn,
                             SMDefaults::kEmailSharingOn}) {
        if (voice::currentProfilePreference(name).value_or("") == "1") return true;
    }
    return false;
}

}  // namespace

SMActivitySharingSections::SMActivitySharingSections(SMWidgetRenderVC& screen,
                                                     std::shared_ptr<SMActivity> activity)
    : screen_(screen),
      activity_(std::move(activity)),
      flow_(SMVeltranoSendFlow::create(activity_)) {
    // Both callbacks capture this, so they rely on flow_, which this object owns, not calling them
    // after it is gone.
    flow_->setOpenAccountMenu([this] { openAccountMenu(); });
    flow_->setSentMessageConfirmed([this] { checkPickedChannel(); });
    // Each time the Facebook account check is posted and Facebook is not connected, the user is
    // offered the sharing settings.
    facebookCheck_ = platform::env().notifications->addObserver(
        sharing::kCheckFacebookAccountNotification, [this](const platform::Notification&) {
            if (!usable(Channel::Facebook)) offerSetUp(Channel::Facebook);
        });
}

void SMActivitySharingSections::addSections() {
    auto send = std::make_shared<SMWidgetSection>(kSendSectionTag);
    send->setSectionHeaderTxt(SMWidgetRenderVC::kServiceAccountHeader);
    // The row text reflects the upload state when the sections are built and changes only when
    // they are built again.
    const bool uploaded = SMVeltrano::isActivityUploaded(activity_->uuid());
    send->widgetArray() = {
        selectRow(kSendTag, platform::localizedString(uploaded ? kSentKey : kSendKey))};

    auto share = std::make_shared<SMWidgetSection>(kShareSectionTag);
    share->setSectionHeaderTxt(SMWidgetRenderVC::kShareHeader);
    auto shareSwitch = SMWidget::initWithType(kWidgetSmallSwitch);
    shareSwitch->setTag(kShareSwitchTag);
    shareSwitch->setMainLabel(platform::localizedString(kShareSwitchKey));
    // The switch starts from the activity's stored share mark.
    shareSwitch->setOn(activity_->share());
    share->widgetArray() = {selectRow(kTwitterTag, platform::localizedString(kTwitterKey)),
                            selectRow(kFacebookTag, platform::localizedString(kFacebookKey)),
                            selectRow(kEmailTag, platform::localizedString(kEmailKey)),
                            shareSwitch};
    screen_.widgetSectionsArray().push_back(send);
    screen_.widgetSectionsArray().push_back(share);
}

bool SMActivitySharingSections::widgetValueSelected(SMWidget& widget) {
    switch (widget.tag()) {
        case kSendTag:
            flow_->sendButtonPressed();
            return true;
        case kTwitterTag:
            sendActivityToTwitter();
            return true;
        case kFacebookTag:
            sendActivityToFacebook();
            return true;
        case kEmailTag:
            sendActivityToEmail();
            return true;
        default:
            return false;
    }
}

bool SMActivitySharingSections::widgetValueChanged(SMWidget& widget) {
    if (widget.tag() != kShareSwitchTag) return false;
    // Turning the switch on while no channel switch is on in the preferences is refused. The
    // switch is reset, the table is redrawn so the row shows off, an alert explains, and nothing
    // is saved. Turning it off is always saved.
    if (widget.on() && !anyChannelSwitchOn()) {
        widget.setOn(false);
        screen_.refreshTableView();
        flow_->alerts()->show(platform::localizedString(kNoSetupTitleKey),
                              platform::localizedString(kNoSetupDescriptionKey),
                              {platform::localizedString(kNoSetupButtonKey)});
        return true;
    }
    activity_->setShare(widget.on());
    // The activity's last-updated time is bumped together with the share mark before the pending
    // changes are saved.
    activity_->setLastUpdatedTime(platform::env().clock->now());
    SMActivityDAO().saveUpdates();
    return true;
}

void SMActivitySharingSections::screenDidAppear(bool justSaved) {
    // Any status other than true, whether a failure or no result yet, runs the login test again.
    if (flow_->loginStatus() != true) flow_->runLoginTest();
    // The flag is consumed here, so the channel check runs once per confirmed send in the account
    // screen.
    if (SMVeltranoSendFlow::flag(kWorkoutSentSuccessfullyInAccountScreenKey)) {
        SMVeltranoSendFlow::removeFlag(kWorkoutSentSuccessfullyInAccountScreenKey);
        checkPickedChannel();
    }
    // Only a true result sets uploadStarted_. An upload that is not started is tried again on the
    // next appearance of a just-saved activity, and one that has started is never started twice.
    if (justSaved && !uploadStarted_ &&
        SMVeltrano::uploadIfWantedAfterSaving(SMVeltrano::create(), activity_, true)) {
        uploadStarted_ = true;
    }
}

void SMActivitySharingSections::sendActivityToTwitter() {
    share(Channel::Twitter);
}

void SMActivitySharingSections::sendActivityToFacebook() {
    share(Channel::Facebook);
}

void SMActivitySharingSections::sendActivityToEmail() {
    share(Channel::Email);
}

bool SMActivitySharingSections::usable(Channel channel) {
    switch (channel) {
        case Channel::Twitter:
            return TwitterConnect::shared().isTwitterUserConnected();
        case Channel::Facebook:
            return SocialConnect::shared().isFacebookUserConnected();
        case Channel::Email:
            return sharing::isEmailSharingSetUp();
    }
    // Reached only for a value outside the enumeration.
    return false;
}

void SMActivitySharingSections::offerSetUp(Channel channel) {
    // Any channel that is neither Twitter nor Facebook uses the e-mail flags.
    const auto& flags = channel == Channel::Twitter    ? kTwitterFlags
                        : channel == Channel::Facebook ? kFacebookFlags
                                                       : kEmailFlags;
    // Cancel has no action; OK opens the sharing settings.
    flow_->alerts()->show(SMVeltranoSendFlow::kMessageTitle, flags.needsSetUp,
                          {SMVeltranoSendFlow::kCancel, SMVeltranoSendFlow::kOk},
                          {{}, [this] { openSharingSettings(); }});
}

void SMActivitySharingSections::share(Channel channel) {
    auto& defaults = *platform::env().defaults;
    // Clears leftovers of earlier send attempts before this choice is recorded.
    defaults.removeObject(kSentToVeltranoButtonClickedKey);
    defaults.removeObject(kShowMessageForManuallyUploadedKey);
    defaults.setBool(kDataLoadedKey, true);
    // Only the chosen channel gets its picked and afterSent keys set, and the other two have
    // theirs removed. Tapping Facebook after Twitter therefore leaves only the Facebook keys.
    for (const auto* flags : {&kTwitterFlags, &kFacebookFlags, &kEmailFlags}) {
        const bool picked = (flags == &kTwitterFlags && channel == Channel::Twitter) ||
                            (flags == &kFacebookFlags && channel == Channel::Facebook) ||
                            (flags == &kEmailFlags && channel == Channel::Email);
        if (picked) {
            defaults.setBool(flags->picked, true);
            defaults.setBool(flags->afterSent, true);
        } else {
            defaults.removeObject(flags->picked);
            defaults.removeObject(flags->afterSent);
        }
    }
    defaults.synchronize();

    // If the activity is not uploaded yet, the user is asked to send it first. The Send action
    // captures its own reference to the flow rather than this.
    if (!SMVeltrano::isActivityUploaded(activity_->uuid())) {
        SMVeltranoSendFlow::setFlag(kSelectSocialActivityKey);
        SMVeltranoSendFlow::setFlag(kManuallyShareKey);
        flow_->alerts()->show(SMVeltranoSendFlow::kMessageTitle,
                              SMVeltranoSendFlow::kShareNeedsSendMessage,
                              {SMVeltranoSendFlow::kCancel, SMVeltranoSendFlow::kSend},
                              {{}, [flow = flow_] { flow->sendBeforeSharing(); }});
        return;
    }
    // Next the channel must be set up; if it is not, the set-up offer replaces the share.
    if (!usable(channel)) return offerSetUp(channel);
    // Last comes the account login: anything but a confirmed success offers the account menu
    // instead of sending.
    if (flow_->loginStatus() != true) {
        flow_->alerts()->show(SMVeltranoSendFlow::kMessageTitle,
                              SMVeltranoSendFlow::kLoginFailedMessage,
                              {SMVeltranoSendFlow::kCancel, SMVeltranoSendFlow::kOk},
                              {{}, [this] { openAccountMenu(); }});
        return;
    }
    // Marks the share as hand-picked and, for Twitter and Facebook only, requests the posted
    // alert.
    defaults.setBool(kManuallyShareKey, true);
    if (channel == Channel::Twitter) defaults.setBool(sharing::kShowAlertForTwitterPostedKey, true);
    if (channel == Channel::Facebook)
        defaults.setBool(sharing::kShowAlertForFacebookPostedKey, true);
    // The workout identifier of the uploaded activity is stored, or an empty string when none is
    // known.
    defaults.setString(kSelectedWorkoutIdKey,
                       SMVeltrano::workoutIdentifierForActivity(activity_->uuid()).value_or(""));
    defaults.synchronize();
    SMVeltrano::create()->sendManualActivityToVeltrano(activity_);
}

void SMActivitySharingSections::checkPickedChannel() {
    // Facebook is checked first, then Twitter, then e-mail. Only the first channel whose afterSent
    // flag is set is handled.
    const std::pair<Channel, const ChannelFlags*> order[] = {{Channel::Facebook, &kFacebookFlags},
                                                             {Channel::Twitter, &kTwitterFlags},
                                                             {Channel::Email, &kEmailFlags}};
    for (const auto& [channel, flags] : order) {
        if (!SMVeltranoSendFlow::flag(flags->afterSent)) continue;
        // A usable channel keeps its flag and shows nothing. Otherwise the flag is removed before
        // the offer, so the offer appears once.
        if (usable(channel)) return;
        SMVeltranoSendFlow::removeFlag(flags->afterSent);
        offerSetUp(channel);
        return;
    }
}

void SMActivitySharingSections::openAccountMenu() {
    if (auto* navigation = screen_.navigationController())
        navigation->pushViewController(std::make_shared<SMVeltranoMenuVC>(activity_));
}

void SMActivitySharingSections::openSharingSettings() {
    if (auto* navigation = screen_.navigationController())
        navigation->pushViewController(std::make_shared<SMSharingSettingsVC>());
}
