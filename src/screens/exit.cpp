#include "screens/exit.h"

#include "console/errors.h"
#include "console/keys.h"
#include "ui/drill_frame.h"

void confirm_exit(Console& con, const Settings& settings,
                  const std::filesystem::path& settings_file) {
    copy_page(con, 0, 1);
    set_pages(con, 1, 0);
    save_settings(settings, settings_file);
    set_color(con, 14, 0);
    draw_frame(con, 6, 10, 19, 40, FrameLines::double_);
    locate(con, 8, 22);
    put_text(con, "Exit from program.  Are you sure?  Y/N");
    set_pages(con, 1, 1);
    std::string key = get_key(con);
    if (is_char(key, 'y') || is_char(key, 'Y') || is_char(key, kEsc)) {
        set_pages(con, 0, 0);
        set_color(con, 7, 0);
        locate(con, 1, 1);
        clear_screen(con);
        present(con);
        throw ProgramExit{};
    }
    set_pages(con, 0, 0);
}
