// The rooms of src/: each folder uses only the folders below it, so a change in a low room
// never needs a high one, and the ground depends on nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// From the top down; a room may include its own headers and those of the rooms after it.
// grammar/, content/ and console/ do not use one another.
struct Room {
    const char* name;
    std::vector<std::string> may_use;
};

const std::vector<Room> kRooms = {
    {"session",
     {"menus", "screens", "manual", "ui", "record", "files", "grammar", "content", "console",
      "base"}},
    {"menus",
     {"screens", "manual", "ui", "record", "files", "grammar", "content", "console", "base"}},
    {"screens", {"manual", "ui", "record", "files", "grammar", "content", "console", "base"}},
    {"manual", {"ui", "record", "files", "grammar", "content", "console", "base"}},
    {"ui", {"record", "files", "grammar", "content", "console", "base"}},
    {"record", {"files", "content", "base"}},
    {"files", {"content", "base"}},
    {"grammar", {"content", "base"}},
    {"content", {"base"}},
    {"console", {"base"}},
    {"base", {}},
    // The content checker stands above content/ and grammar/, beside the command line.
    {"checks", {"grammar", "content", "base"}},
};

// The rooms a file includes headers of, in the form "room/file.h".
std::vector<std::string> included_rooms(const std::filesystem::path& file) {
    static const std::regex include(R"re(^\s*#\s*include\s+"([a-z_]+)/)re");
    std::vector<std::string> rooms;
    std::ifstream in(file);
    std::smatch match;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, match, include)) rooms.push_back(match[1]);
    return rooms;
}

TEST(Rooms, EachRoomIncludesOnlyItselfAndTheRoomsBelowIt) {
    const std::filesystem::path src = SATZ_SOURCE_DIR;
    int files = 0;
    for (const Room& room : kRooms) {
        ASSERT_TRUE(std::filesystem::is_directory(src / room.name)) << room.name;
        for (const auto& entry : std::filesystem::directory_iterator(src / room.name)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            ++files;
            for (const std::string& used : included_rooms(entry.path())) {
                const bool allowed =
                    used == room.name ||
                    std::find(room.may_use.begin(), room.may_use.end(), used) != room.may_use.end();
                EXPECT_TRUE(allowed) << entry.path().filename() << " in " << room.name
                                     << "/ includes a header of " << used << "/";
            }
        }
    }
    EXPECT_GT(files, 0);
}

// Every folder under src/ is a room of the list, so a new folder is given its place.
TEST(Rooms, EveryFolderIsARoom) {
    for (const auto& entry : std::filesystem::directory_iterator(SATZ_SOURCE_DIR)) {
        if (!entry.is_directory()) continue;
        const std::string name = entry.path().filename().string();
        const bool listed = std::any_of(kRooms.begin(), kRooms.end(),
                                        [&](const Room& r) { return name == r.name; });
        EXPECT_TRUE(listed) << name << "/ is in no place of the rooms' order";
    }
}

}  // namespace
