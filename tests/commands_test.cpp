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
        int menu_item;
        const char* letter;  // UTF-8, "" for none
    };
    const Case cases[] = {
        {"F1", CommandKind::open_menu, 1, ""},
        {"F2", CommandKind::open_menu, 2, ""},
        {"F4", CommandKind::open_menu, 3, ""},
        {"F5", CommandKind::open_menu, 4, ""},
        {"F8", CommandKind::open_menu, 5, ""},
        {"F10", CommandKind::show_answer, 0, ""},
        {"Up", CommandKind::previous, 0, ""},
        {"Down", CommandKind::next, 0, ""},
        {"Left", CommandKind::highlight_left, 0, ""},
        {"Right", CommandKind::highlight_right, 0, ""},
        {"Esc", CommandKind::leave, 0, ""},
        {"Alt+A", CommandKind::letter, 0, "ä"},
        {"Alt+O", CommandKind::letter, 0, "ö"},
        {"Alt+U", CommandKind::letter, 0, "ü"},
        {"Alt+S", CommandKind::letter, 0, "ß"},
        {"a", CommandKind::letter, 0, "a"},
        {"ü", CommandKind::letter, 0, "ü"},
        {"Enter", CommandKind::confirm, 0, "\r"},  // judged in the answer, closes the menu bar
        {"Space", CommandKind::toggle, 0, " "},
        {"Backspace", CommandKind::letter, 0, "\b"},
        {"F3", CommandKind::none, 0, ""},
        {"F6", CommandKind::reopen_menu, 0, ""},
        {"F9", CommandKind::none, 0, ""},
        {"Home", CommandKind::to_start, 0, ""},
        {"End", CommandKind::to_end, 0, ""},
        {"PgUp", CommandKind::page_back, 0, ""},
        {"PgDn", CommandKind::page_on, 0, ""},
    };
    for (const Case& c : cases) {
        std::string key = parse_keys(c.key).at(0).key;
        Command command = decode_key(key);
        EXPECT_EQ(command.kind, c.kind) << c.key;
        EXPECT_EQ(command.menu_item, c.menu_item) << c.key;
        // Control characters stay as they are; cp437() would make them "?".
        std::string letter =
            static_cast<unsigned char>(c.letter[0]) < 0x80 ? c.letter : cp437(c.letter);
        EXPECT_EQ(std::string(1, command.letter), letter.empty() ? std::string(1, 0) : letter)
            << c.key;
        EXPECT_EQ(command.key, key) << c.key;
        EXPECT_EQ(command.extended, is_extended(key)) << c.key;
    }
    EXPECT_EQ(decode_key("").kind, CommandKind::none);
}

}  // namespace
