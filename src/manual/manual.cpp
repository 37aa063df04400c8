#include "manual/manual.h"

#include <algorithm>

#include "base/cp437.h"
#include "base/errors.h"
#include "files/file_start.h"
#include "ui/commands.h"
#include "ui/drill_frame.h"
#include "ui/overlay.h"

namespace {

// Raw bytes kept of a line before it is converted; the rest of a longer line is skipped.
constexpr size_t kRawLineLimit = 1024;
// Bytes read of the file: far more than a manual takes, and few enough to be read in a few
// milliseconds, so that no file holds the viewer up.
constexpr size_t kManualByteLimit = size_t{1} << 20;
constexpr int kShownWidth = 72;  // characters of a line shown in the window
// Columns of row 24 the position indicator may take, right of the key names and left of the
// frame: room for a page number of six digits.
constexpr int kPositionFirstColumn = 58;
constexpr int kPositionLastColumn = 79;
constexpr char kNulGlyph = '\xFA';  // a NUL byte shows as a middle dot

const char* const kManualHeading = "User's Manual - Satzwandlerei II: Active / Rodizav Voice";

struct BoxText {
    int row, col;
    const char* text;  // UTF-8
};

const BoxText kHelpTexts[] = {
    {3, 17, "Satzwandlerei Manual:  Help"},
    {5, 17, "  This program is intended as an aid for reading"},
    {6, 17, "the file passmanu.doc which is included with"},
    {7, 17, "the programs of the Satzwandlerei series.  The"},
    {8, 17, "following keys are active:"},
    {10, 17, "ESC  Exit     -  Return to the Help menu"},
    {11, 17, "f1   Help     -  View this Help Screen"},
    {13, 17, "PgUP          -  Move back 18 lines"},
    {14, 17, "PgDown        -  Move forward 18 lines"},
    {15, 17, "↑             -  Move backwards in text"},
    {16, 17, "↓             -  Move forward in text"},
    {17, 17, "HOME          -  Go to beginning of manual"},
    {18, 17, "END           -  Go to end of manual"},
};

const BoxText kCreditTexts[] = {
    {3, 40, "Satzwandlerei Manual:  Credits"},
    {5, 42, "I: Active / Rodizav Voice     "},
    {6, 42, "(c) 2026"},
    {7, 42, "Satzwandlerei team"},
    {8, 42, "All rights reserved."},
    {10, 42, "Built on the ncurses library,"},
    {11, 42, "(c) 1998-2018 FSF, Inc. and"},
    {12, 42, "1996-2021 Thomas E. Dickey;"},
    {13, 42, "used under its MIT/X11 licence."},
};

void put_texts(Console& con, const BoxText* texts, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        locate(con, texts[i].row, texts[i].col);
        put_text(con, cp437(texts[i].text));
    }
}

// Appends one line of the file in the program's character set, cut to kManualWidth.
void add_line(ManualView& view, std::string_view raw, bool utf8_file) {
    std::string& line = view.text;
    const size_t start = line.size();
    for (size_t i = 0; i < raw.size() && line.size() - start < kManualWidth;) {
        char32_t cp = utf8_file ? decode_utf8(raw, i) : static_cast<unsigned char>(raw[i++]);
        if (cp == '\t') {
            do line.push_back(' ');
            while ((line.size() - start) % 8 != 0 && line.size() - start < kManualWidth);
        } else if (cp == 0) {
            line.push_back(kNulGlyph);
        } else if (!utf8_file || cp < 32 || cp == 127) {
            // A control character keeps its byte, which is drawn as its glyph and never
            // reaches the terminal as a control code.
            line.push_back(static_cast<char>(cp));
        } else {
            int byte = unicode_to_cp437(cp);
            line.push_back(static_cast<char>(byte < 0 ? '?' : byte));
        }
    }
    view.line_starts.push_back(static_cast<uint32_t>(line.size()));
}

// The lines of the text, without their line ends (LF or CR LF) and cut to kRawLineLimit
// bytes; the last line counts also without a line end. Views into `text`.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line.substr(0, kRawLineLimit));
    }
    return lines;
}

// A text cut at the bound may end inside a UTF-8 character: that part of one goes.
void drop_cut_character(std::string& text) {
    size_t lead = text.size();  // one past the last byte that is no continuation byte
    while (lead > 0 && text.size() - lead < 3 &&
           (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0) return;
    const unsigned char c = static_cast<unsigned char>(text[lead - 1]);
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (text.size() - (lead - 1) < length) text.erase(lead - 1);
}

void draw_viewer_frame(Console& con) {
    locate(con, 1, 1);
    set_color(con, ColorRole::legend_key);
    put_text(con, "   Esc");
    set_color(con, ColorRole::legend);
    put_text(con, " Exit     f1 Help");
    set_color(con, ColorRole::legend_gap);
    put_text(con, std::string(43, ' '));
    set_color(con, ColorRole::legend);
    put_text(con, "f10 Credits   ");
    set_color(con, ColorRole::manual_frame);
    draw_box(con, 2, 25, 1, 78, FrameLines::double_);
    set_color(con, ColorRole::manual_heading);
    locate(con, 3, 22);
    put_text(con, kManualHeading);
    set_color(con, ColorRole::manual_frame);
    draw_box(con, 4, 23, 3, 74, FrameLines::double_);
    set_color(con, ColorRole::manual_keys);
    locate(con, 24, 6);
    put_text(con, "PgUP      PgDown      " + cp437("↑") + std::string(6, ' ') + cp437("↓") +
                      "      HOME      END");
}

void display(Console& con, const ManualView& view) {
    for (int j = 1; j <= kWindowLines; ++j) {
        const int entry = view.lines_above + j;
        locate(con, j + 4, 5);
        std::string shown(entry <= line_count(view)
                              ? manual_line(view, entry).substr(0, kShownWidth)
                              : std::string_view());
        shown.resize(kShownWidth + 1, ' ');
        put_text(con, shown);
    }
    // The indicator starts at column 70; one of a page far down a long file starts further
    // left so as to end before the frame. The blanks first wipe out a longer one.
    const std::string position = position_text(view);
    set_color(con, ColorRole::manual_frame);
    locate(con, 24, kPositionFirstColumn);
    put_text(con, std::string(kPositionLastColumn - kPositionFirstColumn + 1, ' '));
    set_color(con, ColorRole::manual_text);
    locate(con, 24, std::min(70, kPositionLastColumn + 1 - static_cast<int>(position.size())));
    put_text(con, position);
}

// Marks the key of a box on the viewer's bar.
void mark_box_key(Console& con, int mark_col, const char* mark) {
    set_color(con, ColorRole::manual_mark);
    locate(con, 1, mark_col);
    put_text(con, mark);
    set_color(con, ColorRole::manual_box);
}

}  // namespace

