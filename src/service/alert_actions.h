#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/alert_view.h"

// Alerts whose buttons run actions. The actions live as long as this object: a screen keeps one
// and its alerts' answers reach it only while it exists. Main thread only.
class SMAlertActions : public platform::ui::AlertViewDelegate,
                       public std::enable_shared_from_this<SMAlertActions> {
  public:
    using Action = std::function<void()>;

    static std::shared_ptr<SMAlertActions> create();
    // Shows an alert; the button at index i runs actions[i] when there is one.
    std::shared_ptr<platform::ui::AlertView> show(const std::string& title,
                                                  const std::string& message,
                                                  std::vector<std::string> buttons,
                                                  std::vector<Action> actions = {});

    void alertView(platform::ui::AlertView& alert, int clickedButtonAtIndex) override;

  private:
    SMAlertActions() = default;
    std::map<const platform::ui::AlertView*, std::vector<Action>> actions_;
};
