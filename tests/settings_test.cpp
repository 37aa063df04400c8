#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/file.h>

#include <cerrno>
#include <functional>
#include <regex>
#include <set>

#include "base/errors.h"
#include "files/safe_replace.h"
#include "files/settings.h"
#include "settings_lines.h"
#include "test_support.h"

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
        Settings saved;
        saved.tenses[Tense::imperfect] = saved.tenses[Tense::present_perfect] = false;
        saved.beep = saved.speed_mark = false;
        saved.direction = Direction::rodizav_to_active;
        saved.blanks[BlankKind::verb] = false;
        saved.praise_speed = speed;
        save_settings(saved, dir / "passdef");
        Settings loaded;
        load_settings(loaded, dir / "passdef");
        EXPECT_EQ(loaded, saved) << speed;
        EXPECT_EQ(loaded.praise_speed, speed);
    }
}

// The file's exact text, which every settings file a learner keeps relies on: one switch
// per tense and per option in the order of the lists, the speed in number form, CR LF
// after each line. It is written so and read back as the same settings.
TEST(Settings, FileHasThreeCrLfLinesInNumberForm) {
    Settings some;
    some.tenses = only_tenses({Tense::present, Tense::imperfect});
    some.blanks = only_blanks({BlankKind::verb});
    some.praise_speed = 0.0625f;
    Settings all_on;
    all_on.praise_speed = 2;
    struct Case {
        Settings settings;
        const char* text;
    };
    Settings traditional = some;
    traditional.current_spelling = false;
    for (const Case& c : {Case{some, "1100000\r\n111110101\r\n .0625 \r\n"},
                          Case{traditional, "1100000\r\n111110100\r\n .0625 \r\n"},
                          Case{all_on, "1111111\r\n111111111\r\n 2 \r\n"}}) {
        TempDir dir;
        save_settings(c.settings, dir / "passdef");
        EXPECT_EQ(read_file(dir / "passdef"), c.text);
        EXPECT_EQ(load_from(dir, c.text), c.settings) << c.text;
    }
}

