#pragma once

#include <memory>

#include "forms/abstract_cell_render.h"

// Maps an item's type to its cell kind.
class SMCellRenderFactory {
  public:
    // A new cell of the kind for the item's type, with the item's reuse identifier; none for a
    // type outside 0–14.
    static std::shared_ptr<SMAbstractCellRender> getCellRender(const SMWidget& widget);
};
