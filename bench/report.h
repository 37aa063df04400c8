// Printing a measured figure beside its target.
#pragma once

#include <cstdio>

// One line: what was measured, the value, the target, and whether the value meets it.
inline void report(const char* what, double value, const char* unit, double target) {
    std::printf("%-58s %9.3f %-3s (target < %g %s)  %s\n", what, value, unit, target, unit,
                value < target ? "ok" : "OVER TARGET");
    std::fflush(stdout);
}