// The spelling is the ninth switch of the option line: a file of the eight switches that
// came before it reads it as off, and switches past it are kept as they are.
TEST(Settings, TheSpellingIsTheNinthOption) {
    Settings eight = with_every_option(Settings{}, true);
    eight.current_spelling = false;
    Settings nine = with_every_option(Settings{}, true);
    Settings ten = nine;
    ten.option_rest = "0";
    struct Case {
        const char* file;
        Settings expected;
        const char* saved;  // what a save writes back
    };
    const Case cases[] = {
        {"1111111\r\n11111111\r\n1\r\n", eight, "1111111\r\n111111110\r\n 1 \r\n"},
        {"1111111\r\n111111111\r\n1\r\n", nine, "1111111\r\n111111111\r\n 1 \r\n"},
        {"1111111\r\n1111111110\r\n1\r\n", ten, "1111111\r\n1111111110\r\n 1 \r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const Settings loaded = load_from(dir, c.file);
        EXPECT_EQ(loaded, c.expected) << c.file;
        save_settings(loaded, dir / "passdef");
        EXPECT_EQ(read_file(dir / "passdef"), c.saved);
    }
}

// Replaces every "0" of a line of switches by `digit`.
std::string zeros_as(std::string line, char digit) {
    for (char& c : line)
        if (c == '0') c = digit;
    return line;
}

TEST(Settings, ReadsWhatTheProgramOrAnEditorWrites) {
    // The Present and the Imperfect; every option but the subject and object blanks.
    Settings some;
    some.tenses = only_tenses({Tense::present, Tense::imperfect});
    some.blanks = only_blanks({BlankKind::verb});
    const std::string tenses = tense_line(some), options = option_line(some);
    // `some`'s switches and the speed as `speed` spells it, each line ended by `end`.
    auto file = [&](const std::string& speed, const std::string& end = "\n") {
        return tenses + end + options + end + speed + end;
    };
    auto at = [&](float speed) {
        Settings s = some;
        s.praise_speed = speed;
        return s;
    };
    Settings every_tense = some;
    every_tense.tenses = TenseSet{};
    Settings modals = some;
    modals.tenses = only_tenses({Tense::modal});
    Settings tense_kept = every_tense;
    tense_kept.tense_rest = "1";
    Settings lines_kept = some;
    lines_kept.tense_rest = lines_kept.option_rest = "11";
    Settings digits_kept = some;
    digits_kept.option_rest = "29";
    Settings future_objects = with_every_option(Settings{}, false);
    future_objects.tenses = only_tenses({Tense::future});
    future_objects.blanks[BlankKind::object] = true;
    future_objects.praise_speed = 16;
    Settings short_lines = with_every_option(Settings{}, false);
    short_lines.tenses = only_tenses({Tense::imperfect});
    short_lines.clock = short_lines.labels = true;
    Settings clock_only = with_every_option(Settings{}, false);
    clock_only.clock = true;
    Settings no_option = with_every_option(Settings{}, false);
    no_option.tenses = some.tenses;

    struct Case {
        const char* name;
        std::string file;
        Settings expected;
    };
    const Case cases[] = {
        {"crlf", file(" .0625 ", "\r\n"), at(0.0625f)},
        {"lf only", file("4"), at(4)},
        {"no final line end", tenses + "\n" + options + "\n 8 ", at(8)},
        {"leading blanks",
         "  " + tense_line(future_objects) + "\n " + option_line(future_objects) + "\n  16\n",
         future_objects},
        {"blanks around an item", tenses + " \r\n" + options + "  \r\n 1 \r\n", at(1)},
        {"longer lines kept",
         tense_line(lines_kept) + "\r\n" + option_line(lines_kept) + "\r\n1\r\n", lines_kept},
        {"blank lines after the third", file("2") + "\n  \r\n\n", at(2)},
        {"byte-order mark", "\xEF\xBB\xBF" + file(" 4 ", "\r\n"), at(4)},
        {"no tense on", std::string(kTenseCount, '0') + "\n" + options + "\n1\n", every_tense},
        {"only the modals", tense_line(modals) + "\r\n" + options + "\r\n1\r\n", modals},
        // The character after the last tense is no tense: "0" before it is no tense on.
        {"character past the tenses on",
         std::string(kTenseCount, '0') + "1\r\n" + options + "\r\n1\r\n", tense_kept},
        {"short lines padded", "01\n101\n1\n", short_lines},
        {"short line without 1", "00\n1\n1\n", clock_only},
        {"empty tense line", "\n" + options + "\n1\n", every_tense},
        // The check lists write only "0" and "1": any other digit is off.
        {"blank switches of 2", tenses + "\n" + zeros_as(options, '2') + "\n1\n", at(1)},
        {"every option of 9", tenses + "\n" + std::string(kOptionCount, '9') + "\n1\n", no_option},
        {"digits past the last option kept", tenses + "\n" + options + "29\n1\n", digits_kept},
        {"speed off the list", file("3.1"), at(4)},
        {"speed halfway goes to the faster", file("3"), at(2)},
        {"speed with a sign", file("+4"), at(4)},
        {"speed with a point after it", file("4."), at(4)},
        {"speed with an exponent", file("1.6E1"), at(16)},
        {"speed far too big", file("99999"), at(256)},
        {"speed 1e38", file("1e38"), at(256)},
        {"speed 1e39, past a float", file("1e39"), at(256)},
        {"speed past a double", file("1e400"), at(256)},
        {"speed tiny", file(".001"), at(0.0625f)},
        {"speed below a double", file("1e-400"), at(0.0625f)},
        {"speed zero", file("0"), at(1)},
        {"speed negative", file("-4"), at(1)},
        {"speed hugely negative", file("-1e39"), at(1)},
    };
    TempDir dir;
    for (const Case& c : cases) EXPECT_EQ(load_from(dir, c.file), c.expected) << c.name;
}

// The message of the FatalError that loading `file` ends with, or "" when it loads.
std::string load_error(const std::filesystem::path& file) {
    Settings s;
    try {
        load_settings(s, file);
    } catch (const FatalError& e) {
        return e.what();
    }
    return "";
}

TEST(Settings, MissingShortOrFalseFileIsAFatalErrorNamingTheFile) {
    struct Case {
        const char* name;
        void (*make)(const TempDir& dir);  // puts something (or nothing) at passdef
        const char* message;               // "%" for the file's name
    };
    const Case cases[] = {
        {"missing", [](const TempDir&) {}, "File not found: %"},
        {"a folder", [](const TempDir& dir) { std::filesystem::create_directory(dir / "passdef"); },
         "% is a folder, not a file"},
        {"a pipe", [](const TempDir& dir) { mkfifo((dir / "passdef").c_str(), 0644); },
         "% is not a regular file"},
        {"a link to nowhere",
         [](const TempDir& dir) { std::filesystem::create_symlink(dir / "gone", dir / "passdef"); },
         "File not found: %"},
        {"empty", [](const TempDir& dir) { write_file(dir / "passdef", ""); },
         "Input past end of file: %"},
        {"a byte-order mark alone",
         [](const TempDir& dir) { write_file(dir / "passdef", "\xEF\xBB\xBF"); },
         "Input past end of file: %"},
        {"two lines",
         [](const TempDir& dir) { write_file(dir / "passdef", "1100000\r\n11111010\r\n"); },
         "Input past end of file: %"},
        {"cut in the second line",
         [](const TempDir& dir) { write_file(dir / "passdef", "1100000\r\n1111"); },
         "Input past end of file: %"},
        {"blank third line",
         [](const TempDir& dir) { write_file(dir / "passdef", "1100000\r\n11111010\r\n   \r\n"); },
         "Input past end of file: %"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        c.make(dir);
        std::string expected = c.message;
        expected.replace(expected.find('%'), 1, (dir / "passdef").string());
        EXPECT_EQ(load_error(dir / "passdef"), expected) << c.name;
    }
}

// Anything but three lines in the settings' shape is refused as it is, short or long,
// text or bytes; a file read up to its bound says so without reading the rest.
TEST(Settings, AFileNotInTheSettingsShapeIsRefused) {
    const std::string settings = "1100000\r\n11111010\r\n 1 \r\n";
    struct Case {
        const char* name;
        std::string file;
    };
    const Case cases[] = {
        {"a shell profile", "# ~/.profile\nexport PATH=$HOME/bin:$PATH\numask 022\n"},
        {"notes of three lines", "milk\neggs\nbread\n"},
        {"bytes", std::string("\x7f"
                              "ELF\x02\x01\x01\0\0\0",
                              10)},
        {"a NUL in the tense line", std::string("1100\0"
                                                "000\n11111010\n1\n",
                                                17)},
        {"a tense of 2", "1120000\n11111010\n1\n"},
        {"letters for tenses", "abcdefg\n11111010\n1\n"},
        {"a letter among the options", "1100000\n1111101x\n1\n"},
        {"a comma after an item", "1100000,x\n11111010\n1\n"},
        {"blanks inside an item", "1100 000\n11111010\n1\n"},
        {"text after the third line", settings + "# my settings\n"},
        {"a fourth item", "1100000\n11111010\n1\n2\n"},
        {"lines ended by CR alone", "1100000\r11111010\r1\r"},
        {"a speed that is a word", "1100000\n11111010\nfast\n"},
        {"a speed of nan", "1100000\n11111010\nnan\n"},
        {"a speed of inf", "1100000\n11111010\ninf\n"},
        {"a hexadecimal speed", "1100000\n11111010\n0x10\n"},
        {"a speed with a unit", "1100000\n11111010\n4 s\n"},
        {"a speed with a bare exponent", "1100000\n11111010\n4e\n"},
        {"a point alone", "1100000\n11111010\n.\n"},
        {"two speeds", "1100000\n11111010\n1 2\n"},
        {"a first line past the bound", std::string(1 << 20, '1') + "\n11111010\n1\n"},
        {"blank lines past the bound", settings + std::string(5000, '\n')},
    };
    TempDir dir;
    for (const Case& c : cases) {
        write_file(dir / "passdef", c.file);
        EXPECT_EQ(load_error(dir / "passdef"), "Not a settings file: " + (dir / "passdef").string())
            << c.name;
    }
}

TEST(Settings, AHugeFileIsRefusedFromItsStart) {
    // A sparse file: its gigabyte is never read, so the test takes no time and no memory.
    TempDir dir;
    write_file(dir / "passdef", "1100000\r\n11111010\r\n 1 \r\n");
    ASSERT_EQ(truncate((dir / "passdef").c_str(), off_t{1} << 30), 0);
    EXPECT_EQ(load_error(dir / "passdef"), "Not a settings file: " + (dir / "passdef").string());
}

TEST(Settings, AFileThisUserMayNotReadIsPermissionDenied) {
    TempDir dir;
    write_file(dir / "passdef", "1100000\r\n11111010\r\n 1 \r\n");
    ASSERT_EQ(chmod((dir / "passdef").c_str(), 0200), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown((dir / "passdef").c_str(), kOrdinaryUser, kOrdinaryUser), 0);
    }
    const std::string message = as_ordinary_user([&] { return load_error(dir / "passdef"); });
    EXPECT_EQ(message, "Permission denied: " + (dir / "passdef").string());
}

// The old file of the save tests, longer than the new one, so a new file cut short or
// not cut at all shows.
constexpr const char* kOldText = "1100000\r\n11111010\r\n .0625 \r\n";
const Settings kNewSettings = [] {
    Settings s;
    s.praise_speed = 2;
    return s;
}();
const std::string kNewText = settings_text(kNewSettings);

struct SaveOutcome {
    int status = -1;      // 0 saved, 1 FatalError
    std::string message;  // the FatalError's text
};

// Runs `save` as an ordinary user (see as_ordinary_user in test_support.h).
SaveOutcome save_as_ordinary_user(const std::function<void()>& save) {
    const std::string text = as_ordinary_user([&] {
        try {
            save();
        } catch (const FatalError& e) {
            return "1" + std::string(e.what());
        }
        return std::string("0");
    });
    if (text.empty()) return {};
    return {text[0] - '0', text.substr(1)};
}

// Hands the folder and its files to the user the save runs as.
void give_to_ordinary_user(const TempDir& dir) {
    if (geteuid() != 0) return;
    EXPECT_EQ(lchown(dir.path.c_str(), kOrdinaryUser, kOrdinaryUser), 0);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(lchown(entry.path().c_str(), kOrdinaryUser, kOrdinaryUser), 0);
}

std::set<std::string> regular_files(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file() && !entry.is_symlink())
            names.insert(entry.path().filename().string());
    return names;
}

