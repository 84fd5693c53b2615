#include "history/chart_palette.h"

#include <array>

platform::ui::Color chartColor(std::size_t index) {
    static constexpr std::array<platform::ui::Color, 5> kColors = {{
        {0.95, 0.40, 0.13, 1},
        {0.18, 0.53, 0.67, 1},
        {0.35, 0.66, 0.42, 1},
        {0.96, 0.64, 0.35, 1},
        {0.55, 0.36, 0.68, 1},
    }};
    return kColors[index % kColors.size()];
}
