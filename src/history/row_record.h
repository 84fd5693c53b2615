#pragma once

#include <any>
#include <memory>

#include "forms/widget.h"

// The record a row stands for. Rows hold it weakly; the screen that built them keeps it.
template <typename T>
std::shared_ptr<T> rowRecord(const SMWidget& widget) {
    const auto* held = std::any_cast<std::weak_ptr<T>>(&widget.context());
    return held ? held->lock() : nullptr;
}