struct stat stat_of(const std::filesystem::path& file) {
    struct stat st {};
    EXPECT_EQ(stat(file.c_str(), &st), 0) << file;
    return st;
}

// Failing system calls for the save, put in through replace_calls; the real calls
// come back when the test ends.
struct FileFaults {
    static inline ReplaceCalls real{};
    static inline bool struck = false;           // the one-off fault has happened
    static inline std::filesystem::path victim;  // where a planted link leads
    static inline std::vector<std::string> events;

    ReplaceCalls saved = replace_calls;
    FileFaults() {
        real = replace_calls;
        struck = false;
        events.clear();
    }
    ~FileFaults() { replace_calls = saved; }

    // The first write stores only half its bytes, as on a disk that has just filled.
    static void cut_first_write() {
        replace_calls.write = [](int fd, const void* data, size_t size) {
            if (struck) return real.write(fd, data, size);
            struck = true;
            return real.write(fd, data, size / 2);
        };
    }
    static void disk_full() {
        replace_calls.write = [](int, const void*, size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        };
    }
    static void sync_fails() {
        replace_calls.fsync = [](int) {
            errno = EIO;
            return -1;
        };
    }
    static void truncate_fails() {
        replace_calls.ftruncate = [](int, off_t) {
            errno = EIO;
            return -1;
        };
    }
    static void rename_fails() {
        replace_calls.renameat = [](int, const char*, const char*) {
            errno = EIO;
            return -1;
        };
    }
    // The folder has no room for one more file (its file system is out of inodes).
    static void no_room_for_a_new_file() {
        replace_calls.openat = [](int dir, const char* path, int flags, mode_t mode) {
            if (flags & O_CREAT) {
                errno = ENOSPC;
                return -1;
            }
            return real.openat(dir, path, flags, mode);
        };
    }
    // Another program plants a link to `victim` at the name the new file was to have, in
    // the moment between choosing the name and creating the file.
    static void plant_link() {
        replace_calls.openat = [](int dir, const char* path, int flags, mode_t mode) {
            if ((flags & O_CREAT) && !struck) {
                struck = true;
                EXPECT_EQ(symlinkat(victim.c_str(), dir, path), 0) << path;
            }
            return real.openat(dir, path, flags, mode);
        };
    }
    // Records the syncs and the rename in order.
    static void record() {
        replace_calls.fsync = [](int fd) {
            struct stat st {};
            fstat(fd, &st);
            events.push_back(S_ISDIR(st.st_mode) ? "sync folder" : "sync file");
            return real.fsync(fd);
        };
        replace_calls.renameat = [](int dir, const char* from, const char* to) {
            events.push_back("rename");
            return real.renameat(dir, from, to);
        };
    }
};

