#pragma once

#include <any>
#include <memory>

#include "forms/widget.h"

// Rows refer to the record they stand for without keeping it (the screen keeps it): the record,
// or none when the row holds another kind or the record has gone.
template <typename T>
std::shared_ptr<T> recordOfRow(const SMWidget& row) {
    const auto* held = std::any_cast<std::weak_ptr<T>>(&row.context());
    return held ? held->lock() : nullptr;
}

template <typename T>
void setRecordOfRow(SMWidget& row, const std::shared_ptr<T>& record) {
    row.setContext(std::weak_ptr<T>(record));
}
