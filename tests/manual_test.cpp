#include "manual/manual.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <sstream>

#include "base/cp437.h"
#include "console/keys.h"
#include "program_run.h"

using namespace std::string_literals;

namespace {

// A manual of `count` lines "Line 1", "Line 2", ...
std::string numbered_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + "\n";
    return text;
}

// The viewer run on a manual file, with the screen kept at each key wait.
struct Viewer {
    TempDir dir;
    ScriptedBackend backend;
    Console con;
    Page popup{};             // page 1 as the viewer found it
    std::vector<Page> waits;  // the visible page at every key wait
    bool returned = false;

    Viewer(const std::string& manual, const std::string& keys, bool write = true)
        : backend(parse_keys(keys)) {
        con.backend = &backend;
        if (write) write_file(dir / "passmanu.doc", manual);
        set_pages(con, 1, 1);
        set_color(con, ColorRole::box);
        clear_screen(con);
        popup = con.pages[1];
        backend.on_key_wait = [this] { waits.push_back(backend.shown); };
        try {
            show_manual(con, dir / "passmanu.doc");
            returned = true;
        } catch (const ScriptEnded&) {
        }
    }

    const Page& screen() const { return waits.back(); }
    // The manual line shown in window row j (1..18), blanks at its end trimmed.
    std::string window_line(int j) const {
        std::string text = text_of(screen(), j + 4, 5, 72);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

TEST(ManualViewer, WindowMovesWithinTheManual) {
    struct Case {
        const char* name;
        int lines;
        const char* keys;
        int first_shown;  // manual line in the window's first row
        const char* indicator;
        int column = 70;  // where the indicator starts on row 24
    };
    const Case cases[] = {
        {"opens at the top", 100, "", 1, " 1 : 1  "},
        {"End shows the last 18 lines", 100, "End", 83, " 5 : 11  "},
        {"Down at the end stays", 100, "End Down", 83, " 5 : 11  "},
        {"PgDn at the end stays", 100, "End PgDn", 83, " 5 : 11  "},
        {"PgDn from 66 stops at 83", 100, "End PgUp PgDn", 83, " 5 : 11  "},
        {"PgUp from 83 gives 65", 100, "End PgUp", 65, " 4 : 11  "},
        {"Down then Up", 100, "Down Down Up", 2, " 1 : 2  "},
        {"Up at the top stays", 100, "Up PgUp", 1, " 1 : 1  "},
        {"line 21 at the top", 100, "PgDn Down Down", 21, " 2 : 3  "},
        {"Home goes back", 100, "PgDn PgDn Home", 1, " 1 : 1  "},
        {"a short manual never moves", 10, "Down PgDn End Up PgUp Home", 1, " 1 : 1  "},
        {"every line of 700 is kept", 700, "End", 683, " 38 : 17  "},
        {"a page of three digits", 2000, "End", 1983, " 111 : 3  "},
        {"a page of four digits ends before the frame", 20000, "End", 19983, " 1111 : 3  ", 69},
        {"Home wipes out a long indicator", 20000, "End Home", 1, " 1 : 1  "},
        {"letters and other keys do nothing", 100, "x Space Enter F5 Left", 1, " 1 : 1  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Viewer v(numbered_lines(c.lines), c.keys);
        ASSERT_FALSE(v.waits.empty());
        EXPECT_EQ(v.window_line(1), "Line " + std::to_string(c.first_shown));
        const int last = std::min(c.first_shown + 17, c.lines);
        EXPECT_EQ(v.window_line(last - c.first_shown + 1), "Line " + std::to_string(last));
        if (last - c.first_shown + 1 < 18) {
            EXPECT_EQ(v.window_line(18), "");
        }
        // Row 24 from column 58: blanks, the indicator, blanks, and the frame.
        const int width = static_cast<int>(strlen(c.indicator));
        EXPECT_EQ(text_of(v.screen(), 24, 58, 23), std::string(c.column - 58, ' ') + c.indicator +
                                                       std::string(80 - c.column - width, ' ') +
                                                       "║");
    }
}

TEST(ManualViewer, FrameKeyLineAndLegend) {
    Viewer v(numbered_lines(3), "");
    const Page& s = v.screen();
    EXPECT_EQ(text_of(s, 1, 1, 80),
              "   Esc Exit     f1 Help" + std::string(43, ' ') + "f10 Credits   ");
    EXPECT_EQ(cell_of(s, 1, 4), cell_in(ColorRole::legend_key, 'E'));
    EXPECT_EQ(cell_of(s, 1, 8), cell_in(ColorRole::legend, 'E'));
    EXPECT_EQ(cell_of(s, 1, 30), cell_in(ColorRole::legend_gap));
    EXPECT_EQ(text_of(s, 2, 1, 2), "╔═");
    EXPECT_EQ(text_of(s, 2, 79, 2), "═╗");
    EXPECT_EQ(text_of(s, 25, 1, 1), "╚");
    EXPECT_EQ(text_of(s, 25, 80, 1), "╝");
    EXPECT_EQ(text_of(s, 3, 22, 56), "User's Manual - Satzwandlerei II: Active / Rodizav Voice");
    EXPECT_EQ(text_of(s, 4, 3, 2), "╔═");
    EXPECT_EQ(text_of(s, 23, 77, 2), "═╝");
    EXPECT_EQ(cell_of(s, 4, 3), cell_in(ColorRole::manual_frame, "╔"));
    EXPECT_EQ(text_of(s, 24, 6, 49), "PgUP      PgDown      ↑      ↓      HOME      END");
    EXPECT_EQ(cell_of(s, 24, 6), cell_in(ColorRole::manual_keys, 'P'));
    EXPECT_EQ(cell_of(s, 5, 5), cell_in(ColorRole::manual_text, 'L'));
}

TEST(ManualViewer, LinesAreCutAndControlCharactersShownAsGlyphs) {
    std::string line80;
    for (int i = 0; i < 8; ++i) line80 += std::to_string(i) + ".........";
    const std::string manual = line80 + "\n" +
                               "a\tb\tc\n"                // tabs to the next multiple of 8
                               "esc \x1b[2J bell \x07\n"  // an escape sequence and a bell
                               "nul \0 cr \r mid\r\n"s    // NUL, a lone CR, a CR LF end
                               "Ma\xc3\x9f und \xc3\xbc\xe2\x82\xac\n";  // UTF-8: ß, ü, €
    Viewer v(manual, "");
    EXPECT_EQ(v.window_line(1), line80.substr(0, 72));
    EXPECT_EQ(text_of(v.screen(), 5, 77, 1), " ");
    EXPECT_EQ(v.window_line(2), "a       b       c");
    EXPECT_EQ(v.window_line(3), "esc ←[2J bell •");
    EXPECT_EQ(v.window_line(4), "nul · cr ♪ mid");
    EXPECT_EQ(v.window_line(5), "Maß und ü?");
}

TEST(ManualViewer, OneByteTextIsTakenAsItIs) {
    Viewer v(
        "Gr\x94\xe1"
        "e\n",
        "");  // "Größe" in the program's own character set
    EXPECT_EQ(v.window_line(1), "Größe");
}

TEST(ManualViewer, MissingOrEmptyManualIsShownAndEscReturns) {
    Viewer missing("", "Esc", false);
    EXPECT_TRUE(missing.returned);
    ASSERT_EQ(missing.waits.size(), 1u);
    EXPECT_EQ(text_of(missing.screen(), 5, 5, 28), "File not found: passmanu.doc");

    Viewer empty("", "End Esc");
    EXPECT_TRUE(empty.returned);
    for (int j = 1; j <= 18; ++j) EXPECT_EQ(empty.window_line(j), "") << j;
    EXPECT_EQ(text_of(empty.screen(), 24, 70, 8), " 1 : 1  ");
}

TEST(ManualViewer, ALastLineWithoutALineEndIsShown) {
    Viewer v("Line 1\r\nLine 2\nLine 3", "");
    EXPECT_EQ(v.window_line(2), "Line 2");
    EXPECT_EQ(v.window_line(3), "Line 3");
    EXPECT_EQ(v.window_line(4), "");
}

TEST(ManualViewer, AByteOrderMarkAtTheStartIsSkipped) {
    Viewer v(
        "\xEF\xBB\xBF"
        "Erste Zeile\nGr\xC3\xB6\xC3\x9F"
        "e\n",
        "");
    EXPECT_EQ(v.window_line(1), "Erste Zeile");
    EXPECT_EQ(v.window_line(2), "Größe");
}

// A file past the bound shows what was read of it, and under it a line saying the rest
// is left out; a character cut in two at the bound does not make the text one-byte text.
TEST(ManualViewer, AManualPastItsBoundShowsItsStartAndSaysTheRestIsLeftOut) {
    const std::string notice = "[The rest of passmanu.doc, past its first megabyte, is left out.]";
    struct Case {
        const char* name;
        std::string manual;
        int lines;               // lines shown of the file before the notice
        const char* last_start;  // the start of the last of them
    };
    std::string long_lines;  // 1024 lines of 1024 bytes each: the bound falls after line 1024
    for (int i = 1; i <= 1100; ++i) {
        std::string line = "Zeile " + std::to_string(i) + " ";
        long_lines += line + std::string(1023 - line.size(), '.') + "\n";
    }
    std::string umlauts =
        "Gr\xC3\xB6\xC3\x9F"
        "e\n" +
        std::string(1000, 'x') + "\n";
    while (umlauts.size() < (1u << 20) + 100) umlauts += "\xC3\xA4";
    const Case cases[] = {
        {"one endless line", std::string(3u << 20, 'x'), 1, "xxxx"},
        {"a cut line of umlauts", umlauts, 3, "äää"},
        {"every line up to the bound", long_lines, 1024, "Zeile 1024 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_file(dir / "passmanu.doc", c.manual);
        const ManualView view = read_manual(dir / "passmanu.doc");
        ASSERT_EQ(line_count(view), c.lines + 1);
        EXPECT_TRUE(manual_line(view, c.lines).starts_with(cp437(c.last_start)))
            << manual_line(view, c.lines);
        EXPECT_EQ(manual_line(view, c.lines + 1), notice);
        EXPECT_EQ(manual_line(view, 1).substr(0, 5),
                  c.lines == 3 ? cp437("Größe") : c.manual.substr(0, 5));
    }
}

TEST(ManualViewer, AManualThisUserMayNotReadSaysSo) {
    TempDir dir;
    write_file(dir / "passmanu.doc", "Line 1\n");
    ASSERT_EQ(chmod((dir / "passmanu.doc").c_str(), 0200), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown((dir / "passmanu.doc").c_str(), kOrdinaryUser, kOrdinaryUser), 0);
    }
    const std::string first = as_ordinary_user(
        [&] { return std::string(manual_line(read_manual(dir / "passmanu.doc"), 1)); });
    EXPECT_EQ(first.substr(0, 31), "Permission denied: passmanu.doc");
}

TEST(ManualViewer, EscLeavesPagesZeroAndOneAsTheyWere) {
    ScriptedBackend backend(parse_keys("PgDn F1 x F10 x Esc"));
    Console con;
    con.backend = &backend;
    TempDir dir;
    write_file(dir / "passmanu.doc", numbered_lines(50));
    set_pages(con, 1, 1);
    set_color(con, ColorRole::box);
    clear_screen(con);
    locate(con, 3, 2);
    put_text(con, " Credits ");
    const Page page0 = con.pages[0], page1 = con.pages[1];
    show_manual(con, dir / "passmanu.doc");
    EXPECT_EQ(con.pages[0], page0);
    EXPECT_EQ(con.pages[1], page1);
    EXPECT_EQ(con.active_page, 1);
    EXPECT_EQ(con.visible_page, 1);
}

TEST(ManualViewer, HelpBoxTakesItsKeyTheCreditsBoxPassesItOn) {
    // F1 then PgDn: the PgDn only closes the help box.
    Viewer help(numbered_lines(100), "F1 PgDn");
    ASSERT_EQ(help.waits.size(), 3u);
    const Page& box = help.waits[1];
    EXPECT_EQ(text_of(box, 1, 15, 9), " f1 Help ");
    EXPECT_EQ(cell_of(box, 1, 15), cell_in(ColorRole::manual_mark));
    EXPECT_EQ(text_of(box, 2, 15, 1), "┌");
    EXPECT_EQ(text_of(box, 2, 66, 1), "┐");
    EXPECT_EQ(text_of(box, 21, 66, 1), "┘");
    EXPECT_EQ(text_of(box, 3, 17, 27), "Satzwandlerei Manual:  Help");
    EXPECT_EQ(text_of(box, 15, 17, 39), "↑             -  Move backwards in text");
    EXPECT_EQ(text_of(box, 20, 28, 26), "Press any key to continue.");
    EXPECT_EQ(cell_of(box, 20, 28), cell_in(ColorRole::manual_box_prompt, 'P'));
    EXPECT_EQ(cell_of(box, 3, 17), cell_in(ColorRole::manual_box, 'S'));
    EXPECT_EQ(help.window_line(1), "Line 1") << "the window did not move";
    EXPECT_EQ(help.screen(), help.waits[0]) << "the box and its key mark are gone";

    // F10 then PgDn: the PgDn closes the credits box and moves a page.
    Viewer credits(numbered_lines(100), "F10 PgDn");
    ASSERT_EQ(credits.waits.size(), 3u);
    const Page& cbox = credits.waits[1];
    EXPECT_EQ(text_of(cbox, 1, 66, 13), " f10 Credits ");
    EXPECT_EQ(text_of(cbox, 2, 38, 1), "┌");
    EXPECT_EQ(text_of(cbox, 2, 80, 1), "┐");
    EXPECT_EQ(text_of(cbox, 15, 80, 1), "┘");
    EXPECT_EQ(text_of(cbox, 3, 40, 30), "Satzwandlerei Manual:  Credits");
    EXPECT_EQ(credits.window_line(1), "Line 19");

    // F10 then Esc: the Esc closes the box and leaves the viewer.
    Viewer leave(numbered_lines(100), "F10 Esc");
    EXPECT_TRUE(leave.returned);
}

// The manual that ships with the program, line by line as stored (line ends removed).
std::vector<std::string> shipped_manual_lines() {
    std::istringstream in(read_file(std::filesystem::path(SATZ_DATA_DIR) / "passmanu.doc"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TEST(ShippedManual, EveryLineFitsTheWindow) {
    const auto file = std::filesystem::path(SATZ_DATA_DIR) / "passmanu.doc";
    // One bad byte would make the viewer take the whole file as one-byte text.
    EXPECT_TRUE(is_utf8(read_file(file)));
    const std::vector<std::string> raw = shipped_manual_lines();
    ASSERT_FALSE(raw.empty());

    const ManualView view = read_manual(file);
    ASSERT_EQ(line_count(view), static_cast<int>(raw.size()));
    for (int i = 1; i <= line_count(view); ++i) {
        const std::string& line = raw[i - 1];
        EXPECT_TRUE(std::none_of(line.begin(), line.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 32; }))
            << "line " << i << " holds a tab or another control character";
        const std::string_view shown = manual_line(view, i);
        EXPECT_LE(shown.size(), 72u) << "line " << i << " is cut: " << line;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '?'),
                  std::count(line.begin(), line.end(), '?'))
            << "line " << i << " has a character without a CP437 form: " << line;
    }
}

TEST(ShippedManual, ContentsGiveThePageOfEachSection) {
    const std::vector<std::string> lines = shipped_manual_lines();
    // Section headings, "N. TITLE" underlined with "=": the page of each, by number.
    std::map<int, int> heading_page;
    const std::regex heading(R"(^(\d+)\. [A-Z].*)");
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        std::smatch m;
        if (std::regex_match(lines[i], m, heading) && lines[i + 1].starts_with("==="))
            heading_page[std::stoi(m[1].str())] = static_cast<int>(i) / kWindowLines + 1;
    }
    // Contents lines, "N.  Title ....... page".
    std::map<int, int> contents_page;
    const std::regex entry(R"(^ *(\d+)\.  .*\.\.\. *(\d+)$)");
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_match(line, m, entry))
            contents_page[std::stoi(m[1].str())] = std::stoi(m[2].str());
    }
    EXPECT_FALSE(heading_page.empty());
    EXPECT_EQ(contents_page, heading_page);
}

