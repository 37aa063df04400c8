// The function-key menu bar, its pop-ups and the check lists, driven through the real
// question screen and answer entry on the scripted back-end.
#include "content/entry_limits.h"
#include "golden.h"
#include "menus/menu_bar.h"
#include "program_run.h"
#include "screens/help_menu.h"
#include "session/question.h"
#include "settings_lines.h"

namespace {

// Tenses 1, 2, 4, 5 and 7; clock, grammar labels and the Speed mark on, no beep; the
// passive sentence carries the blanks, verbs blanked; praise speed 2.
const Settings kMixed = [] {
    Settings s;
    s.tenses = only_tenses({Tense::present, Tense::imperfect, Tense::present_perfect,
                            Tense::past_perfect, Tense::modal});
    s.beep = false;
    s.blanks = only_blanks({BlankKind::verb});
    s.praise_speed = 2;
    return s;
}();

// Only the Present; clock, beep and labels on; passive blanks of the verbs; fastest flag.
const Settings kPresentOnly = [] {
    Settings s = kAllTenses;
    s.tenses = only_tenses({Tense::present});
    return s;
}();

// `settings` after `change`.
Settings changed(Settings settings, void (*change)(Settings&)) {
    change(settings);
    return settings;
}

// `key` `count` times, each after a blank.
std::string times(int count, const std::string& key) {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += " " + key;
    return keys;
}

// The keys that walk a check list of `count` rows from its first row down to its last,
// with Space typed on each row r for which `ticks(r)` holds.
template <typename Ticks>
std::string down_the_list(int count, Ticks ticks) {
    std::string keys;
    for (int r = 1; r <= count; ++r) {
        if (ticks(r)) keys += " Space";
        if (r < count) keys += " Down";
    }
    return keys;
}

// Asks question 1 with `item` and runs `keys` until the script runs dry; every wait's
// screen is in run.waits, the first being the question before any key.
struct MenuRun : ProgramRun {
    MenuRun(int item, const std::string& keys, const Settings& settings = kMixed)
        : ProgramRun(keys, settings) {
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

// Columns of row 1 in the open item's highlight, as "first-last".
std::string highlight_of(const Page& page) {
    int first = 0, last = 0;
    for (int col = 1; col <= kCols; ++col) {
        if (!painted_in(cell_of(page, 1, col), ColorRole::bar_highlight)) continue;
        if (first == 0) first = col;
        last = col;
    }
    return std::to_string(first) + "-" + std::to_string(last);
}

// Where each check list shows its tick marks.
constexpr int kTenseMarkColumn = 51;
constexpr int kOptionMarkColumn = 64;

// The cursor row of a check list: the list row whose mark is in the selected row's colours.
int cursor_row(const Page& page, int mark_column, int count) {
    for (int r = 1; r <= count; ++r)
        if (painted_in(cell_of(page, r + 2, mark_column), ColorRole::selected_row)) return r;
    return 0;
}

TEST(MenuGolden, EachPopUpOverTheDrillPage) {
    // The active sentence blanked, objects only, and the slowest speed; kMixed's tenses, so
    // that the question behind the box is the one behind the other boxes.
    Settings active_blanks;
    active_blanks.tenses = kMixed.tenses;
    active_blanks.direction = Direction::rodizav_to_active;
    active_blanks.blanks = only_blanks({BlankKind::object});
    active_blanks.praise_speed = kSlowestPraiseSpeed;
    struct Case {
        const char* golden;
        int item;
        const char* keys;
        Settings settings;
    };
    const Case cases[] = {
        {"menu_help", 2, "F1", kMixed},
        {"menu_dictionary_four_pairs", 2, "F2", kMixed},
        {"menu_verb_forms_separable", 96, "F4", kMixed},
        {"menu_verb_tenses", 2, "F5 Down Down", kMixed},
        {"menu_options", 2, "F8 Down", kMixed},
        // The cursor on the direction's row.
        {"menu_options_active_blanks", 2, "F8 Down Down Down Down", active_blanks},
        // Item 63's "ißt" in the current spelling.
        {"menu_verb_forms_current_spelling", 63, "F4", kMixed},
    };
    for (const Case& c : cases) {
        MenuRun run(c.item, c.keys, c.settings);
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

// A German entry of 24 characters, "die Geschirrspülmaschine", and `length` - 24 of a gloss.
std::string gloss_for_pair_of(int length) {
    const std::string gloss = "a machine that washes plates and cups, and pans and pots";
    return gloss.substr(0, static_cast<size_t>(length - 24)) +
           std::string(
               static_cast<size_t>(std::max(length - 24 - static_cast<int>(gloss.size()), 0)), 'x');
}

TEST(MenuGolden, EntriesAtTheirLimitAreShownWholeInsideTheBorder) {
    MenuRun dictionary(2, "F2");
    dictionary.p.content.glossary[2][7] = cp437("die Geschirrspülmaschine");
    dictionary.p.content.glossary[2][8] = gloss_for_pair_of(kMaxGlossaryPair);
    ASSERT_EQ(
        dictionary.p.content.glossary[2][7].size() + dictionary.p.content.glossary[2][8].size(),
        static_cast<size_t>(kMaxGlossaryPair));
    dictionary.ask();
    EXPECT_TRUE(matches_golden(dictionary.screen(), "menu_dictionary_longest_pair"));

    // A real participle past the box's least width: the box grows to it. In the Present,
    // the question behind is the item's own sentences, which the new parts do not change.
    MenuRun verbs(96, "F4", kPresentOnly);
    verbs.p.content.principal_parts[96] = {"", "auseinandernehmen", "nimmt auseinander",
                                           "nahm auseinander", "auseinandergenommen"};
    verbs.ask();
    EXPECT_TRUE(matches_golden(verbs.screen(), "menu_verb_forms_long_participle"));
}

// An entry as long as its limit fills its row up to the margin before the border at the
// screen's last column; a longer one (which the content checker refuses) is cut there.
TEST(MenuBar, NoEntryRunsThroughItsBoxBorder) {
    struct Case {
        const char* box;
        int length;  // of the entry: a glossary pair, or a principal part
        int shown;   // characters of it in the box
    };
    const Case cases[] = {
        {"F2", kMaxGlossaryPair, kMaxGlossaryPair},
        {"F2", kMaxGlossaryPair + 1, kMaxGlossaryPair},
        {"F2", 84, kMaxGlossaryPair},
        {"F4", kMaxPrincipalPart, kMaxPrincipalPart},
        {"F4", kMaxPrincipalPart + 1, kMaxPrincipalPart},
        {"F4", 70, kMaxPrincipalPart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + std::to_string(c.length));
        const bool dictionary = std::string(c.box) == "F2";
        MenuRun run(2, c.box);
        std::string entry;
        int row, column, box_column;
        if (dictionary) {
            run.p.content.glossary[2][7] = cp437("die Geschirrspülmaschine");
            run.p.content.glossary[2][8] = gloss_for_pair_of(c.length);
            entry = utf8(run.p.content.glossary[2][7] + " - " + run.p.content.glossary[2][8]);
            row = 6, column = kDictionaryTextColumn, box_column = kDictionaryBoxColumn;
        } else {
            run.p.content.principal_parts[2][3] = std::string(static_cast<size_t>(c.length), 'n');
            entry = run.p.content.principal_parts[2][3];
            row = 8, column = kVerbFormsPartColumn, box_column = kVerbFormsBoxColumn;
        }
        run.ask();
        const Page& box = run.screen();
        const int gap = dictionary ? kDictionaryPairGap : 0;
        const size_t bytes_shown = entry.size() - static_cast<size_t>(c.length - c.shown);
        EXPECT_EQ(text_of(box, row, column, c.shown + gap), entry.substr(0, bytes_shown));
        EXPECT_EQ(text_of(box, row, column + c.shown + gap, kPopupMargin),
                  std::string(kPopupMargin, ' '));
        for (int r = 3; r <= row; ++r) EXPECT_EQ(text_of(box, r, kCols, 1), "│") << "row " << r;
        EXPECT_EQ(text_of(box, 2, box_column, 1), "┌");
    }
}

TEST(MenuBar, RightAndLeftWalkTheBarWithWrapAround) {
    MenuRun run(2, "F8 Right Left Left Left Right F4");
    run.ask();
    // The question, then each item as it opens.
    const char* expected[] = {"0-0", "68-80", "1-10", "68-80", "50-67", "28-49", "50-67", "28-49"};
    ASSERT_EQ(run.waits.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(highlight_of(run.waits[i]), expected[i]) << "wait " << i;
    // Item 1's box is rows 2 to 3 + its entries, columns 1-18, with nothing of the Options
    // box left.
    const Page& help = run.waits[2];
    EXPECT_EQ(text_of(help, 1, 1, 10), " f1 Help  ");
    EXPECT_EQ(text_of(help, 2, 1, 18), "┌────────────────┐");
    EXPECT_EQ(text_of(help, 3 + help_entry_count(), 1, 18), "└────────────────┘");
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
    EXPECT_EQ(cell_of(box, 6, 14), cell_in(ColorRole::box, "d"));
    for (int row = 2; row <= 7; ++row) {
        EXPECT_EQ(cell_of(box, row, 10), cell_of(before, row, 10)) << "row " << row;
        EXPECT_EQ(cell_of(box, row, 38), cell_of(before, row, 38)) << "row " << row;
    }
    for (int col = 11; col <= 37; ++col) EXPECT_EQ(cell_of(box, 8, col), cell_of(before, 8, col));
    EXPECT_EQ(text_of(box, 21, 30, 21), " Press {ESC} to exit ");
    EXPECT_EQ(cell_of(box, 21, 30), cell_in(ColorRole::message_row));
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

// The help menu item highlighted on a page: 1 Credits, 2 Instructions, 3 Read Manual,
// 4 Progress.
int help_selected(const Page& page) {
    for (int i = 1; i <= help_entry_count(); ++i)
        if (cell_of(page, i + 2, 2) == cell_in(ColorRole::selected_row)) return i;
    return 0;
}

bool shows_help_menu(const Page& page) {
    return text_of(page, 3, 2, 16) == " Credits        " && help_selected(page) != 0;
}

TEST(HelpMenu, SelectionMovesWithinItsEntries) {
    struct Case {
        std::string keys;
        int selected;
    };
    const Case cases[] = {
        {"F1", 1},
        {"F1 Up", 1},
        {"F1 Down", 2},
        {"F1" + times(help_entry_count() - 1, "Down"), help_entry_count()},
        {"F1" + times(help_entry_count() + 1, "Down"), help_entry_count()},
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
        float speed;
        float next;
        const char* shown;  // from column 73
    };
    const Case cases[] = {
        {256, 0.0625f, " .0625 "},
        {0.0625f, 0.125f, " .125  "},
        {1, 2, " 2     "},
        {128, 256, " 256   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Settings before = kMixed;
        before.speed_mark = false;
        before.praise_speed = c.speed;
        MenuRun run(2, "F8 Down Down Down Space", before);
        run.ask();
        EXPECT_EQ(text_of(run.screen(), 6, 73, 7), c.shown);
        EXPECT_EQ(cell_of(run.screen(), 6, 79), cell_in(ColorRole::selected_row))
            << "highlighted with its row";
        EXPECT_EQ(text_of(run.screen(), 6, 64, 2), "  ");
        Settings after = before;
        after.praise_speed = c.next;
        EXPECT_EQ(run.p.settings, after) << "neither the Speed mark nor any other switch touched";
    }
}

TEST(CheckLists, CursorStopsAtTheEndsAndStartsOnRowOne) {
    struct Case {
        std::string keys;
        int mark_column, count, row;
    };
    const Case cases[] = {
        {"F5 Up", kTenseMarkColumn, kTenseCount, 1},
        {"F5" + times(kTenseCount - 1, "Down"), kTenseMarkColumn, kTenseCount, kTenseCount},
        {"F5" + times(kTenseCount + 1, "Down"), kTenseMarkColumn, kTenseCount, kTenseCount},
        {"F8" + times(kOptionCount + 1, "Down"), kOptionMarkColumn, kOptionCount, kOptionCount},
        {"F8 Down Down Up Up Up", kOptionMarkColumn, kOptionCount, 1},
        // F6 reopens the list from its first row
        {"F5 Down Down F6", kTenseMarkColumn, kTenseCount, 1},
        {"F8 Down Down Down Right Left", kOptionMarkColumn, kOptionCount, 1},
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
        void (*change)(Settings&);  // what the keys do to kMixed
    };
    const Case cases[] = {
        {"F5 Space", [](Settings& s) { s.tenses[Tense::present] = false; }},
        {"F5 Down Down Space", [](Settings& s) { s.tenses[Tense::future] = true; }},
        {"F5 Down Space Space", [](Settings&) {}},
        {"F8 Space Down Space",
         [](Settings& s) {
             s.clock = false;
             s.beep = true;
         }},
        {"F8 Down Down Down Down Space",
         [](Settings& s) { s.direction = Direction::rodizav_to_active; }},
        {"F5 Enter", [](Settings&) {}},  // Enter ticks nothing
    };
    for (const Case& c : cases) {
        MenuRun run(2, c.keys);
        run.ask();
        EXPECT_EQ(run.p.settings, changed(kMixed, c.change)) << c.keys;
    }
}

TEST(CheckLists, DirectionRowShowsRodizavActiveWhenTheActiveCarriesTheBlanks) {
    MenuRun run(2, "F8 Down Down Down Down Space Space", kMixed);
    run.ask();
    ASSERT_EQ(run.waits.size(), 8u);
    EXPECT_EQ(text_of(run.waits[5], 7, 64, 16), "√ Active/Rodizav");
    EXPECT_EQ(text_of(run.waits[6], 7, 64, 16), "√ Rodizav/Active");
    EXPECT_EQ(cell_of(run.waits[6], 7, 79), cell_in(ColorRole::selected_row, "e"))
        << "highlighted as a whole";
    EXPECT_EQ(text_of(run.waits[7], 7, 64, 16), "√ Active/Rodizav");
    EXPECT_EQ(run.p.settings, kMixed);
}

TEST(CheckLists, AListIsNeverLeftWithEveryRowUnticked) {
    Settings all_tenses = kMixed;
    all_tenses.tenses = TenseSet{};
    all_tenses.praise_speed = 1;
    Settings present = all_tenses;
    present.tenses = only_tenses({Tense::present});
    // Characters behind the list's rows go with the reset.
    Settings present_kept = present;
    present_kept.tense_rest = "11";
    // Every option but Speed ticked, and the Speed mark off.
    Settings no_speed_mark = with_every_option(all_tenses, true);
    no_speed_mark.speed_mark = false;

    const std::string every_tense = "F5" + down_the_list(kTenseCount, [](int) { return true; });
    // The Speed row's Space steps the speed and leaves its mark as it is.
    const std::string every_option = "F8" + down_the_list(kOptionCount, [](int r) {
                                         return kOptionSwitches[r - 1].kind != OptionKind::speed;
                                     });
    struct Case {
        std::string keys;
        Settings before, after;
    };
    const Case cases[] = {
        {every_tense + " Esc", all_tenses, all_tenses},
        // Enter closes the list as Esc does, and only after the rule.
        {"F5 Space Enter", present, all_tenses},
        {every_option + " Enter", no_speed_mark, with_every_option(no_speed_mark, true)},
        // Every row unticked while the Speed mark is off: Down ticks them all again.
        {every_option + " Down", no_speed_mark, with_every_option(no_speed_mark, true)},
        {"F5 Space F7", present_kept, all_tenses},
        {"F5 Space Space", present, present},
    };
    for (const Case& c : cases) {
        MenuRun run(2, c.keys, c.before);
        run.ask();
        EXPECT_EQ(run.p.settings, c.after) << c.keys;
    }
    // The options list shows every mark again, the direction's row as "Active/Rodizav".
    MenuRun run(2, cases[3].keys, cases[3].before);
    run.ask();
    for (int r = 1; r <= kOptionCount; ++r)
        EXPECT_EQ(text_of(run.screen(), r + 2, kOptionMarkColumn, 2), "√ ") << r;
    EXPECT_EQ(text_of(run.screen(), 7, 66, 14), "Active/Rodizav");
}

TEST(CheckLists, KeysWithoutAMeaningOnlyApplyTheAllOffRule) {
    Settings present = kMixed;
    present.tenses = only_tenses({Tense::present});
    for (const char* key : {"F3", "F7", "F9", "F10", "Home", "End", "PgUp", "PgDn", "x", "Alt+A"}) {
        MenuRun run(2, std::string("F5 Space ") + key, present);
        run.ask();
        EXPECT_EQ(run.p.settings.tenses, TenseSet{}) << key << ": every tense on again";
        ASSERT_EQ(run.waits.size(), 4u) << key;
        EXPECT_EQ(highlight_of(run.screen()), "50-67") << key << ": the list stays open";
        EXPECT_EQ(cursor_row(run.screen(), kTenseMarkColumn, kTenseCount), 1) << key;
        EXPECT_EQ(text_of(run.screen(), 3, kTenseMarkColumn, 2), "√ ") << key;
    }
}

TEST(CheckLists, ATenseUntickedIsSkippedByUpAndDown) {
    // Only the Present and the Modal stay on.
    const std::string untick =
        "F5" + down_the_list(kTenseCount, [](int r) {
            return tense_of(r) != Tense::present && tense_of(r) != Tense::modal;
        });
    MenuRun run(2, untick + " Esc Down Down Up", kAllTenses);
    run.ask();
    EXPECT_EQ(run.p.settings.tenses, only_tenses({Tense::present, Tense::modal}));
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

// The keys from the first row of the options list down to the spelling's row.
std::string down_to_spelling_row() {
    std::string keys;
    for (const OptionSwitch& option : kOptionSwitches) {
        Settings s;
        option.set(s, false);
        if (!s.current_spelling) return keys;
        keys += " Down";
    }
    ADD_FAILURE() << "no row of the options list switches the spelling";
    return keys;
}

// Item 63, "Man ißt das Frühstück schon um 6 Uhr.": the spelling's row converts every
// text at once, the verb forms in the same run of the bar and the question redrawn after it.
TEST(CheckLists, TheSpellingRowRespellsThePopUpsAndTheQuestionAtOnce) {
    struct Case {
        bool current_before;
        const char* third_person;  // the verb forms' "3rd. sg." after the Space
        const char* sentence;      // the active sentence redrawn after the bar
    };
    const Case cases[] = {
        {true, "ißt", "Man ißt das Frühstück schon um 6 Uhr."},
        {false, "isst", "Man isst das Frühstück schon um 6 Uhr."},
    };
    for (const Case& c : cases) {
        Settings before = kPresentOnly;
        before.current_spelling = c.current_before;
        MenuRun run(63, "F8" + down_to_spelling_row() + " Space F4 Esc", before);
        run.ask();
        EXPECT_EQ(run.p.settings.current_spelling, !c.current_before);
        EXPECT_EQ(run.p.content.spelling, chosen_spelling(run.p.settings));
        const Page& verb_forms = run.waits[run.waits.size() - 2];
        EXPECT_EQ(highlight_of(verb_forms), "28-49");
        const size_t cells = cp437(c.third_person).size();
        EXPECT_EQ(text_of(verb_forms, 6, 32, 8), c.third_person + std::string(8 - cells, ' '));
        EXPECT_NE(row_of(run.screen(), 10).find(c.sentence), std::string::npos)
            << row_of(run.screen(), 10);
    }
}

TEST(CheckLists, SettingsChangedInAListAreSavedByTheExitConfirmation) {
    // Show Clock unticked, the next speed, the Present unticked.
    ProgramRun run("x F8 Space Down Down Down Space Esc F5 Space Esc Esc r y", kAllTenses);
    run.run();
    ASSERT_TRUE(run.exited);
    Settings saved = kAllTenses;
    saved.clock = false;
    saved.praise_speed = 2 * kFastestPraiseSpeed;
    saved.tenses[Tense::present] = false;
    EXPECT_EQ(read_file(run.dir / "passdef"), settings_text(saved));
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
    EXPECT_EQ(run.p.settings, changed(kPresentOnly, [](Settings& s) {
                  s.clock = false;
                  s.blanks[BlankKind::verb] = false;
              }));
}

TEST(MenuBar, DrawPopupBoxFramesTheBoxOnTheActivePage) {
    ScriptedBackend backend({});
    Console con;
    con.backend = &backend;
    // The pages cleared in a colour that no role paints, so the box's cells stand out.
    const Cell cleared{' ', 7, 1};
    set_color(con, cleared.fg, cleared.bg);
    clear_screen(con);
    copy_page(con, 0, 1);
    set_pages(con, 1, 0);
    draw_popup_box(con, 62, 10, 18);
    EXPECT_EQ(con.visible_page, 0) << "drawing shows nothing by itself";
    EXPECT_EQ(con.active_page, 1);
    EXPECT_EQ(text_at(con, 1, 2, 63, 18), cp437("┌────────────────┐"));
    EXPECT_EQ(text_at(con, 1, 6, 63, 18), cp437("│                │"));
    EXPECT_EQ(text_at(con, 1, 11, 63, 18), cp437("└────────────────┘"));
    EXPECT_EQ(cell_at(con, 1, 6, 70), cell_in(ColorRole::box));
    EXPECT_EQ(cell_at(con, 1, 12, 63), cleared) << "nothing below the box";
    EXPECT_EQ(cell_at(con, 1, 6, 62), cleared) << "nothing left of it";
    EXPECT_EQ(cell_at(con, 0, 2, 63), cleared) << "the page beneath untouched";
}

}  // namespace
