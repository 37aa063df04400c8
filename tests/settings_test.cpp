#include <gtest/gtest.h>
#include <unistd.h>

#include "console/errors.h"
#include "test_support.h"
#include "ui/settings.h"

namespace {

Settings load_from(const TempDir& dir, const std::string& text) {
    write_file(dir / "passdef", text);
    Settings s;
    load_settings(s, dir / "passdef");
    return s;
}

TEST(Settings, EveryPraiseSpeedSurvivesARoundTrip) {
    TempDir dir;
    for (float speed = 0.0625f; speed <= 256; speed *= 2) {
        Settings saved{"1010101", "10101010", speed};
        save_settings(saved, dir / "passdef");
        Settings loaded;
        load_settings(loaded, dir / "passdef");
        EXPECT_EQ(loaded.praise_speed, speed);
        EXPECT_EQ(loaded.tense_flags, saved.tense_flags);
        EXPECT_EQ(loaded.option_flags, saved.option_flags);
    }
}

TEST(Settings, FileHasThreeCrLfLinesInNumberForm) {
    TempDir dir;
    save_settings({"1100000", "11111010", 0.0625f}, dir / "passdef");
    EXPECT_EQ(read_file(dir / "passdef"), "1100000\r\n11111010\r\n .0625 \r\n");
    save_settings({"1111111", "11111111", 2}, dir / "passdef");
    EXPECT_EQ(read_file(dir / "passdef"), "1111111\r\n11111111\r\n 2 \r\n");
}

TEST(Settings, ReadsWhatTheProgramOrAnEditorWrites) {
    struct Case {
        const char* name;
        const char* file;
        const char* tenses;
        const char* options;
        float speed;
    };
    const Case cases[] = {
        {"crlf", "1100000\r\n11111010\r\n .0625 \r\n", "1100000", "11111010", 0.0625f},
        {"lf only", "1100000\n11111010\n4\n", "1100000", "11111010", 4},
        {"no final line end", "1100000\n11111010\n 8 ", "1100000", "11111010", 8},
        {"leading blanks", "  0010000\n 00000001\n  16\n", "0010000", "00000001", 16},
        {"trailing blanks kept", "1100000 \r\n11111010  \r\n 1 \r\n", "1100000 ", "11111010  ", 1},
        {"longer lines kept", "110000011\r\n1111101011\r\n1\r\n", "110000011", "1111101011", 1},
        {"comma ends an item", "1100000,x\n11111010\n1\n", "1100000", "11111010", 1},
        {"lines after the third", "1100000\n11111010\n2\nignored\n", "1100000", "11111010", 2},
        {"no tense on", "0000000\n11111010\n1\n", "1111111", "11111010", 1},
        {"junk tenses", "abcdefg\n11111010\n1\n", "1111111", "11111010", 1},
        {"short lines padded", "01\n101\n1\n", "0100000", "10100000", 1},
        {"short line without 1", "00\n1\n1\n", "1111111", "10000000", 1},
        {"empty tense line", "\n11111010\n1\n", "1111111", "11111010", 1},
        {"speed off the list", "1100000\n11111010\n3.1\n", "1100000", "11111010", 4},
        {"speed far too big", "1100000\n11111010\n99999\n", "1100000", "11111010", 256},
        {"speed tiny", "1100000\n11111010\n.001\n", "1100000", "11111010", 0.0625f},
        {"speed zero", "1100000\n11111010\n0\n", "1100000", "11111010", 1},
        {"speed negative", "1100000\n11111010\n-4\n", "1100000", "11111010", 1},
        {"speed not a number", "1100000\n11111010\nfast\n", "1100000", "11111010", 1},
        {"speed nan", "1100000\n11111010\nnan\n", "1100000", "11111010", 1},
    };
    TempDir dir;
    for (const Case& c : cases) {
        Settings s = load_from(dir, c.file);
        EXPECT_EQ(s.tense_flags, c.tenses) << c.name;
        EXPECT_EQ(s.option_flags, c.options) << c.name;
        EXPECT_EQ(s.praise_speed, c.speed) << c.name;
    }
}

TEST(Settings, MissingOrShortFileIsAFatalErrorNamingTheFile) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file at all
        const char* message;
    };
    const Case cases[] = {
        {"missing", nullptr, "File not found"},
        {"empty", "", "Input past end of file"},
        {"two lines", "1100000\r\n11111010\r\n", "Input past end of file"},
        {"blank third line", "1100000\r\n11111010\r\n   \r\n", "Input past end of file"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        if (c.file) write_file(dir / "passdef", c.file);
        Settings s;
        try {
            load_settings(s, dir / "passdef");
            ADD_FAILURE() << c.name << ": no error";
        } catch (const FatalError& e) {
            std::string what = e.what();
            EXPECT_EQ(what.rfind(c.message, 0), 0u) << c.name << ": " << what;
            EXPECT_NE(what.find("passdef"), std::string::npos) << c.name << ": " << what;
        }
    }
}

TEST(Settings, FailedSaveLeavesTheOldFileWhole) {
    TempDir dir;
    write_file(dir / "passdef", "old\r\n");
    std::filesystem::create_directory(dir / "passdef.new");  // the new file cannot be made
    EXPECT_THROW(save_settings({"1111111", "11111111", 1}, dir / "passdef"), FatalError);
    EXPECT_EQ(read_file(dir / "passdef"), "old\r\n");
}

TEST(Settings, SaveKeepsALinkAndTheFilesMode) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    write_file(dir / "real" / "settings", "old\r\n");
    std::filesystem::permissions(
        dir / "real" / "settings",
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::create_symlink(dir / "real" / "settings", dir / "passdef");
    save_settings({"1111111", "11111111", 2}, dir / "passdef");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "passdef"));
    EXPECT_EQ(read_file(dir / "real" / "settings"), "1111111\r\n11111111\r\n 2 \r\n");
    EXPECT_EQ(std::filesystem::status(dir / "real" / "settings").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(Settings, FolderThatTakesNoNewFileStillGetsTheFileRewritten) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    TempDir dir;
    write_file(dir / "passdef", "old\r\n");
    std::filesystem::permissions(
        dir.path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    save_settings({"1111111", "11111111", 1}, dir / "passdef");
    EXPECT_EQ(read_file(dir / "passdef"), "1111111\r\n11111111\r\n 1 \r\n");
}

TEST(Settings, SaveLeavesNoTemporaryFileBehind) {
    TempDir dir;
    save_settings({"1111111", "11111111", 1}, dir / "passdef");
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

}  // namespace
