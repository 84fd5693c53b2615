#pragma once

#include <memory>

#include "forms/widget_render_vc.h"

// Creates a new account profile from an e-mail address and the password the user chose: the
// profile gets a fresh random password of its own for the service, becomes the current profile
// and receives every default; the typed password is kept encrypted under the e-mail's key. Then
// the destination screen follows (the launch screen on a first start), else the screen closes.
// Main thread only.
class SMProfileAddNewVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "profile.add.title";
    static constexpr const char* kSectionKey = "profile.add.sectionTitle";
    static constexpr const char* kEmailKey = "profile.add.email";
    static constexpr const char* kPasswordKey = "profile.add.password";
    static constexpr const char* kSaveKey = "profile.add.save";
    static constexpr const char* kInvalidTitleKey = "profile.add.invalid.title";
    static constexpr const char* kInvalidMessageKey = "profile.add.invalid.message";
    static constexpr const char* kInvalidButtonKey = "profile.add.invalid.button";
    // Application-wide entry holding the e-mail of the last account profile made here.
    static constexpr const char* kLastEmailKey = "EMAIL_VALUE";

    explicit SMProfileAddNewVC(bool firstTimeRegistration);

    void setDestinationViewController(std::shared_ptr<platform::ui::ViewController> screen) {
        destinationViewController_ = std::move(screen);
    }
    void setIsComingFromIstTimeRegisterScreen(bool value) {
        isComingFromIstTimeRegisterScreen_ = value;
    }
    bool firstTimeRegistration() const { return firstTimeRegistration_; }

    void rightButtonPressed() override;

  private:
    bool createProfile();

    bool firstTimeRegistration_;
    bool isComingFromIstTimeRegisterScreen_ = false;
    std::shared_ptr<platform::ui::ViewController> destinationViewController_;
    std::shared_ptr<SMWidget> email_;
    std::shared_ptr<SMWidget> password_;
};
