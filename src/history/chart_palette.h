#pragma once

#include <cstddef>

#include "platform/ui/geometry.h"

// The colours of the history charts' series, in turn: the accent first, then colours that stay
// apart from it and from each other in light and dark pages.
platform::ui::Color chartColor(std::size_t index);
