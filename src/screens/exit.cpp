#include "screens/exit.h"

#include <algorithm>

#include "base/cp437.h"
#include "base/errors.h"
#include "console/keys.h"
#include "ui/drill_frame.h"
#include "ui/overlay.h"

namespace {

const std::string kFarewell = cp437("   Auf Wiedersehen.  Bis zum nächsten Mal!    ");

// Each character of the farewell slides along row 21 from column 79 to its place: about
// 2,500 steps in all, paced to last about two seconds.
constexpr double kSlideStepSeconds = 0.0008;

// Seconds the finished farewell stays before the screen is cleared.
constexpr double kFarewellSeconds = 3;

bool confirms(const std::string& key) {
    return is_char(key, 'y') || is_char(key, 'Y') || is_char(key, kEsc);
}

void slide_farewell(Console& con) {
    const int length = static_cast<int>(kFarewell.size());
    const double start = seconds_since_midnight(con);
    int steps = 0;
    for (int i = 1; i <= length; ++i) {
        set_color(con, ColorRole::message_row);
        for (int c = 79; c >= i + 3; --c) {
            locate(con, 21, c);
            put_text(con, std::string(1, kFarewell[i - 1]));
            put_text(con, " ");
            // Each step is due at a fixed time from the start, so late wake-ups on a busy
            // machine do not add up; a step never waits longer than its own share.
            const double ahead = start + ++steps * kSlideStepSeconds - seconds_since_midnight(con);
            pause(con, std::clamp(ahead, 0.0, kSlideStepSeconds));
        }
    }
}

}  // namespace

void confirm_exit(Console& con, const Settings& settings,
                  const std::filesystem::path& settings_file) {
    {
        Overlay question(con, kDrillPage, kPopupPage);
        save_settings(settings, settings_file);
        set_color(con, ColorRole::frame);
        draw_frame(con, 6, 10, 19, 40, FrameLines::double_);
        locate(con, 8, 22);
        put_text(con, "Exit from program.  Are you sure?  Y/N");
        question.show();
        if (!confirms(get_key(con))) return;
        slide_farewell(con);
        wait_key(con, kFarewellSeconds);
    }
    set_color(con, ColorRole::left_behind);
    locate(con, 1, 1);
    clear_screen(con);
    present(con);
    throw ProgramExit{};
}
