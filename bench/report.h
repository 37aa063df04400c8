// Printing a measured figure beside its target and its floor (what nothing doing the same
// work can go below), and byte counts also beside the model they are judged against.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

inline std::string number(double value) {
    if (std::isnan(value)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// The heading of a benchmark's figures.
inline void report_heading(const char* title) {
    std::printf("\n%s\n%-56s %9s %-3s %-15s %-7s %s\n", title, "figure", "value", "", "target",
                "model", "floor");
    std::fflush(stdout);
}

// One line: the figure, the target, the model, the floor, and whether it meets the target.
// `may_reach`: a value equal to the target still meets it.
inline void report_line(const std::string& what, double value, const char* unit, double target,
                        bool may_reach, double model, double floor, const std::string& floor_note) {
    const bool ok = may_reach ? value <= target : value < target;
    const std::string target_text = (may_reach ? "<= " : "< ") + number(target) + " " + unit;
    std::string floor_text = number(floor);
    if (!std::isnan(floor)) floor_text += std::string(" ") + unit;
    if (!floor_note.empty()) floor_text += " (" + floor_note + ")";
    std::printf("%-56s %9s %-3s %-15s %-7s %-24s %s\n", what.c_str(), number(value).c_str(), unit,
                target_text.c_str(), number(model).c_str(), floor_text.c_str(),
                ok ? "ok" : "OVER TARGET");
    std::fflush(stdout);
}

// A figure that must stay below its target.
inline void report(const std::string& what, double value, const char* unit, double target,
                   double floor = NAN, const std::string& floor_note = "") {
    report_line(what, value, unit, target, false, NAN, floor, floor_note);
}

// Bytes sent for an update: at most twice the model.
inline void report_bytes(const std::string& what, double sent, double model, double floor) {
    report_line(what, sent, "B", 2 * model, true, model, floor, "");
}
