// The function-key menu bar, its pop-ups and the check lists, driven through the real
// question screen and answer entry on the scripted back-end.
#include "golden.h"
#include "menus/menu_bar.h"
#include "program_run.h"
#include "session/question.h"
#include "settings_lines.h"

namespace {

// Tenses 1, 2, 4, 5 and 7; clock, grammar labels and the Speed mark on, no beep; the
// passive sentence carries the blanks, verbs blanked; praise speed 2.
const char* const kMixed = "1101101\r\n10111010\r\n 2 \r\n";

// Only the Present; clock, beep and labels on; passive blanks of the verbs; fastest flag.
const char* const kPresentOnly = "1000000\r\n11111010\r\n .0625 \r\n";

std::string settings_file(const char* tenses, const char* options, const char* speed) {
    return std::string(tenses) + "\r\n" + options + "\r\n" + speed + "\r\n";
}

// Asks question 1 with `item` and runs `keys` until the script runs dry; every wait's
// screen is in run.waits, the first being the question before any key.
struct MenuRun : ProgramRun {
    MenuRun(int item, const std::string& keys, const std::string& passdef = kMixed)
        : ProgramRun(keys, passdef) {
        prepare_question(item);
    }
    QuestionEnd ask() {
        try {
            return ask_question(p);
        } catch (const ScriptEnded&) {
            return QuestionEnd::finished;
        }
    }
};

Cell colour(int fg, int bg, const char* utf8_char = " ") {
    return Cell{static_cast<unsigned char>(cp437(utf8_char)[0]), static_cast<unsigned char>(fg),
                static_cast<unsigned char>(bg)};
}

// Columns of row 1 shown white on black (the open item's highlight), as "first-last".
std::string highlight_of(const Page& page) {
    int first = 0, last = 0;
    for (int col = 1; col <= kCols; ++col) {
        if (cell_of(page, 1, col).bg != 0) continue;
        if (first == 0) first = col;
        last = col;
    }
    return std::to_string(first) + "-" + std::to_string(last);
}

// The cursor row of a check list: the list row whose mark is white on black.
int cursor_row(const Page& page, int mark_column, int count) {
    for (int r = 1; r <= count; ++r) {
        Cell mark = cell_of(page, r + 2, mark_column);
        if (mark.fg == 15 && mark.bg == 0) return r;
    }
    return 0;
}

TEST(MenuGolden, EachPopUpOverTheDrillPage) {
    struct Case {
        const char* golden;
        int item;
        const char* keys;
        const char* passdef;
    };
    const Case cases[] = {
        {"menu_help", 2, "F1", kMixed},
        {"menu_dictionary_four_pairs", 2, "F2", kMixed},
        {"menu_verb_forms_separable", 96, "F4", kMixed},
        {"menu_verb_tenses", 2, "F5 Down Down", kMixed},
        {"menu_options", 2, "F8 Down", kMixed},
        // Direction 0 with the cursor on row 5, and the slowest speed.
        {"menu_options_active_blanks", 2, "F8 Down Down Down Down",
         "1111111\r\n11110001\r\n 256 \r\n"},
    };
    for (const Case& c : cases) {
        MenuRun run(c.item, c.keys, c.passdef);
        run.ask();
        EXPECT_TRUE(matches_golden(run.screen(), c.golden)) << c.keys;
    }
}

TEST(MenuGolden, DictionaryOfSixPairs) {
    MenuRun run(2, "F2");
    auto& glossary = run.p.content.glossary[2];
    const char* pairs[] = {"nähen",       "to sew",  "heute",     "today",  "neu",       "new",
                           "der Vorhang", "curtain", "die Nadel", "needle", "der Faden", "thread"};
    for (int k = 0; k < 12; ++k) glossary[k + 1] = cp437(pairs[k]);
    run.p.content.glossary_count[2] = 6;
    run.ask();
    EXPECT_TRUE(matches_golden(run.screen(), "menu_dictionary_six_pairs"));
}

TEST(MenuBar, RightAndLeftWalkTheBarWithWrapAround) {
    MenuRun run(2, "F8 Right Left Left Left Right F4");
    run.ask();
    // The question, then each item as it opens.
    const char* expected[] = {"0-0", "68-80", "1-10", "68-80", "50-67", "28-49", "50-67", "28-49"};
    ASSERT_EQ(run.waits.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(highlight_of(run.waits[i]), expected[i]) << "wait " << i;
    // Item 1's box is rows 2-6, columns 1-18, with nothing of the Options box left.
    const Page& help = run.waits[2];
    EXPECT_EQ(text_of(help, 1, 1, 10), " f1 Help  ");
    EXPECT_EQ(text_of(help, 2, 1, 18), "┌────────────────┐");
    EXPECT_EQ(text_of(help, 6, 1, 18), "└────────────────┘");
    EXPECT_EQ(cell_of(help, 1, 68), cell_of(run.waits[0], 1, 68));
    EXPECT_EQ(text_of(help, 3, 63, 18), text_of(run.waits[0], 3, 63, 18));
    EXPECT_EQ(text_of(run.waits[1], 1, 68, 13), "  f8 Options ");
}

TEST(MenuBar, DictionaryBoxFitsItsLongestPair) {
    // Item 2: four pairs, the longest "der Vorhang" + "curtain" of 18 characters.
    MenuRun run(2, "F2 Up x Enter");
    run.ask();
    ASSERT_EQ(run.waits.size(), 5u);
    const Page& before = run.waits[0];
    const Page& box = run.waits[1];
    EXPECT_EQ(text_of(box, 1, 11, 17), "  f2 Dictionary  ");
    EXPECT_EQ(text_of(box, 2, 11, 27), "┌─────────────────────────┐");
    EXPECT_EQ(text_of(box, 7, 11, 27), "└─────────────────────────┘");
    EXPECT_EQ(text_of(box, 6, 11, 27), "│  der Vorhang - curtain  │");
    EXPECT_EQ(text_of(box, 3, 11, 27), "│  nähen - to sew         │");
    EXPECT_EQ(cell_of(box, 6, 14), colour(0, 3, "d"));
    for (int row = 2; row <= 7; ++row) {
        EXPECT_EQ(cell_of(box, row, 10), cell_of(before, row, 10)) << "row " << row;
        EXPECT_EQ(cell_of(box, row, 38), cell_of(before, row, 38)) << "row " << row;
    }
    for (int col = 11; col <= 37; ++col) EXPECT_EQ(cell_of(box, 8, col), cell_of(before, 8, col));
    EXPECT_EQ(text_of(box, 21, 30, 21), " Press {ESC} to exit ");
    EXPECT_EQ(cell_of(box, 21, 30), colour(15, 4));
    EXPECT_EQ(run.waits[2], box) << "Up reopens the dictionary unchanged";
    EXPECT_EQ(run.waits[3], box) << "a letter does nothing";
    EXPECT_EQ(run.waits[4], before) << "Enter closes the bar";
}

TEST(MenuBar, DrillPageIsTheSameAfterTheBarCloses) {
    const char* const scripts[] = {
        "F1 Esc",
        "F2 Esc",
        "F4 Enter",
        "F5 Esc",
        "F8 Enter",
        "F2 Right Right Right Right Right Esc",
        "F1 Enter Up Down F6 Esc",
        "F5 Space Space Esc",
        "F2 F3 Home PgDn Esc",
    };
    for (const char* keys : scripts) {
        MenuRun run(2, keys);
        run.ask();
        EXPECT_EQ(run.screen(), run.waits[0]) << keys;
        EXPECT_EQ(run.con.visible_page, 0) << keys;
        EXPECT_EQ(run.con.active_page, 0) << keys;
        EXPECT_EQ(run.con.pages[0], run.waits[0]) << keys << ": the drill page itself";
    }
}

TEST(MenuBar, FunctionKeyThatEndsAListOpensItsItemAtOnce) {
    MenuRun run(2, "F5 F2 F8 F1 Right");
    run.ask();
    const char* expected[] = {"0-0", "50-67", "11-27", "68-80", "1-10", "11-27"};
    ASSERT_EQ(run.waits.size(), std::size(expected)) << "no key read between the items";
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(highlight_of(run.waits[i]), expected[i]) << "wait " << i;
}

// The help menu item highlighted on a page: 1 Credits, 2 Instructions, 3 Read Manual.
int help_selected(const Page& page) {
    for (int i = 1; i <= 3; ++i)
        if (cell_of(page, i + 2, 2) == colour(15, 0)) return i;
    return 0;
}

bool shows_help_menu(const Page& page) {
    return text_of(page, 3, 2, 16) == " Credits        " && help_selected(page) != 0;
}

TEST(HelpMenu, SelectionMovesWithinTheThreeItems) {
    struct Case {
        const char* keys;
        int selected;
    };
    const Case cases[] = {
        {"F1", 1},
        {"F1 Up", 1},
        {"F1 Down", 2},
        {"F1 Down Down Down", 3},
        {"F1 Down Down Up", 2},
        {"F1 Down x 5 Space Home End F10", 2},
        {"F1 Down Down F6", 1},  // F6 closes the menu and the bar opens Help anew
    };
    for (const Case& c : cases) {
        MenuRun run(2, c.keys);
        run.ask();
        ASSERT_TRUE(shows_help_menu(run.screen())) << c.keys;
        EXPECT_EQ(help_selected(run.screen()), c.selected) << c.keys;
        EXPECT_EQ(text_of(run.screen(), 21, 30, 21), " Press {ESC} to exit ") << c.keys;
    }
}

TEST(HelpMenu, InstructionsThenBackWithInstructionsSelected) {
    MenuRun run(2, "F1 Down Enter a b c");
    run.ask();
    ASSERT_EQ(run.waits.size(), 7u);
    EXPECT_TRUE(matches_golden(run.waits[3], "help_instructions_1"));
    EXPECT_TRUE(matches_golden(run.waits[4], "help_instructions_2"));
    EXPECT_TRUE(matches_golden(run.waits[5], "help_instructions_3"));
    EXPECT_EQ(run.screen(), run.waits[2]) << "the menu as it was, Instructions selected";
    EXPECT_TRUE(run.backend.queue.empty()) << "the page keys were dropped";
}

TEST(HelpMenu, CreditsShowsTheTitleOverTheDrillPage) {
    MenuRun run(2, "F1 Enter Enter");
    run.ask();
    ASSERT_EQ(run.waits.size(), 4u);
    const Page& title = run.waits[2];
    EXPECT_EQ(text_of(title, 9, 8, 13), "SatzWandlerei");
    EXPECT_EQ(text_of(title, 1, 1, 10), text_of(run.waits[0], 1, 1, 10))
        << "the drill page behind it, not the menu bar";
    EXPECT_EQ(run.screen(), run.waits[1]) << "the Enter closed the title only";
}

TEST(HelpMenu, ReadManualAndBack) {
    MenuRun run(2, "F1 Down Down Enter PgDn Esc");
    write_file(run.dir / "passmanu.doc", "First line\nSecond line\n");
    run.ask();
    ASSERT_EQ(run.waits.size(), 7u);
    EXPECT_TRUE(matches_golden(run.waits[4], "help_manual_first_page"));
    EXPECT_EQ(run.screen(), run.waits[3]) << "the menu again, Read Manual selected";
}

TEST(HelpMenu, MissingManualIsShownAndTheSessionGoesOn) {
    MenuRun run(2, "F1 Down Down Enter Esc Esc \"werd\"");
    std::filesystem::remove(run.dir / "passmanu.doc");
    run.ask();
    ASSERT_GE(run.waits.size(), 7u);
    EXPECT_EQ(text_of(run.waits[4], 5, 5, 28), "File not found: passmanu.doc");
    EXPECT_TRUE(shows_help_menu(run.waits[5]));
    EXPECT_EQ(run.waits[6], run.waits[0]) << "Esc closed the bar";
    EXPECT_EQ(run.p.scores.total_keys, 4) << "the answer goes on";
}

TEST(HelpMenu, LeavingKeysHandTheBarItsNextItem) {
    struct Case {
        const char* keys;
        const char* highlight;
    };
    for (Case c : {Case{"F1 Right", "11-27"}, Case{"F1 Left", "68-80"}, Case{"F1 F5", "50-67"}}) {
        MenuRun run(2, c.keys);
        run.ask();
        EXPECT_EQ(highlight_of(run.screen()), c.highlight) << c.keys;
    }
    MenuRun esc(2, "F1 Down Esc");
    esc.ask();
    EXPECT_EQ(esc.screen(), esc.waits[0]) << "Esc closes the whole bar";
}

TEST(CheckLists, SpeedRowStepsThroughTheThirteenValues) {
    struct Case {
        const char* speed;
        float next;
        const char* shown;  // from column 73
    };
    const Case cases[] = {
        {" 256 ", 0.0625f, " .0625 "},
        {" .0625 ", 0.125f, " .125  "},
        {" 1 ", 2, " 2     "},
        {" 128 ", 256, " 256   "},
    };
    for (const Case& c : cases) {
        MenuRun run(2, "F8 Down Down Down Space", settings_file("1111111", "11101010", c.speed));
        run.ask();
        EXPECT_EQ(run.p.settings.praise_speed, c.next) << c.speed;
        EXPECT_EQ(text_of(run.screen(), 6, 73, 7), c.shown) << c.speed;
        EXPECT_EQ(cell_of(run.screen(), 6, 79), colour(15, 0)) << "highlighted with its row";
        EXPECT_FALSE(run.p.settings.speed_mark) << "the Speed mark is not touched";
        EXPECT_EQ(option_line(run.p.settings), "11101010") << "nor any other option";
        EXPECT_EQ(text_of(run.screen(), 6, 64, 2), "  ");
    }
}

TEST(CheckLists, CursorStopsAtTheEndsAndStartsOnRowOne) {
    struct Case {
        const char* keys;
        int mark_column, count, row;
    };
    const Case cases[] = {
        {"F5 Up", 51, 7, 1},
        {"F5 Down Down Down Down Down Down", 51, 7, 7},
        {"F5 Down Down Down Down Down Down Down Down", 51, 7, 7},
        {"F8 Down Down Down Down Down Down Down Down Down", 64, 8, 8},
        {"F8 Down Down Up Up Up", 64, 8, 1},
        {"F5 Down Down F6", 51, 7, 1},  // F6 reopens the list from its first row
        {"F8 Down Down Down Right Left", 64, 8, 1},
    };
    for (const Case& c : cases) {
        MenuRun run(2, c.keys);
        run.ask();
        EXPECT_EQ(cursor_row(run.screen(), c.mark_column, c.count), c.row) << c.keys;
    }
}

TEST(CheckLists, SpaceTicksAndUnticksTheCursorRow) {
    struct Case {
        const char* keys;
        const char* tenses;
        const char* options;
    };
    const Case cases[] = {
        {"F5 Space", "0101101", "10111010"},
        {"F5 Down Down Space", "1111101", "10111010"},
        {"F5 Down Space Space", "1101101", "10111010"},
        {"F8 Space Down Space", "1101101", "01111010"},
        {"F8 Down Down Down Down Space", "1101101", "10110010"},
        {"F5 Enter", "1101101", "10111010"},  // Enter ticks nothing
    };
    for (const Case& c : cases) {
        MenuRun run(2, c.keys);
        run.ask();
        EXPECT_EQ(tense_line(run.p.settings), c.tenses) << c.keys;
        EXPECT_EQ(option_line(run.p.settings), c.options) << c.keys;
    }
}

TEST(CheckLists, DirectionRowShowsRodizavActiveWhenTheActiveCarriesTheBlanks) {
    MenuRun run(2, "F8 Down Down Down Down Space Space", kMixed);
    run.ask();
    ASSERT_EQ(run.waits.size(), 8u);
    EXPECT_EQ(text_of(run.waits[5], 7, 64, 16), "√ Active/Rodizav");
    EXPECT_EQ(text_of(run.waits[6], 7, 64, 16), "√ Rodizav/Active");
    EXPECT_EQ(cell_of(run.waits[6], 7, 79), colour(15, 0, "e")) << "highlighted as a whole";
    EXPECT_EQ(text_of(run.waits[7], 7, 64, 16), "√ Active/Rodizav");
    EXPECT_EQ(option_line(run.p.settings), "10111010");
}

TEST(CheckLists, AListIsNeverLeftWithEveryRowUnticked) {
    struct Case {
        const char* keys;
        const char* passdef;
        const char* tenses;
        const char* options;
    };
    const Case cases[] = {
        {"F5 Space Down Space Down Space Down Space Down Space Down Space Down Space Esc",
         "1111111\r\n10111010\r\n1\r\n", "1111111", "10111010"},
        // Enter closes the list as Esc does, and only after the rule.
        {"F5 Space Enter", "1000000\r\n10111010\r\n1\r\n", "1111111", "10111010"},
        {"F8 Space Down Space Down Space Down Down Space Down Space Down Space Down Space "
         "Enter",
         "1111111\r\n11101111\r\n1\r\n", "1111111", "11111111"},
        // Every row but Speed unticked while its mark is off: Down ticks them all again.
        {"F8 Space Down Space Down Space Down Down Space Down Space Down Space Down Space "
         "Down",
         "1111111\r\n11101111\r\n1\r\n", "1111111", "11111111"},
        // Characters behind the list's rows go with the reset.
        {"F5 Space F7", "100000011\r\n10111010\r\n1\r\n", "1111111", "10111010"},
        {"F5 Space Space", "1000000\r\n10111010\r\n1\r\n", "1000000", "10111010"},
    };
    for (const Case& c : cases) {
        MenuRun run(2, c.keys, c.passdef);
        run.ask();
        EXPECT_EQ(tense_line(run.p.settings), c.tenses) << c.keys;
        EXPECT_EQ(option_line(run.p.settings), c.options) << c.keys;
    }
    // The options list shows every mark again, row 5 as "Active/Rodizav" with its mark.
    MenuRun run(2, std::string(cases[3].keys), cases[3].passdef);
    run.ask();
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(text_of(run.screen(), r + 2, 64, 2), "√ ") << r;
    EXPECT_EQ(text_of(run.screen(), 7, 66, 14), "Active/Rodizav");
}

TEST(CheckLists, KeysWithoutAMeaningOnlyApplyTheAllOffRule) {
    for (const char* key : {"F3", "F7", "F9", "F10", "Home", "End", "PgUp", "PgDn", "x", "Alt+A"}) {
        MenuRun run(2, std::string("F5 Space ") + key, "1000000\r\n10111010\r\n1\r\n");
        run.ask();
        EXPECT_EQ(tense_line(run.p.settings), "1111111") << key;
        ASSERT_EQ(run.waits.size(), 4u) << key;
        EXPECT_EQ(highlight_of(run.screen()), "50-67") << key << ": the list stays open";
        EXPECT_EQ(cursor_row(run.screen(), 51, 7), 1) << key;
        EXPECT_EQ(text_of(run.screen(), 3, 51, 2), "√ ") << key;
    }
}

TEST(CheckLists, ATenseUntickedIsSkippedByUpAndDown) {
    // Only the Present and the Modal stay on.
    MenuRun run(2, "F5 Down Space Down Space Down Space Down Space Down Space Esc Down Down Up",
                "1111111\r\n10111010\r\n1\r\n");
    run.ask();
    EXPECT_EQ(tense_line(run.p.settings), "1000001");
    std::vector<std::string> tenses;
    for (size_t i = run.waits.size() - 3; i < run.waits.size(); ++i)
        tenses.push_back(text_of(run.waits[i], 8, 20, 10));
    for (const auto& t : tenses) EXPECT_TRUE(t == "Present   " || t == "Modal Aux.") << t;
    EXPECT_NE(tenses[0], tenses[1]);
    EXPECT_EQ(tenses[0], tenses[2]);
}

TEST(CheckLists, ChangedSettingsShowWhenTheQuestionIsRedrawn) {
    // Clock off, labels off, the active sentence blanked instead of the passive one.
    MenuRun run(1, "F8 Space Down Down Space Down Down Space Esc", kPresentOnly);
    run.ask();
    const Page& s = run.screen();
    EXPECT_EQ(text_of(s, 4, 69, 11), "▒▒▒▒▒▒▒▒▒▒▒");
    EXPECT_EQ(text_of(s, 8, 5, 72), "ACTIVE" + std::string(60, ' ') + "ACTIVE");
    EXPECT_EQ(text_of(s, 10, 32, 19), "Man _____ den Ball.");
    EXPECT_EQ(text_of(s, 16, 30, 23), "Der Ball wird geworfen.");
    EXPECT_EQ(run.p.words.active.blank_count, 1);
    EXPECT_EQ(run.p.words.rodizav.blank_count, 0);
}

TEST(CheckLists, SettingsChangedInAListAreSavedByTheExitConfirmation) {
    ProgramRun run("x F8 Space Down Down Down Space Esc F5 Space Esc Esc r y", kAllTenses);
    run.run();
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(read_file(run.dir / "passdef"), "0111111\r\n01111010\r\n .125 \r\n");
}

TEST(AnswerEntryMenus, EntryGoesOnAtTheSameLetterAfterTheDictionary) {
    MenuRun run(1, "w i F2 Esc \"rdgeworfen\"", kPresentOnly);
    EXPECT_EQ(run.ask(), QuestionEnd::finished);
    ASSERT_GE(run.waits.size(), 5u);
    const Page& typed = run.waits[2];
    EXPECT_EQ(text_of(typed, 16, 30, 23), "Der Ball wi__ ________.");
    EXPECT_EQ(highlight_of(run.waits[3]), "11-27");
    EXPECT_EQ(text_of(run.waits[3], 4, 14, 11), "der Ball - ");
    EXPECT_EQ(run.waits[4], typed) << "the screen as it was, letters typed so far still shown";
    EXPECT_EQ(run.p.scores.total_keys, 12);
    EXPECT_EQ(run.p.scores.correct_keys, 12);
    EXPECT_EQ(run.p.scores.perfect_items, 1);
}

TEST(AnswerEntryMenus, OptionsChangedDuringTheEntryWaitForTheNextRedraw) {
    // Clock off and every blank switch off during the entry: the blanks being filled stay.
    MenuRun run(1, "w F8 Space Down Down Down Down Down Down Space Esc i", kPresentOnly);
    run.ask();
    const Page& after_bar = run.waits[run.waits.size() - 2];
    EXPECT_EQ(after_bar, run.waits[1]) << "no redraw; the clock box still shows the time";
    EXPECT_EQ(text_of(run.screen(), 4, 72, 5), "10:00");
    EXPECT_EQ(text_of(run.screen(), 16, 39, 4), "wi__");
    EXPECT_EQ(option_line(run.p.settings), "01111000");
}

TEST(MenuBar, DrawPopupBoxFramesTheBoxOnTheActivePage) {
    ScriptedBackend backend({});
    Console con;
    con.backend = &backend;
    set_color(con, 7, 1);
    clear_screen(con);
    copy_page(con, 0, 1);
    set_pages(con, 1, 0);
    draw_popup_box(con, 62, 10, 18);
    EXPECT_EQ(con.visible_page, 0) << "drawing shows nothing by itself";
    EXPECT_EQ(con.active_page, 1);
    EXPECT_EQ(text_at(con, 1, 2, 63, 18), cp437("┌────────────────┐"));
    EXPECT_EQ(text_at(con, 1, 6, 63, 18), cp437("│                │"));
    EXPECT_EQ(text_at(con, 1, 11, 63, 18), cp437("└────────────────┘"));
    EXPECT_EQ(cell_at(con, 1, 6, 70), (Cell{' ', 0, 3}));
    EXPECT_EQ(cell_at(con, 1, 12, 63), (Cell{' ', 7, 1})) << "nothing below the box";
    EXPECT_EQ(cell_at(con, 1, 6, 62), (Cell{' ', 7, 1})) << "nothing left of it";
    EXPECT_EQ(cell_at(con, 0, 2, 63), (Cell{' ', 7, 1})) << "the page beneath untouched";
}

}  // namespace
