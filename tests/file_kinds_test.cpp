// Every file the program reads, met with each kind of thing that can stand at its name: a
// regular file is read, and anything else is named for what it is, never waited on (a pipe
// with no writer would hang the test) and never read (a device would give bytes for ever).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "base/cp437.h"
#include "command_line.h"
#include "files/settings.h"
#include "manual/manual.h"
#include "test_support.h"

namespace {

const std::string kExampleItems = SATZ_DATA_DIR "/examples/kueche.txt";

// A socket's name in the file system at `at` (it stays when the socket is closed).
void make_socket(const std::filesystem::path& at) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(at.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, at.c_str());
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

// What stands at the file's name, and the message that names it ("%" for the name as the
// entry point gives it; "" when the file is read).
struct Kind {
    const char* name;
    void (*make)(const std::filesystem::path& at, const std::string& good_text);
    const char* message;
};

const Kind kKinds[] = {
    {"RegularFile", [](const auto& at, const auto& good) { write_file(at, good); }, ""},
    {"Missing", [](const auto&, const auto&) {}, "File not found: %"},
    {"Folder", [](const auto& at, const auto&) { std::filesystem::create_directory(at); },
     "% is a folder, not a file"},
    {"LinkToAFolder",
     [](const auto& at, const auto&) {
         std::filesystem::create_directory(at.string() + ".d");
         std::filesystem::create_symlink(at.string() + ".d", at);
     },
     "% is a folder, not a file"},
    {"Fifo", [](const auto& at, const auto&) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); },
     "% is not a regular file"},
    {"Socket", [](const auto& at, const auto&) { make_socket(at); }, "% is not a regular file"},
    {"DevNull",
     [](const auto& at, const auto&) { std::filesystem::create_symlink("/dev/null", at); },
     "% is not a regular file"},
    {"DevZero",
     [](const auto& at, const auto&) { std::filesystem::create_symlink("/dev/zero", at); },
     "% is not a regular file"},
    {"LinkToNowhere",
     [](const auto& at, const auto&) {
         std::filesystem::create_symlink(at.string() + ".gone", at);
     },
     "File not found: %"},
};

// A place the program reads a file from: the name it reads there, a text it reads
// without a fault, how its message names the file, and the fault message it gives ("").
struct EntryPoint {
    const char* name;
    const char* file;
    std::string good_text;
    bool names_whole_path;  // false: by the file's own name, as the manual viewer does
    std::string (*fault)(const std::filesystem::path& file);
};

std::string items_fault(const std::filesystem::path& file) {
    auto items = std::make_unique<ContentTables>();
    std::string err;
    TextOut out = text_into(err);
    const int status = load_items_file(file.string(), *items, out);
    EXPECT_EQ(status, err.empty() ? kExitOk : kExitFileError);
    return err.empty() ? "" : err.substr(0, err.size() - 1);  // one line
}

std::string check_fault(const std::filesystem::path& file) {
    std::string out_text, err;
    TextOut out = text_into(out_text), err_out = text_into(err);
    const int status = perform({Action::check, {}, file.string()}, out, err_out);
    EXPECT_EQ(status, err.empty() ? kExitOk : kExitFileError);
    EXPECT_EQ(out_text.empty(), !err.empty()) << "results only for a file that passes";
    return err.empty() ? "" : err.substr(0, err.size() - 1);
}

std::string settings_fault(const std::filesystem::path& file) {
    Settings settings;
    try {
        load_settings(settings, file);
    } catch (const FatalError& error) {
        return error.what();
    }
    return "";
}

// The viewer shows the fault as its first line, or the manual's first line.
std::string manual_fault(const std::filesystem::path& file) {
    const ManualView view = read_manual(file);
    std::string first = utf8(manual_line(view, 1));
    while (!first.empty() && first.back() == ' ') first.pop_back();
    return first == "Manual, line 1" ? "" : first;
}

const EntryPoint kEntryPoints[] = {
    {"Items", "lesson3.txt", read_file(kExampleItems), true, items_fault},
    {"Check", "lesson3.txt", read_file(kExampleItems), true, check_fault},
    {"Passdef", "passdef", "1100000\r\n11111010\r\n 1 \r\n", true, settings_fault},
    {"Manual", "passmanu.doc", "Manual, line 1\nline 2\n", false, manual_fault},
};

struct KindAtEntry {
    Kind kind;
    EntryPoint entry;
};

class FileKindTest : public ::testing::TestWithParam<KindAtEntry> {};

TEST_P(FileKindTest, ARegularFileIsReadAndAnythingElseIsNamedForWhatItIs) {
    const Kind& kind = GetParam().kind;
    const EntryPoint& entry = GetParam().entry;
    TempDir dir;
    const std::filesystem::path file = dir / entry.file;
    kind.make(file, entry.good_text);
    std::string expected = kind.message;
    if (const size_t at = expected.find('%'); at != std::string::npos)
        expected.replace(at, 1, entry.names_whole_path ? file.string() : entry.file);
    EXPECT_EQ(entry.fault(file), expected);
}

std::vector<KindAtEntry> every_kind_at_every_entry() {
    std::vector<KindAtEntry> cases;
    for (const EntryPoint& entry : kEntryPoints)
        for (const Kind& kind : kKinds) cases.push_back({kind, entry});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryEntry, FileKindTest, ::testing::ValuesIn(every_kind_at_every_entry()),
                         [](const auto& info) {
                             return std::string(info.param.entry.name) + "_" + info.param.kind.name;
                         });

}  // namespace
