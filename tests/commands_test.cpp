/*
 * Checks how a key string turns into a command for the drill and for the manual viewer. Readable
 * key names go through parse_keys first, so the tests feed decode_key the same strings that a
 * scripted session would deliver. A command carries its kind, a menu item, a letter in code page
 * 437 and the key it came from, and the tables pin these down key by key. The key map passed to
 * decode_key decides what F1 and F10 mean.
 */
#include "ui/commands.h"

#include <gtest/gtest.h>

#include "base/cp437.h"
#include "console/keys.h"
#include "console/scripted_backend.h"

namespace {

TEST(Commands, EachKeyIsDecodedOnceKeepingTheKeyItCameFrom) {
    struct Case {
        const char* key;  // a key of the test scripts
        CommandKind kind;
        // Rows that open no menu expect MenuItem::help. It is compared for them as well, so
        // decode_key must leave that value in place when the item has no meaning.
        MenuItem menu_item;  // open_menu: the item it opens
        const char* letter;  // UTF-8, "" for none
    };
    const Case cases[] = {
        {"F1", CommandKind::open_menu, MenuItem::help, ""},
        {"F2", CommandKind::open_menu, MenuItem::dictionary, ""},
        {"F4", CommandKind::open_menu, MenuItem::verb_forms, ""},
        {"F5", CommandKind::open_menu, MenuItem::verb_tenses, ""},
        {"F8", CommandKind::open_menu, MenuItem::options, ""},
        {"F10", CommandKind::show_answer, MenuItem::help, ""},
        {"Up", CommandKind::previous, MenuItem::help, ""},
        {"Down", CommandKind::next, MenuItem::help, ""},
        {"Left", CommandKind::highlight_left, MenuItem::help, ""},
        {"Right", CommandKind::highlight_right, MenuItem::help, ""},
        {"Esc", CommandKind::leave, MenuItem::help, ""},
        {"Alt+A", CommandKind::letter, MenuItem::help, "ä"},
        {"Alt+O", CommandKind::letter, MenuItem::help, "ö"},
        {"Alt+U", CommandKind::letter, MenuItem::help, "ü"},
        {"Alt+S", CommandKind::letter, MenuItem::help, "ß"},
        {"a", CommandKind::letter, MenuItem::help, "a"},
        {"ü", CommandKind::letter, MenuItem::help, "ü"},
        {"Enter", CommandKind::confirm, MenuItem::help,
         "\r"},  // judged in the answer, closes the menu bar
        {"Space", CommandKind::toggle, MenuItem::help, " "},
        {"Backspace", CommandKind::letter, MenuItem::help, "\b"},
        {"F3", CommandKind::none, MenuItem::help, ""},
        {"F6", CommandKind::reopen_menu, MenuItem::help, ""},
        {"F9", CommandKind::none, MenuItem::help, ""},
        {"Home", CommandKind::to_start, MenuItem::help, ""},
        {"End", CommandKind::to_end, MenuItem::help, ""},
        {"PgUp", CommandKind::page_back, MenuItem::help, ""},
        {"PgDn", CommandKind::page_on, MenuItem::help, ""},
    };
    for (const Case& c : cases) {
        // Each name gives one step, of which only the key is used. at(0) throws if the script
        // parser yields nothing, where [0] would read past the end.
        std::string key = parse_keys(c.key).at(0).key;
        Command command = decode_key(key);
        EXPECT_EQ(command.kind, c.kind) << c.key;
        EXPECT_EQ(command.menu_item, c.menu_item) << c.key;
        // Control characters stay as they are; cp437() would make them "?".
        std::string letter =
            static_cast<unsigned char>(c.letter[0]) < 0x80 ? c.letter : cp437(c.letter);
        // The letter is a single char, and zero stands for none. An empty expectation is therefore
        // turned into a string of one zero byte: F1 expects "\0", Enter expects "\r" unchanged,
        // and "ä", two bytes in UTF-8, expects its one byte in code page 437.
        EXPECT_EQ(std::string(1, command.letter), letter.empty() ? std::string(1, 0) : letter)
            << c.key;
        EXPECT_EQ(command.key, key) << c.key;
        EXPECT_EQ(command.extended, is_extended(key)) << c.key;
    }
    // The empty string is what polling returns when no key waits, so it must decode to no command.
    EXPECT_EQ(decode_key("").kind, CommandKind::none);
}

// The manual viewer reads F1 as its help and F10 as its credits; every other key means
// there what it means on the drill.
TEST(Commands, TheViewerGivesF1AndF10TheirOwnMeaning) {
    struct Case {
        const char* key;
        CommandKind drill;
        CommandKind viewer;
    };
    // The first two rows differ between the maps; the other four guard against the viewer changing
    // more than those keys.
    const Case cases[] = {
        {"F1", CommandKind::open_menu, CommandKind::viewer_help},
        {"F10", CommandKind::show_answer, CommandKind::credits},
        {"F2", CommandKind::open_menu, CommandKind::open_menu},
        {"PgDn", CommandKind::page_on, CommandKind::page_on},
        {"Esc", CommandKind::leave, CommandKind::leave},
        {"a", CommandKind::letter, CommandKind::letter},
    };
    for (const Case& c : cases) {
        const std::string key = parse_keys(c.key).at(0).key;
        EXPECT_EQ(decode_key(key, KeyMap::drill).kind, c.drill) << c.key;
        EXPECT_EQ(decode_key(key, KeyMap::viewer).kind, c.viewer) << c.key;
        // The original key has to survive in the viewer too, also where the kind was replaced.
        EXPECT_EQ(decode_key(key, KeyMap::viewer).key, key) << c.key;
    }
}

}  // namespace
