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

}  // namespace