// The manual as the viewer pages it: an example, a table or a picture (a run of lines that
// all start with a blank or a drawing character, or one item of a list) never runs over a
// page end, nor starts a page after the line that introduces it with a colon; a heading
// stays with its underline; and blank lines pile up only before a heading.
TEST(ShippedManual, ExamplesStayWholeOnOnePage) {
    const std::vector<std::string> lines = shipped_manual_lines();
    const auto page = [](size_t i) { return static_cast<int>(i) / kWindowLines + 1; };
    const auto blank = [&](size_t i) {
        return lines[i].find_first_not_of(' ') == std::string::npos;
    };
    const auto underline = [&](size_t i) {
        return i < lines.size() && (lines[i].starts_with("===") || lines[i].starts_with("---"));
    };
    const auto prose = [](const std::string& line) {
        return std::isalnum(static_cast<unsigned char>(line[0])) != 0;
    };

    struct Block {
        size_t first, last;
        bool example;
    };
    std::vector<Block> blocks;
    for (size_t i = 0; i < lines.size();) {
        if (blank(i)) {
            size_t end = i;
            while (end < lines.size() && blank(end)) ++end;
            // A run of blank lines only ever stands before a heading.
            if (end - i > 1 && end < lines.size()) {
                EXPECT_TRUE(underline(end + 1))
                    << "lines " << i + 1 << " to " << end << " are blank inside a section";
            }
            i = end;
            continue;
        }
        size_t end = i;
        while (end < lines.size() && !blank(end)) ++end;
        const bool example = std::none_of(lines.begin() + static_cast<long>(i),
                                          lines.begin() + static_cast<long>(end), prose);
        // Each item of a list stands on its own.
        for (size_t item = i; item < end;) {
            size_t next = item + 1;
            if (lines[item].starts_with("   - "))
                while (next < end && !lines[next].starts_with("   - ")) ++next;
            else
                next = end;
            blocks.push_back({item, next - 1, example});
            item = next;
        }
        i = end;
    }

    for (size_t b = 0; b < blocks.size(); ++b) {
        const Block& block = blocks[b];
        const std::string& first = lines[block.first];
        if (block.example) {
            EXPECT_EQ(page(block.first), page(block.last))
                << "lines " << block.first + 1 << " to " << block.last + 1 << " are cut: " << first;
        }
        if (prose(first) && underline(block.first + 1)) {
            EXPECT_EQ(page(block.first), page(block.first + 1))
                << "heading parted from its line: " << first;
        }
        if (!block.example && lines[block.last].ends_with(':') && b + 1 < blocks.size() &&
            blocks[b + 1].example) {
            EXPECT_EQ(page(block.last), page(blocks[b + 1].first))
                << "line " << block.last + 1 << " introduces an example on the next page";
        }
    }
}

}  // namespace
