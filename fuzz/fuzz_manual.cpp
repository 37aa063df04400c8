// The manual reader on arbitrary files: at least one line, each at most as wide as the
// viewer keeps them; the window moves only within the text; and what is drawn of it stays
// inside the viewer's page.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/keys.h"
#include "console/scripted_backend.h"
#include "fuzz_folder.h"
#include "invariant.h"
#include "manual/manual.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::filesystem::path file = input_file("passmanu.doc", data, size);

    ManualView view = read_manual(file);
    const int lines = line_count(view);
    check(lines >= 1, "at least one line");
    check(view.line_starts.size() == static_cast<size_t>(lines) + 2,
          "one start per line read and one past the last");
    for (int i = 1; i <= lines; ++i)
        check(manual_line(view, i).size() <= static_cast<size_t>(kManualWidth),
              "no line wider than kept");

    const int last_start = std::max(0, lines - kWindowLines);
    for (CommandKind command :
         {CommandKind::to_end, CommandKind::next, CommandKind::page_on, CommandKind::previous,
          CommandKind::page_back, CommandKind::to_start}) {
        view.lines_above = move_window(view, command);
        check(view.lines_above >= 0 && view.lines_above <= last_start, "window within the text");
        check(!position_text(view).empty(), "a position to show");
    }

    // The viewer itself, paged to the end and back, on a scripted console.
    ScriptedBackend backend(parse_keys("End PgUp Up F1 x F10 x Esc"));
    Console con;
    con.backend = &backend;
    try {
        show_manual(con, file);
    } catch (const ScriptEnded&) {
        check(false, "the viewer leaves on Esc");
    }
    check(con.visible_page == 1, "the viewer returns to page 1");
    return 0;
}
