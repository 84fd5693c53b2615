#pragma once

#include "forms/abstract_cell_render.h"

// Type 2: caption and an on/off switch. A flip announces the item as selected, inverts `on` and
// reports the change.
class SMSmallSwitchRender : public SMAbstractCellRender {
  public:
    SMSmallSwitchRender();
    void switchFlipped();
    bool handleEvent(const std::string& event, const nlohmann::json& action,
                     std::string& error) override;

  protected:
    void describe(nlohmann::json& model) const override;
};

// Type 3: caption with a check mark when `on`; a tap toggles it.
class SMOptionRender : public SMAbstractCellRender {
  public:
    SMOptionRender();
    void touchesEnded(int touchCount) override;

  protected:
    void describe(nlohmann::json& model) const override;
};

// Type 14: caption and a slider that reports only when released.
class SMSliderRender : public SMAbstractCellRender {
  public:
    SMSliderRender();
    void sliderReleased(double value);
    bool handleEvent(const std::string& event, const nlohmann::json& action,
                     std::string& error) override;

  protected:
    void describe(nlohmann::json& model) const override;
};
