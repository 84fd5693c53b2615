#pragma once

#include "forms/widget_render_vc.h"
#include "history/activity_details_view.h"

// The first-start screen, shown while the store holds no profile: use a default profile, or
// create a new account profile; both end on the launch screen. Main thread only.
class SMRegisterVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "register.title";
    static constexpr const char* kHelpKey = "register.helpkey";
    static constexpr const char* kHelpTextKey = "register.helptext";
    static constexpr const char* kHelpTitleKey = "register.helptitle";
    static constexpr const char* kHeaderKey = "register.header";
    static constexpr const char* kFooterKey = "register.footer";
    static constexpr const char* kDefaultProfileLabel = "Default Profile";
    static constexpr const char* kGetAccountKey = "register.getaccount";
    static constexpr const char* kLogoImage = "logoHeaderGraphic.png";
    // Application-wide flags.
    static constexpr const char* kProfileFromRegisterKey =
        "Coming_Ist_Time_Profile_From_Register_Screen";
    static constexpr const char* kFromRegisterKey = "Coming_Ist_Time_From_Register_Screen";
    static constexpr const char* kGoToHomeKey = "Go_To_Home";
    static constexpr const char* kNeedToGoHomeKey = SMActivityDetailsView::kNeedToGoInHomeScreenKey;
    static constexpr int kDefaultProfileTag = 1;
    static constexpr int kGetAccountTag = 2;

    SMRegisterVC();

    void viewWillAppear() override;
    void widgetValueSelected(SMWidget& widget) override;

  private:
    void pushLaunchScreen();
};
