#pragma once

#include "forms/abstract_cell_render.h"

// The display-and-tap cell kinds: a tap (one finger, touch enabled) selects the row.

// Type 0: caption, value on the right, optional icon, disclosure arrow.
class SMSmallSelectRender : public SMAbstractCellRender {
  public:
    SMSmallSelectRender();

  protected:
    void describe(nlohmann::json& model) const override;
};

// Type 1: icon, caption and sub-caption in a taller row with a disclosure arrow.
class SMLargeSelectRender : public SMAbstractCellRender {
  public:
    SMLargeSelectRender();
    double getHeight() const override { return 65; }

  protected:
    void describe(nlohmann::json& model) const override;
};

// Type 8: a header image named by the item's icon.
class SMHeaderGraphicRender : public SMAbstractCellRender {
  public:
    SMHeaderGraphicRender();
    double getHeight() const override { return 44; }

  protected:
    void describe(nlohmann::json& model) const override;
};

// Type 12: the item's own view.
class SMCustomViewCellRender : public SMAbstractCellRender {
  public:
    SMCustomViewCellRender();

  protected:
    void describe(nlohmann::json& model) const override;
};

// Type 13: two columns of caption and sub-caption.
class SMLargeSelectTwoColumnsRender : public SMAbstractCellRender {
  public:
    SMLargeSelectTwoColumnsRender();

  protected:
    void describe(nlohmann::json& model) const override;
};
