// `make run` and `make clean` from the project's Makefile, run in a folder of their own
// with a stand-in for the built program: the drill runs in a folder outside every build
// folder, and no make target removes or overwrites the settings a learner saved.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "captured_run.h"

using namespace e2e;

namespace {

class MakeTargetsTest : public ::testing::Test {
  protected:
    MakeTargetsTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "satz-make-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) dir = pattern;
        // The built program: it notes the folder it runs in and its arguments.
        put("build/satzwandlerei",
            "#!/bin/sh\necho \"$PWD $*\" >> \"" + (dir / "ran").string() + "\"\n");
        chmod((dir / "build/satzwandlerei").c_str(), 0755);
        put("data/passmanu.doc", "The manual\n");
    }
    ~MakeTargetsTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void put(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::string bytes(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // `make run` with the program taken as built.
    Captured make(const std::string& target) {
        std::vector<std::string> args = {"-f", SATZ_MAKEFILE, target};
        if (target == "run") args.insert(args.begin(), {"-o", "program"});
        return run_captured("make", args, dir);
    }
    std::filesystem::path dir;
};

TEST_F(MakeTargetsTest, RunStartsTheDrillInAFolderThatCleanKeeps) {
    Captured run = make("run");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string folder = (dir / "run").string();
    EXPECT_EQ(bytes("ran"), folder + " --init\n" + folder + " \n");
    EXPECT_EQ(bytes("run/passmanu.doc"), "The manual\n");

    put("run/passdef", "0100000\r\n00100010\r\n 4 \r\n");  // what the learner saved
    Captured clean = make("clean");
    ASSERT_EQ(clean.status, 0) << clean.out << clean.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "build"));
    EXPECT_EQ(bytes("run/passdef"), "0100000\r\n00100010\r\n 4 \r\n");
}

// Settings saved in build/run, where the drill ran before, move to run/ at the next
// `make run` or `make clean`, but never over settings that are there.
TEST_F(MakeTargetsTest, SettingsFromTheOldRunFolderMoveOverOnceAndNeverOverOthers) {
    for (const char* target : {"run", "clean"}) {
        SCOPED_TRACE(target);
        std::filesystem::remove_all(dir / "run");
        put("build/run/passdef", "0000001\r\n11111111\r\n 2 \r\n");
        Captured moved = make(target);
        ASSERT_EQ(moved.status, 0) << moved.out << moved.err;
        EXPECT_EQ(bytes("run/passdef"), "0000001\r\n11111111\r\n 2 \r\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "build/run/passdef"));

        put("build/satzwandlerei", "#!/bin/sh\n");
        chmod((dir / "build/satzwandlerei").c_str(), 0755);
        put("build/run/passdef", "1111111\r\n11111111\r\n 1 \r\n");
        Captured kept = make(target);
        ASSERT_EQ(kept.status, 0) << kept.out << kept.err;
        EXPECT_EQ(bytes("run/passdef"), "0000001\r\n11111111\r\n 2 \r\n");
    }
}

// `make run ITEMS=FILE` drills FILE, a path from the top of the source tree (or from /),
// handed over as one argument whatever the name holds: nothing in it runs.
TEST_F(MakeTargetsTest, RunWithItemsHandsTheFileOverAsOneArgument) {
    // The built program: it notes the folder it runs in and each argument in brackets.
    put("build/satzwandlerei",
        "#!/bin/sh\nline=\"$PWD\"\nfor a in \"$@\"; do line=\"$line [$a]\"; done\n"
        "printf '%s\\n' \"$line\" >> \"" +
            (dir / "ran").string() + "\"\n");
    const std::string folder = (dir / "run").string();
    struct Case {
        std::string items;     // what ITEMS is set to
        std::string argument;  // the file the program is given
    };
    const Case cases[] = {
        {"lessons/schule.txt", dir.string() + "/lessons/schule.txt"},
        {"/srv/kurs/lesson 3.txt", "/srv/kurs/lesson 3.txt"},
        {"my lessons/a b;touch hacked;.txt", dir.string() + "/my lessons/a b;touch hacked;.txt"},
        {"x$(touch hacked)`touch hacked`'\"$HOME.txt",
         dir.string() + "/x$(touch hacked)`touch hacked`'\"$HOME.txt"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        std::filesystem::remove(dir / "ran");
        Captured run = run_captured(
            "make", {"-o", "program", "-f", SATZ_MAKEFILE, "run", "ITEMS=" + c.items}, dir);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::string drill = c.argument.empty() ? "" : " [--items] [" + c.argument + "]";
        EXPECT_EQ(bytes("ran"), folder + " [--init]\n" + folder + drill + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "hacked"));
        EXPECT_FALSE(std::filesystem::exists(dir / "run" / "hacked"));
    }
}

}  // namespace
