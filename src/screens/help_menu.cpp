/*
 * Runs the Help menu as a loop over a table of labels and functions. Each pass draws the entries
 * with one highlighted, reads a command and acts on it: confirm calls the selected entry's
 * function and then comes back to the loop, next and previous move the highlight. A command that
 * returns_to_bar accepts ends the loop and is handed to the caller.
 */
#include "screens/help_menu.h"

#include <algorithm>
#include <ctime>
#include <iterator>

#include "manual/manual.h"
#include "screens/instructions.h"
#include "screens/progress.h"
#include "screens/title.h"
#include "ui/colors.h"
#include "ui/drill_frame.h"

namespace {

// What the screens of the help menu show besides their own text.
struct HelpSources {
    // References and a view, not copies: what help_menu was given has to outlive its loop.
    const std::filesystem::path& manual_file;  // the manual, for Read Manual
    std::string_view items_line;               // the title's last line, for Credits
    const std::filesystem::path& record_file;  // the learner's record, for Progress
};

// The help menu's entries, from the top: the label and the screen it opens.
struct HelpEntry {
    // Padded to 16 characters in each entry, so the highlight is equally wide on every row.
    const char* label;
    // A plain function pointer, so the entries' lambdas can capture nothing and get their data
    // through `sources`.
    void (*open)(Console& con, const HelpSources& sources);
};

const HelpEntry kHelpEntries[] = {
    {" Credits        ",
     [](Console& con, const HelpSources& sources) { show_title(con, sources.items_line); }},
    {" Instructions   ", [](Console& con, const HelpSources&) { show_instructions(con); }},
    {" Read Manual    ",
     [](Console& con, const HelpSources& sources) { show_manual(con, sources.manual_file); }},
    {" Progress       ",
     [](Console& con, const HelpSources& sources) {
         // The clock is read at each opening, so the days summed end then and not when the menu
         // was opened.
         show_progress(con, sources.record_file, std::time(nullptr));
     }},
};

constexpr int kHelpItems = static_cast<int>(std::size(kHelpEntries));

// Entry i, counted from 1 as `selected` is, stands on row i + 2: the four entries take rows 3 to
// 6.
void draw_items(Console& con, int selected) {
    for (int i = 1; i <= kHelpItems; ++i) {
        set_color(con, i == selected ? ColorRole::selected_row : ColorRole::box);
        locate(con, i + 2, 2);
        put_text(con, kHelpEntries[i - 1].label);
    }
    set_color(con, ColorRole::box);
}

}  // namespace

int help_entry_count() {
    return kHelpItems;
}

Command help_menu(Console& con, const std::filesystem::path& manual_file,
                  std::string_view items_line, const std::filesystem::path& record_file) {
    const HelpSources sources{manual_file, items_line, record_file};
    press_esc_hint(con);
    set_color(con, ColorRole::box);
    int selected = 1;
    for (;;) {
        draw_items(con, selected);
        // The key that closed a screen opened from here must not act on the menu.
        flush_keys(con);
        Command key = read_command(con);
        switch (key.kind) {
            case CommandKind::confirm:
                kHelpEntries[selected - 1].open(con, sources);
                break;
            case CommandKind::next:
                // The highlight stops at either end instead of wrapping: on entry 4, min(5, 4)
                // stays 4.
                selected = std::min(selected + 1, kHelpItems);
                break;
            case CommandKind::previous:
                selected = std::max(selected - 1, 1);
                break;
            case CommandKind::none:
            case CommandKind::viewer_help:
            case CommandKind::credits:
            case CommandKind::open_menu:
            case CommandKind::reopen_menu:
            case CommandKind::show_answer:
            case CommandKind::highlight_left:
            case CommandKind::highlight_right:
            case CommandKind::page_back:
            case CommandKind::page_on:
            case CommandKind::to_start:
            case CommandKind::to_end:
            case CommandKind::leave:
            case CommandKind::toggle:
            case CommandKind::letter:
                // Any other command is dropped, and the menu is drawn again as it was.
                if (returns_to_bar(key)) {
                    set_color(con, ColorRole::box);
                    return key;
                }
                break;
        }
    }
}
