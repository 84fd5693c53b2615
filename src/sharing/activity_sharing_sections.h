#pragma once

#include <memory>

#include "data/activity.h"
#include "forms/widget_render_vc.h"
#include "platform/notification_center.h"
#include "service/veltrano_send_flow.h"

// The send and share sections of the activity details screen, as one piece the screen owns:
// it appends the sections after its own, hands over the taps and changes of their rows, and
// tells when it has been shown. The send row uploads the activity to the training-log account;
// the share rows announce it on Twitter, on Facebook or by e-mail (uploading it first when
// needed); the share switch keeps the activity's `share` mark. Main thread only.
class SMActivitySharingSections {
  public:
    static constexpr int kSendSectionTag = 3;
    static constexpr int kShareSectionTag = 4;
    enum Tag { kSendTag = 100, kTwitterTag, kFacebookTag, kEmailTag, kShareSwitchTag };

    static constexpr const char* kSendKey = "activityDetails.send.label";
    static constexpr const char* kSentKey = "activityDetails.sent.label";
    static constexpr const char* kTwitterKey = "activityDetails.share.twitter";
    static constexpr const char* kFacebookKey = "activityDetails.share.facebook";
    static constexpr const char* kEmailKey = "activityDetails.share.email";
    static constexpr const char* kShareSwitchKey = "activityDetails.share.switch";
    static constexpr const char* kNoSetupTitleKey = "activityDetails.sharingnosetup.title";
    static constexpr const char* kNoSetupDescriptionKey =
        "activityDetails.sharingnosetup.description";
    static constexpr const char* kNoSetupButtonKey = "activityDetails.sharingnosetup.button";

    // `screen` owns this piece and outlives it.
    SMActivitySharingSections(SMWidgetRenderVC& screen, std::shared_ptr<SMActivity> activity);

    void addSections();
    // True when the row was one of these sections' (then it has been handled).
    bool widgetValueSelected(SMWidget& widget);
    bool widgetValueChanged(SMWidget& widget);
    // Each time the screen has been shown: the login test (unless one succeeded), the channel
    // check after a send confirmed in the account menu, and the automatic upload of an activity
    // just saved (`justSaved`: the screen was not opened from the history).
    void screenDidAppear(bool justSaved);

    // The share buttons.
    void sendActivityToTwitter();
    void sendActivityToFacebook();
    void sendActivityToEmail();
    // The channel check after a confirmed send.
    void checkPickedChannel();

    const std::shared_ptr<SMVeltranoSendFlow>& flow() const { return flow_; }

  private:
    enum class Channel { Twitter, Facebook, Email };
    void share(Channel channel);
    static bool usable(Channel channel);
    void offerSetUp(Channel channel);
    void openAccountMenu();
    void openSharingSettings();

    SMWidgetRenderVC& screen_;
    std::shared_ptr<SMActivity> activity_;
    std::shared_ptr<SMVeltranoSendFlow> flow_;
    bool uploadStarted_ = false;
    platform::ObserverToken facebookCheck_;
};