// Every save case, run as an ordinary user so that no permission is waved through: a file
// the user may not write is reported and left alone; any failure leaves the old bytes and
// no other file; a folder that takes no new file gets the file rewritten in place.
TEST(Settings, SaveAsAnOrdinaryUserReplacesTheFileOrLeavesItWhole) {
    struct Case {
        const char* name;
        mode_t folder_mode;
        mode_t file_mode;
        void (*fault)();    // puts in a failing system call, or nullptr
        const char* error;  // the FatalError's first words; nullptr: the save succeeds
    };
    const Case cases[] = {
        {"read-only file", 0755, 0444, nullptr, "Permission denied"},
        {"owner may not write, the others may", 0755, 0466, nullptr, "Permission denied"},
        {"read-only file in a folder that takes no new file", 0555, 0444, nullptr,
         "Permission denied"},
        {"normal save", 0755, 0640, nullptr, nullptr},
        {"folder that takes no new file", 0555, 0640, nullptr, nullptr},
        {"folder with no room for a new file", 0755, 0640, FileFaults::no_room_for_a_new_file,
         nullptr},
        {"link planted at the new file's name", 0755, 0644, FileFaults::plant_link, nullptr},
        {"disk full", 0755, 0644, FileFaults::disk_full, "Disk full"},
        {"sync fails", 0755, 0644, FileFaults::sync_fails, "Path/File access error"},
        {"rename fails", 0755, 0644, FileFaults::rename_fails, "Path/File access error"},
        {"write cut short in place", 0555, 0644, FileFaults::cut_first_write, "Disk full"},
        {"disk full in place", 0555, 0644, FileFaults::disk_full, "Disk full"},
        {"truncate fails in place", 0555, 0644, FileFaults::truncate_fails,
         "Path/File access error"},
        {"sync fails in place", 0555, 0644, FileFaults::sync_fails, "Path/File access error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::filesystem::path passdef = dir / "passdef";
        write_file(passdef, kOldText);
        write_file(dir / "victim", "victim\n");
        ASSERT_EQ(chmod(passdef.c_str(), c.file_mode), 0);
        give_to_ordinary_user(dir);
        ASSERT_EQ(chmod(dir.path.c_str(), c.folder_mode), 0);
        struct stat before = stat_of(passdef);
        std::set<std::string> files_before = regular_files(dir.path);

        FileFaults faults;
        FileFaults::victim = dir / "victim";
        if (c.fault) c.fault();
        SaveOutcome outcome = save_as_ordinary_user([&] { save_settings(kNewSettings, passdef); });

        if (c.error) {
            EXPECT_EQ(outcome.status, 1);
            EXPECT_EQ(outcome.message, std::string(c.error) + ": " + passdef.string());
            EXPECT_EQ(read_file(passdef), kOldText);
        } else {
            EXPECT_EQ(outcome.status, 0) << outcome.message;
            EXPECT_EQ(read_file(passdef), kNewText);
        }
        struct stat after = stat_of(passdef);
        EXPECT_EQ(after.st_mode & 07777, c.file_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        if (c.folder_mode == 0555) {
            EXPECT_EQ(after.st_ino, before.st_ino) << "rewritten in place";
        }
        EXPECT_EQ(regular_files(dir.path), files_before) << "a file left behind";
        EXPECT_EQ(read_file(dir / "victim"), "victim\n");
    }
}

TEST(Settings, NewFileIsSyncedRenamedAndThenTheFolderSynced) {
    TempDir dir;
    write_file(dir / "passdef", kOldText);
    FileFaults faults;
    FileFaults::record();
    save_settings(kNewSettings, dir / "passdef");
    EXPECT_EQ(FileFaults::events, (std::vector<std::string>{"sync file", "rename", "sync folder"}));
    EXPECT_EQ(read_file(dir / "passdef"), kNewText);
}

// A save never hands a file to another user: root saving a file of someone else leaves a
// file of root's with the old mode, which that user cannot then turn into one root reads.
TEST(Settings, SaveNeverGivesTheNewFileToAnotherUser) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can save a file of another user";
    TempDir dir;
    write_file(dir / "passdef", kOldText);
    ASSERT_EQ(chown((dir / "passdef").c_str(), kOrdinaryUser, kOrdinaryUser), 0);
    ASSERT_EQ(chmod((dir / "passdef").c_str(), 0666), 0);  // writable for root as one of "others"
    save_settings(kNewSettings, dir / "passdef");
    EXPECT_EQ(read_file(dir / "passdef"), kNewText);
    struct stat after = stat_of(dir / "passdef");
    EXPECT_EQ(after.st_uid, geteuid());
    EXPECT_EQ(after.st_mode & 07777, 0666u);
}

// Every step of a save works in the folder opened at its start: a folder swapped for a link
// to another one in the middle of the save does not send the file there.
TEST(Settings, AFolderSwappedDuringTheSaveDoesNotRedirectIt) {
    static TempDir* where = nullptr;
    TempDir dir;
    where = &dir;
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_directory(dir / "elsewhere");
    write_file(dir / "sub" / "passdef", kOldText);
    write_file(dir / "elsewhere" / "passdef", kOldText);
    FileFaults faults;
    replace_calls.write = [](int fd, const void* data, size_t size) {
        if (!FileFaults::struck) {
            FileFaults::struck = true;
            std::filesystem::rename(*where / "sub", *where / "sub.moved");
            std::filesystem::create_directory_symlink(*where / "elsewhere", *where / "sub");
        }
        return FileFaults::real.write(fd, data, size);
    };
    save_settings(kNewSettings, dir / "sub" / "passdef");
    EXPECT_TRUE(FileFaults::struck);
    EXPECT_EQ(read_file(dir / "elsewhere" / "passdef"), kOldText);
    EXPECT_EQ(read_file(dir / "sub.moved" / "passdef"), kNewText);
    EXPECT_EQ(regular_files(dir / "elsewhere"), std::set<std::string>{"passdef"});
}

// A file put at the name while the save runs is kept: the save compares the file there with
// the one it judged right before its rename, and gives up with the new file removed.
TEST(Settings, AFilePutInPlaceDuringTheSaveIsKept) {
    static TempDir* where = nullptr;
    TempDir dir;
    where = &dir;
    write_file(dir / "passdef", kOldText);
    FileFaults faults;
    replace_calls.fsync = [](int fd) {
        if (!FileFaults::struck) {
            FileFaults::struck = true;
            write_file(*where / "letter", "Liebe Anna,\n");
            std::filesystem::rename(*where / "letter", *where / "passdef");
        }
        return FileFaults::real.fsync(fd);
    };
    try {
        save_settings(kNewSettings, dir / "passdef");
        ADD_FAILURE() << "the save went on over another file";
    } catch (const FatalError& e) {
        EXPECT_EQ(std::string(e.what()), "Path/File access error: " + (dir / "passdef").string());
    }
    EXPECT_EQ(read_file(dir / "passdef"), "Liebe Anna,\n");
    EXPECT_EQ(regular_files(dir.path), std::set<std::string>{"passdef"});
}

// A link to nowhere or a folder at passdef is no settings file: it is reported, left as it
// is, and no file is made at the link's end.
TEST(Settings, SaveOverAFolderOrALinkToNowhereIsNamedAndLeftAlone) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_symlink(dir / "gone", dir / "link");
    const std::pair<const char*, std::string> cases[] = {
        {"folder", fault_message(FileFault::folder, dir / "folder")},
        {"link", fault_message(FileFault::not_found, dir / "link")},
    };
    for (const auto& [name, message] : cases) {
        try {
            save_settings(kNewSettings, dir / name);
            ADD_FAILURE() << name << ": no error";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
    EXPECT_EQ(std::filesystem::read_symlink(dir / "link"), dir / "gone");
    EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
    EXPECT_EQ(regular_files(dir.path), std::set<std::string>{});
}

TEST(Settings, SaveFollowsALinkAndKeepsTheFilesMode) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    write_file(dir / "real" / "settings", kOldText);
    ASSERT_EQ(chmod((dir / "real" / "settings").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "real" / "settings", dir / "passdef");
    save_settings(kNewSettings, dir / "passdef");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "passdef"));
    EXPECT_EQ(read_file(dir / "real" / "settings"), kNewText);
    EXPECT_EQ(stat_of(dir / "real" / "settings").st_mode & 07777, 0600u);
    EXPECT_EQ(regular_files(dir.path), std::set<std::string>{});
}

