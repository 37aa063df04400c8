// The exit confirmation: saves the settings, then asks whether to leave.
#pragma once

#include <filesystem>

#include "console/console.h"
#include "files/settings.h"

// Saves the settings to `settings_file`, then asks. Returns when the learner declines;
// on confirmation the program ends (ProgramExit).
void confirm_exit(Console& con, const Settings& settings,
                  const std::filesystem::path& settings_file);
