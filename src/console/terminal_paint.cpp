// Painting: the terminal's colours and their pairs, each cell in its curses form, the page
// brought to the screen with only what changed, the cursor, and the size request while the
// window is too small. When a page goes out is decided with the waits (terminal_input.cpp).
#include <unistd.h>

#include <climits>
#include <cstring>
#include <cwchar>

#include "base/cp437.h"
#include "console/terminal_state.h"

using terminal::ColourMode;

namespace {

// The 16 colours in the PC numbering (1 blue, 4 red) as ANSI colours (1 red, 4 blue).
constexpr short kAnsiOf[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

// Colour pairs: with 16 colours one pair per foreground and background (1..128), and the
// main colours in pair 0; with 8, pair 0 is white on black and the foreground is stored
// inverted.
void TerminalBackend::State::set_up_colours() {
    if (!has_colors() || start_color() == ERR) return;
    if (COLORS >= 16 && COLOR_PAIRS > 128) {
        colours = ColourMode::sixteen;
        use_main_colours_in_pair0(true);
    } else if (COLOR_PAIRS >= 64) {
        colours = ColourMode::eight;
    }
    pair_ready.reset();
    pair_ready.set(0);  // curses' own: the main colours, or white on black with 8 colours
}

// With 16 colours, pair 0 holds the main colours while the page shows: curses leaves each
// update in pair 0's colours, so a following update in the main colours sends no colour
// at all. The size request has the terminal's own colours in it.
void TerminalBackend::State::use_main_colours_in_pair0(bool main) {
    if (colours != ColourMode::sixteen) return;
    if (main)
        assume_default_colors(kAnsiOf[look.main_fg & 7] + (look.main_fg & 8),
                              kAnsiOf[look.main_bg & 7]);
    else
        assume_default_colors(-1, -1);
}

// The pair of a foreground (0-15) and background (0-7), set up at its first use.
short TerminalBackend::State::pair_of(int fg, int bg) {
    short pair = 0;
    switch (colours) {
        case ColourMode::sixteen:
            if (fg == look.main_fg && bg == look.main_bg) return 0;
            pair = static_cast<short>(1 + fg * 8 + bg);
            if (!pair_ready[static_cast<size_t>(pair)])
                init_pair(pair, static_cast<short>(kAnsiOf[fg & 7] + (fg & 8)), kAnsiOf[bg]);
            break;
        case ColourMode::eight:
            pair = static_cast<short>((7 - (fg & 7)) * 8 + bg);
            if (!pair_ready[static_cast<size_t>(pair)])
                init_pair(pair, kAnsiOf[fg & 7], kAnsiOf[bg]);
            break;
        case ColourMode::none:
            return 0;
    }
    pair_ready.set(static_cast<size_t>(pair));
    return pair;
}

// Attributes of a cell; takes the blink bit off `fg`.
attr_t TerminalBackend::State::attrs_of(int& fg, int bg) const {
    attr_t attrs = A_NORMAL;
    if (fg >= 16) {
        attrs |= A_BLINK;
        fg -= 16;
    }
    if (fg >= 8 && colours != ColourMode::sixteen) attrs |= A_BOLD;
    if (colours == ColourMode::none && bg != 0) {
        attrs |= A_REVERSE;
        // A reversed cell shows no foreground colour: the highlighted words would look
        // like the white ones beside them.
        if (fg == look.highlight_fg) attrs |= A_UNDERLINE;
    }
    return attrs;
}

namespace {

// The character of the terminal's line-drawing set that stands for a CP437 glyph; none
// for a glyph that set lacks. Double lines become single ones.
const cchar_t* line_drawing(unsigned char glyph) {
    switch (glyph) {
        case 0xC4:
        case 0xCD:
            return WACS_HLINE;
        case 0xB3:
        case 0xBA:
            return WACS_VLINE;
        case 0xDA:
        case 0xC9:
        case 0xD5:
        case 0xD6:
            return WACS_ULCORNER;
        case 0xBF:
        case 0xBB:
        case 0xB7:
        case 0xB8:
            return WACS_URCORNER;
        case 0xC0:
        case 0xC8:
        case 0xD3:
        case 0xD4:
            return WACS_LLCORNER;
        case 0xD9:
        case 0xBC:
        case 0xBD:
        case 0xBE:
            return WACS_LRCORNER;
        case 0xC3:
        case 0xCC:
        case 0xC6:
        case 0xC7:
            return WACS_LTEE;
        case 0xB4:
        case 0xB9:
        case 0xB5:
        case 0xB6:
            return WACS_RTEE;
        case 0xC2:
        case 0xCB:
        case 0xD1:
        case 0xD2:
            return WACS_TTEE;
        case 0xC1:
        case 0xCA:
        case 0xCF:
        case 0xD0:
            return WACS_BTEE;
        case 0xC5:
        case 0xCE:
        case 0xD7:
        case 0xD8:
            return WACS_PLUS;
        case 0xB0:
        case 0xB1:
        case 0xB2:
            return WACS_CKBOARD;
        case 0xDB:
            return WACS_BLOCK;
        case 0x18:
            return WACS_UARROW;
        case 0x19:
            return WACS_DARROW;
        case 0x1A:
            return WACS_RARROW;
        case 0x1B:
            return WACS_LARROW;
        case 0x07:
        case 0xF9:
        case 0xFA:
            return WACS_BULLET;
        case 0xF8:
            return WACS_DEGREE;
        case 0xF1:
            return WACS_PLMINUS;
        default:
            return nullptr;
    }
}

}  // namespace

void TerminalBackend::State::find_stand_ins() {
    for (int glyph = 0; glyph < 256; ++glyph) {
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        const auto wide = static_cast<wchar_t>(cp437_to_unicode(static_cast<unsigned char>(glyph)));
        needs_stand_in[static_cast<size_t>(glyph)] =
            std::wcrtomb(bytes, wide, &state) == static_cast<size_t>(-1);
    }
}

void TerminalBackend::State::cell_to_curses(const Cell& cell, cchar_t& wide) {
    int fg = cell.fg & 31;
    int bg = cell.bg & 7;
    attr_t attrs = attrs_of(fg, bg);
    const auto glyph = static_cast<unsigned char>(cell.ch);
    wchar_t text[CCHARW_MAX + 1] = {static_cast<wchar_t>(cp437_to_unicode(glyph)), L'\0'};
    if (needs_stand_in[glyph]) {
        if (const cchar_t* line = line_drawing(glyph)) {
            attr_t line_attrs = 0;
            short ignored = 0;
            getcchar(line, text, &line_attrs, &ignored, nullptr);
            attrs |= line_attrs;
        } else {
            // A tick becomes a "v"; anything else the locale cannot hold, a "?".
            text[0] = glyph == 0xFB ? L'v' : L'?';
            text[1] = L'\0';
        }
    }
    setcchar(&wide, text, attrs, pair_of(fg, bg), nullptr);
}

void TerminalBackend::State::show_cursor(bool on) {
    if (on == cursor_on) return;
    curs_set(on ? 1 : 0);
    cursor_on = on;
}

// Brings stdscr up to the last page and lets curses send what changed. The cursor is
// hidden before the update and shown after it, so it never wanders over the screen.
void TerminalBackend::State::paint() {
    // A row that has not changed, the most of them, costs one comparison. In a changed
    // row the cells from the first change to the last go to curses in one call (which
    // copies them without moving the cursor, so the bottom-right cell is no exception),
    // and a cell like the one before it takes that one's curses form.
    constexpr size_t kRowBytes = kCols * sizeof(Cell);
    cchar_t line[kCols];
    for (int row = 0; row < kRows; ++row) {
        const Cell* now = &page[static_cast<size_t>(row * kCols)];
        Cell* was = &drawn[static_cast<size_t>(row * kCols)];
        int first = 0, last = kCols - 1;
        if (drawn_valid) {
            if (std::memcmp(was, now, kRowBytes) == 0) continue;
            while (was[first] == now[first]) ++first;
            while (was[last] == now[last]) --last;
        }
        for (int col = first; col <= last; ++col) {
            if (col > first && now[col] == now[col - 1])
                line[col] = line[col - 1];
            else
                cell_to_curses(now[col], line[col]);
        }
        mvwadd_wchnstr(stdscr, row, first, &line[first], last - first + 1);
        std::memcpy(was, now, kRowBytes);
    }
    drawn_valid = true;
    const bool cursor_shown = cursor.row > 0;
    if (!cursor_shown) show_cursor(false);
    leaveok(stdscr, cursor_shown ? FALSE : TRUE);  // a hidden cursor needs no moves to park it
    if (cursor_shown) wmove(stdscr, cursor.row - 1, cursor.col - 1);
    wnoutrefresh(stdscr);
    doupdate();
    if (cursor_shown) show_cursor(true);
}

// A short request, centred and cut to whatever fits: nothing is drawn outside the screen.
void TerminalBackend::State::show_size_request() {
    show_cursor(false);
    use_main_colours_in_pair0(false);  // the request is in the terminal's own colours
    werase(stdscr);
    const std::vector<std::string> lines = look.size_request(LINES, COLS);
    const int count = static_cast<int>(lines.size());
    const int top = LINES > count ? (LINES - count) / 2 : 0;
    for (int i = 0; i < count && top + i < LINES; ++i) {
        int length = static_cast<int>(lines[i].size());
        int shown = length < COLS ? length : COLS;
        mvwaddnstr(stdscr, top + i, (COLS - shown) / 2, lines[i].c_str(), shown);
    }
    drawn_valid = false;
    clearok(curscr, TRUE);
    leaveok(stdscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
}

// After a size change: the request while too small, else a full repaint of the last page.
void TerminalBackend::State::on_resize() {
    too_small = LINES < kRows || COLS < kCols;
    if (too_small) {
        show_size_request();
        return;
    }
    use_main_colours_in_pair0(true);
    werase(stdscr);
    drawn_valid = false;
    clearok(curscr, TRUE);
    if (have_page) {
        paint();
    } else {
        wnoutrefresh(stdscr);
        doupdate();
    }
}