ManualView read_manual(const std::filesystem::path& file) {
    ManualView view;
    view.line_starts.assign(2, 0);  // entry 0 is not used; entry 1 starts line 1
    const FileStart start = read_file_start(file, kManualByteLimit);
    if (start.error != 0) {
        // Not a reason to end the session: the window says what is wrong.
        add_line(view, fault_message(read_fault(start.error), file.filename()), false);
        return view;
    }
    std::string text = start.bytes;
    if (start.cut) drop_cut_character(text);
    std::vector<std::string_view> raw = split_lines(text);
    if (raw.empty()) raw.emplace_back();
    const bool utf8_file =
        std::all_of(raw.begin(), raw.end(), [](std::string_view line) { return is_utf8(line); });
    view.line_starts.reserve(raw.size() + 3);
    for (std::string_view line : raw) add_line(view, line, utf8_file);
    // A file too long to be read whole says so under what was read of it.
    if (start.cut)
        add_line(
            view,
            "[The rest of " + file.filename().string() + ", past its first megabyte, is left out.]",
            false);
    return view;
}

int move_window(const ManualView& view, CommandKind command) {
    const int last_start = std::max(0, line_count(view) - kWindowLines);
    int top = view.lines_above;
    switch (command) {
        case CommandKind::previous:
            --top;
            break;
        case CommandKind::next:
            ++top;
            break;
        case CommandKind::page_back:
            top -= kWindowLines;
            break;
        case CommandKind::page_on:
            top += kWindowLines;
            break;
        case CommandKind::to_start:
            top = 0;
            break;
        case CommandKind::to_end:
            top = last_start;
            break;
        case CommandKind::none:
        case CommandKind::open_menu:
        case CommandKind::reopen_menu:
        case CommandKind::show_answer:
        case CommandKind::viewer_help:
        case CommandKind::credits:
        case CommandKind::highlight_left:
        case CommandKind::highlight_right:
        case CommandKind::leave:
        case CommandKind::confirm:
        case CommandKind::toggle:
        case CommandKind::letter:
            break;
    }
    return std::clamp(top, 0, last_start);
}

std::string position_text(const ManualView& view) {
    return number_text(view.lines_above / kWindowLines + 1) + ":" +
           number_text(view.lines_above % kWindowLines + 1) + " ";
}

void show_manual_help(Console& con) {
    Overlay box(con, kViewerPage, kTopPage);
    mark_box_key(con, 15, " f1 Help ");
    draw_box(con, 2, 21, 15, 50, FrameLines::single);
    put_texts(con, kHelpTexts, std::size(kHelpTexts));
    set_color(con, ColorRole::manual_box_prompt);
    locate(con, 20, 28);
    put_text(con, "Press any key to continue.");
    box.show();
    get_key(con);
}

void show_manual_credits(Console& con) {
    Overlay box(con, kViewerPage, kTopPage);
    mark_box_key(con, 66, " f10 Credits ");
    draw_box(con, 2, 15, 38, 41, FrameLines::single);
    put_texts(con, kCreditTexts, std::size(kCreditTexts));
    box.show();
    wait_key(con, 0);
}

void show_manual(Console& con, const std::filesystem::path& file) {
    set_pages(con, kViewerPage, kViewerPage);
    clear_screen(con);
    draw_viewer_frame(con);
    ManualView view = read_manual(file);
    for (bool open = true; open;) {
        set_color(con, ColorRole::manual_text);
        display(con, view);
        const Command key = read_command(con, KeyMap::viewer);
        switch (key.kind) {
            case CommandKind::leave:
                open = false;
                break;
            case CommandKind::viewer_help:
                show_manual_help(con);
                break;
            case CommandKind::credits:
                show_manual_credits(con);
                break;
            case CommandKind::previous:
            case CommandKind::next:
            case CommandKind::page_back:
            case CommandKind::page_on:
            case CommandKind::to_start:
            case CommandKind::to_end:
                view.lines_above = move_window(view, key.kind);
                break;
            case CommandKind::none:
            case CommandKind::open_menu:
            case CommandKind::show_answer:
            case CommandKind::reopen_menu:
            case CommandKind::highlight_left:
            case CommandKind::highlight_right:
            case CommandKind::confirm:
            case CommandKind::toggle:
            case CommandKind::letter:
                break;
        }
    }
    set_pages(con, kPopupPage, kPopupPage);
}
