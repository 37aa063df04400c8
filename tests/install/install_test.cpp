// `cmake --install` of this build into a fresh prefix: the files land where a user and man
// look for them, and the installed program sets up an empty folder and runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "captured_run.h"
#include "man_page_text.h"
#include "pty_terminal.h"

using namespace e2e;

namespace {

std::string file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A temporary folder, removed at the end.
struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "satz-inst-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

class InstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(prefix.path.empty());
        Captured install =
            run_captured(SATZ_CMAKE_COMMAND, {"--install", SATZ_BUILD_DIR, "--prefix", prefix.path},
                         prefix.path, {{"DESTDIR"}, false});
        ASSERT_TRUE(install.exited && install.status == 0) << install.out << install.err;
    }
    std::filesystem::path installed(const char* path) const { return prefix.path / path; }

    Folder prefix;
};

struct InstalledFile {
    const char* path;   // under the prefix
    std::string bytes;  // what it must hold
    bool executable;
    bool compressed;  // holds them once gzip has unpacked it
};

// The manual page is the build's, naming the shipped files' folder under this prefix.
TEST_F(InstallTest, PutsTheProgramManualPageAndDataFilesUnderThePrefix) {
    const std::string man_page =
        install_check::man_page_naming(installed("share/satzwandlerei").string());
    ASSERT_NE(man_page, "") << SATZ_MAN_PAGE " does not name " SATZ_MAN_SHARED_DIR;
    EXPECT_NE(man_page.find(".I " + install_check::roff_folder(prefix.path.string()) +
                            "share/satzwandlerei/\n"),
              std::string::npos)
        << man_page;
    const InstalledFile files[] = {
        {"bin/satzwandlerei", file_bytes(program_path()), true, false},
        {"share/man/man6/satzwandlerei.6.gz", man_page, false, true},
        {"share/satzwandlerei/passdef", file_bytes(SATZ_DATA_DIR "/passdef"), false, false},
        {"share/satzwandlerei/passmanu.doc", file_bytes(SATZ_DATA_DIR "/passmanu.doc"), false,
         false},
        {"share/satzwandlerei/examples/kueche.txt",
         file_bytes(SATZ_DATA_DIR "/examples/kueche.txt"), false, false},
        {"share/doc/satzwandlerei/copyright", file_bytes(SATZ_PACKAGING_DIR "/copyright"), false,
         false},
        {"share/doc/satzwandlerei/changelog.gz", file_bytes(SATZ_PACKAGING_DIR "/changelog"), false,
         true},
    };
    for (const InstalledFile& file : files) {
        SCOPED_TRACE(file.path);
        struct stat st {};
        ASSERT_EQ(stat(installed(file.path).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ((st.st_mode & 0111) == 0111, file.executable);
        EXPECT_TRUE(st.st_mode & S_IROTH) << "everyone may read it";
        if (file.compressed) {
            Captured unpacked = run_captured("gzip", {"-dc", installed(file.path).string()}, ".");
            EXPECT_EQ(unpacked.status, 0) << unpacked.err;
            EXPECT_TRUE(unpacked.out == file.bytes);
        } else {
            EXPECT_TRUE(file_bytes(installed(file.path)) == file.bytes);
        }
    }
}

// The example a teacher starts from passes every check, and --check shows its items.
TEST_F(InstallTest, ShippedExampleItemsPassTheCheck) {
    Captured check = run_captured(
        installed("bin/satzwandlerei").string(),
        {"--check", installed("share/satzwandlerei/examples/kueche.txt").string()}, prefix.path);
    ASSERT_TRUE(check.exited);
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.err, "");
    EXPECT_NE(check.out.find("20 items pass every check"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("# 20 bezahlen"), std::string::npos) << check.out;
}

// man finds the page by its name and section under the prefix's manual folder.
TEST_F(InstallTest, ManFindsThePageInSectionSix) {
    Captured found = run_captured("sh", {"-c", "command -v man"}, ".");
    if (found.status != 0)
        GTEST_SKIP() << "man is not installed (tools/ensure-deps.sh test installs man-db)";
    Captured man =
        run_captured("man", {"-M", installed("share/man").string(), "6", "satzwandlerei"}, ".",
                     {{"LC_ALL=C.UTF-8", "MANWIDTH=80", "MANPAGER=cat", "PAGER=cat"}, false});
    EXPECT_EQ(man.status, 0) << man.err;
    EXPECT_NE(man.out.find("SATZWANDLEREI(6)"), std::string::npos) << man.out;
}

// A newcomer's first minutes: --init in an empty folder of one's own, then the drill.
TEST_F(InstallTest, InstalledProgramSetsUpAnEmptyFolderAndStartsTheDrill) {
    Folder own;
    const std::string program = installed("bin/satzwandlerei").string();
    Captured init = run_captured(program, {"--init"}, own.path);
    ASSERT_EQ(init.status, 0) << init.err;
    for (const char* name : {"passdef", "passmanu.doc"})
        EXPECT_EQ(file_bytes(own.path / name), file_bytes(installed("share/satzwandlerei") / name))
            << name;

    Terminal term(program, own.path);
    EXPECT_TRUE(term.wait_for_text(9, 8, "SatzWandlerei")) << term.screen_text();
    EXPECT_TRUE(term.wait_for_text(21, 26, " Press any key to continue ")) << term.screen_text();
}

// SATZ_STATIC=ON is refused when the project is configured, with the archive that is
// missing named, and accepted where the archives are there (a curses whose static link
// needs a library this system lacks stands in for a system without the archives).
TEST(StaticLinkOption, IsRefusedAtConfigureTimeWhereAnArchiveIsMissing) {
    Folder fake_pkgconfig;
    std::ofstream(fake_pkgconfig.path / "ncursesw.pc")
        << "Name: ncursesw\nDescription: curses whose archive needs one more\nVersion: 6.4\n"
           "Libs: -lncursesw\nLibs.private: -lsatz_missing_archive -ltinfo\nCflags:\n";
    const struct {
        const char* what;
        std::string env;  // before the cmake command
        bool configures;
    } cases[] = {
        {"the archives are there", "", true},
        {"curses needs an archive that is missing",
         "PKG_CONFIG_PATH='" + fake_pkgconfig.path.string() + "' ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder build;
        // A configure step can take longer than run_captured waits on a loaded machine.
        const std::string command =
            c.env + "'" SATZ_CMAKE_COMMAND "' -S '" SATZ_SOURCE_DIR "' -B '" + build.path.string() +
            "' -DCMAKE_CXX_COMPILER='" SATZ_CXX_COMPILER
            "' -DSATZ_BUILD_TESTS=OFF -DSATZ_STATIC=ON 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        const int status = pclose(pipe);
        EXPECT_EQ(WIFEXITED(status) && WEXITSTATUS(status) == 0, c.configures) << out;
        // CMake wraps the message's lines: its parts are looked for one by one.
        if (!c.configures) {
            for (const char* part : {"SATZ_STATIC=ON", "libsatz_missing_archive.a"})
                EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
        }
    }
}

}  // namespace