// A passdef that came to hold something else while the program ran (here a link to a
// text file) is never written: the save is refused and the file keeps every byte.
TEST(Settings, SaveNeverWritesAFileThatHoldsSomethingElse) {
    const char* const profile = "# ~/.profile\nexport PATH=$HOME/bin:$PATH\n";
    TempDir dir;
    std::filesystem::create_directory(dir / "home");
    write_file(dir / "home" / "profile", profile);
    std::filesystem::create_symlink(dir / "home" / "profile", dir / "passdef");
    try {
        save_settings(kNewSettings, dir / "passdef");
        ADD_FAILURE() << "no error";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.what(), "Not a settings file: " + (dir / "passdef").string());
    }
    EXPECT_EQ(read_file(dir / "home" / "profile"), profile);
    EXPECT_EQ(regular_files(dir / "home"), std::set<std::string>{"profile"});
}

// The new file's name: a dot, the file's name, ".saving." and six letters or digits.
TEST(Settings, TheNewFileHasANameNoPersonChooses) {
    static std::vector<std::string> created;
    created.clear();
    TempDir dir;
    write_file(dir / "passdef", kOldText);
    FileFaults faults;
    replace_calls.openat = [](int dir, const char* path, int flags, mode_t mode) {
        if (flags & O_CREAT) created.push_back(std::filesystem::path(path).filename());
        return FileFaults::real.openat(dir, path, flags, mode);
    };
    save_settings(kNewSettings, dir / "passdef");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_TRUE(std::regex_match(created[0], std::regex(R"(\.passdef\.saving\.[0-9a-z]{6})")))
        << created[0];
    EXPECT_EQ(read_file(dir / "passdef"), kNewText);
}

