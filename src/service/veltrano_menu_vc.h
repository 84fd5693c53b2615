#pragma once

#include <memory>

#include "data/activity.h"
#include "forms/widget_render_vc.h"
#include "service/veltrano_send_flow.h"

// The training-log account menu: user name and password, the "Auto Upload" switch (or, when
// opened from a send, a send button for the activity it was opened for), the explanation page
// and the account registration page. A switch flip or an edit made from a send runs the login
// test; edits are ignored while a test made on this visit succeeded. Main thread only.
class SMVeltranoMenuVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kSetupTitle = "Veltrano Setup";
    static constexpr const char* kLoginTitle = "Veltrano Login";
    static constexpr const char* kSendButton = "SEND TO VELTRANO";
    static constexpr const char* kAutoUpload = "Auto Upload";
    static constexpr const char* kDone = "Done";
    static constexpr const char* kSkip = "SKIP";
    static constexpr const char* kWhatIsIt = "What Is It?";
    static constexpr const char* kSectionKey = "veltrano.menu.sectionheader";
    static constexpr const char* kUsernameKey = "veltrano.menu.username";
    static constexpr const char* kPasswordKey = "veltrano.menu.password";
    static constexpr const char* kConnectionSectionKey = "veltrano.menu.connection.sectionheader";
    static constexpr const char* kRegisterSectionKey = "veltrano.menu.register.sectionheader";
    static constexpr const char* kAboutKey = "veltrano.menu.register.about";
    static constexpr const char* kAboutIconKey = "veltrano.about.icon";
    static constexpr const char* kRegisterKey = "veltrano.menu.register.register";
    static constexpr const char* kRegisterTitleKey = "veltrano.menu.register.title";
    static constexpr const char* kAlertTitleKey = "veltrano.connect.alert.title";
    static constexpr const char* kAlertSuccessKey = "veltrano.connect.alert.successmsg";
    static constexpr const char* kAlertFailKey = "veltrano.connect.alert.failmessage";
    static constexpr const char* kAlertOkKey = "veltrano.connect.alert.ok";
    static constexpr const char* kRegisterPath = "/mobile/account.aspx?app=true";

    enum Tag { kUsernameTag = 1, kPasswordTag, kAutoUploadTag, kSendTag, kAboutTag, kRegisterTag };

    // `activity` is the one a send button sends; none when opened from the settings.
    explicit SMVeltranoMenuVC(std::shared_ptr<SMActivity> activity = nullptr);

    void viewWillDisappear() override;
    void widgetValueChanged(SMWidget& widget) override;
    void widgetValueSelected(SMWidget& widget) override;
    void rightButtonPressed() override;

    // Whether the last login test of this visit succeeded.
    const std::optional<bool>& loginStatus() const { return flow_->loginStatus(); }
    std::shared_ptr<SMWidget> item(Tag tag) const;
    // The address of the service's account registration page.
    static std::string registrationURL();

  private:
    void buildSections();
    void switchFlipped(SMWidget& autoUpload);
    void sendPressed();
    void testLoginIfSending();
    void leave();

    std::shared_ptr<SMActivity> activity_;
    std::shared_ptr<SMVeltranoSendFlow> flow_;
    bool fromSend_;
};
