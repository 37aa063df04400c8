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

// The value `step` places after `value` (before it for a negative step) among the `count`
// values of its enum from `first` on, counted round from the last to the first.
template <typename Enum>
constexpr Enum enum_after(Enum value, int step, int count, int first = 0) {
    const int place = (static_cast<int>(value) - first + step) % count;
    return static_cast<Enum>((place + count) % count + first);
}
