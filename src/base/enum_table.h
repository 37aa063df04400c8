// Tables indexed by an enum: one row per value, in the enum's order, each row naming its
// value, so that a value added without its row, or a row out of place, stops the build.
#pragma once

#include <cstddef>

// Whether row i of `rows` names value `first + i` of its enum in `field`.
template <typename Row, size_t count, typename Enum>
constexpr bool rows_in_enum_order(const Row (&rows)[count], Enum Row::*field, int first = 0) {
    for (size_t i = 0; i < count; ++i)
        if (static_cast<int>(rows[i].*field) != first + static_cast<int>(i)) return false;
    return true;
}