// What a killed save left is removed by the next one: regular files of this user with
// exactly a new file's name that no save holds. Anything else stays, whatever its name.
TEST(Settings, SaveRemovesTheLeftoversOfKilledSavesAndNothingElse) {
    TempDir dir;
    write_file(dir / "passdef", kOldText);
    write_file(dir / "victim", "victim\n");
    const std::vector<std::string> leftovers = {".passdef.saving.a1b2c3", ".passdef.saving.000000",
                                                ".passdef.saving.zzzzzz"};
    const std::vector<std::string> kept_files = {
        "passdef.backup",          "passdef.a1b2c3",           // a person's names
        ".passdef.saving.a1b2c",   ".passdef.saving.a1b2c3d",  // five or seven
        ".passdef.saving.A1B2C3",  ".passdef.saving.a1-2c3",   // other characters
        "x.passdef.saving.a1b2c3", ".other.saving.a1b2c3",     // another file's
        ".passdef.saving.locked",                              // a running save's
        ".passdef.saving.nobody",                              // another user's
    };
    for (const std::string& name : leftovers) write_file(dir / name, "1111");
    for (const std::string& name : kept_files) write_file(dir / name, "kept\n");
    std::filesystem::create_directory(dir / ".passdef.saving.folder");
    // A second name of a file someone keeps: the save never gives one.
    write_file(dir / "kept", "kept\n");
    std::filesystem::create_hard_link(dir / "kept", dir / ".passdef.saving.hard00");
    std::filesystem::create_symlink(dir / "victim", dir / ".passdef.saving.link00");
    const bool as_root = geteuid() == 0;
    if (as_root) {
        ASSERT_EQ(chown((dir / ".passdef.saving.nobody").c_str(), kOrdinaryUser, kOrdinaryUser), 0);
    } else {
        std::filesystem::remove(dir / ".passdef.saving.nobody");
    }
    // A save in another program holds its new file locked.
    int held = open((dir / ".passdef.saving.locked").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    save_settings(kNewSettings, dir / "passdef");
    close(held);

    EXPECT_EQ(read_file(dir / "passdef"), kNewText);
    for (const std::string& name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const std::string& name : kept_files) {
        if (name == ".passdef.saving.nobody" && !as_root) continue;
        EXPECT_EQ(read_file(dir / name), "kept\n") << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / ".passdef.saving.folder"));
    EXPECT_EQ(read_file(dir / ".passdef.saving.hard00"), "kept\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / ".passdef.saving.link00"));
    EXPECT_EQ(read_file(dir / "victim"), "victim\n");
}

// Another program's save may take this save's new file for a leftover before it is locked;
// the save then starts again and leaves no file behind.
TEST(Settings, ANewFileTakenAwayBeforeTheRenameIsMadeAgain) {
    TempDir dir;
    write_file(dir / "passdef", kOldText);
    FileFaults faults;
    replace_calls.openat = [](int dir, const char* path, int flags, mode_t mode) {
        int fd = FileFaults::real.openat(dir, path, flags, mode);
        if ((flags & O_CREAT) && fd >= 0 && !FileFaults::struck) {
            FileFaults::struck = true;
            unlinkat(dir, path, 0);
        }
        return fd;
    };
    save_settings(kNewSettings, dir / "passdef");
    EXPECT_TRUE(FileFaults::struck);
    EXPECT_EQ(read_file(dir / "passdef"), kNewText);
    EXPECT_EQ(regular_files(dir.path), std::set<std::string>{"passdef"});
}

// A file gone while the program ran is made anew, with the usual mode.
TEST(Settings, SaveWhereTheFileIsGoneMakesIt) {
    TempDir dir;
    mode_t mask = umask(022);
    save_settings(kNewSettings, dir / "passdef");
    umask(mask);
    EXPECT_EQ(read_file(dir / "passdef"), kNewText);
    EXPECT_EQ(stat_of(dir / "passdef").st_mode & 07777, 0644u);
    EXPECT_EQ(regular_files(dir.path), std::set<std::string>{"passdef"});
}

}  // namespace
