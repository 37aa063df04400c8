// The Debian package that `make package` makes (its path in SATZ_PACKAGE; `make
// package-check` runs these tests): its control fields, its files, lintian's verdict, and
// the program unpacked from it into a scratch root, run from there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "captured_run.h"
#include "man_page_text.h"

using namespace e2e;

namespace {

std::string file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a shell command printed on standard output, and its exit status; with no time
// limit, since lintian on a loaded machine can take longer than run_captured waits.
struct Shell {
    int status = -1;
    std::string out;
};
Shell shell(const std::string& command) {
    Shell result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string package_path() {
    const char* path = std::getenv("SATZ_PACKAGE");
    return path != nullptr ? path : "";
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// A control field's value from `dpkg-deb -f`, without the line end.
std::string control_field(const std::string& field) {
    std::string value = shell("dpkg-deb -f " + quoted(package_path()) + " " + field).out;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

// A temporary folder, removed at the end.
struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "satz-deb-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

class PackageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(package_path().empty())
            << "SATZ_PACKAGE names no package: run make package-check";
        ASSERT_TRUE(std::filesystem::is_regular_file(package_path())) << package_path();
    }
};

TEST_F(PackageTest, IsNamedAndDescribedAsDebianExpects) {
    std::string arch = shell("dpkg --print-architecture").out;
    while (!arch.empty() && arch.back() == '\n') arch.pop_back();
    EXPECT_EQ(std::filesystem::path(package_path()).filename().string(),
              std::string("satzwandlerei_") + SATZ_VERSION + "_" + arch + ".deb");
    const struct {
        const char* field;
        std::string value;
    } fields[] = {
        {"Package", "satzwandlerei"}, {"Version", SATZ_VERSION}, {"Architecture", arch},
        {"Section", "education"},     {"Priority", "optional"},
    };
    for (const auto& f : fields) EXPECT_EQ(control_field(f.field), f.value) << f.field;
    EXPECT_NE(control_field("Maintainer").find('@'), std::string::npos);
    EXPECT_NE(control_field("Description").find("\n "), std::string::npos)
        << "a summary line and an extended description";
}

// The dependencies come from the program's shared libraries: the package of each one it
// needs is named, and nothing else stands in for them.
TEST_F(PackageTest, DependsOnThePackagesOfTheProgramsSharedLibraries) {
    const std::string depends = control_field("Depends");
    Folder root;
    ASSERT_EQ(shell("dpkg-deb -x " + quoted(package_path()) + " " + quoted(root.path)).status, 0);
    const std::string program = (root.path / "usr/bin/satzwandlerei").string();
    std::istringstream needed(
        shell("objdump -p " + quoted(program) + " | awk '$1 == \"NEEDED\" { print $2 }'").out);
    std::string library;
    int libraries = 0;
    while (needed >> library) {
        ++libraries;
        // The package that installed the library on this machine, e.g. libc6 for libc.so.6.
        std::string owner =
            shell("dpkg -S \"*/$(gcc -print-multiarch)/" + library + "\" | head -n 1").out;
        owner = owner.substr(0, owner.find(':'));
        EXPECT_FALSE(owner.empty()) << library;
        EXPECT_NE(depends.find(owner + " ("), std::string::npos)
            << library << " is in " << owner << ", not among: " << depends;
    }
    EXPECT_GE(libraries, 3) << "the program is linked with the shared libraries";
    EXPECT_NE(depends.find("libncursesw6"), std::string::npos) << depends;
}

// Every file in its place, with the modes Debian expects, and nothing else.
TEST_F(PackageTest, HoldsTheProgramManualPageDataAndDocumentsUnderUsr) {
    const Shell listing = shell("dpkg-deb -c " + quoted(package_path()));
    ASSERT_EQ(listing.status, 0);
    std::set<std::string> files;  // "mode owner path" of each regular file
    std::istringstream lines(listing.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string mode, owner, size, date, time, path;
        fields >> mode >> owner >> size >> date >> time >> path;
        EXPECT_EQ(owner, "root/root") << line;
        EXPECT_EQ(path.rfind("./usr/", 0) == 0 || path == "./", true) << line;
        if (mode[0] == 'd') {
            EXPECT_EQ(mode, "drwxr-xr-x") << line;
        } else {
            files.insert(mode + " " + path);
        }
    }
    const std::set<std::string> expected = {
        "-rwxr-xr-x ./usr/bin/satzwandlerei",
        "-rw-r--r-- ./usr/share/man/man6/satzwandlerei.6.gz",
        "-rw-r--r-- ./usr/share/satzwandlerei/passdef",
        "-rw-r--r-- ./usr/share/satzwandlerei/passmanu.doc",
        "-rw-r--r-- ./usr/share/satzwandlerei/examples/kueche.txt",
        "-rw-r--r-- ./usr/share/doc/satzwandlerei/copyright",
        "-rw-r--r-- ./usr/share/doc/satzwandlerei/changelog.gz",
    };
    EXPECT_EQ(files, expected);
}

// lintian, as Debian checks every package, finds no error. Its warnings are printed; those
// kept are listed, with the reason, in the README.
TEST_F(PackageTest, LintianFindsNoError) {
    if (shell("command -v lintian").status != 0)
        GTEST_FAIL() << "lintian is not installed (tools/ensure-deps.sh test installs it)";
    const Shell lintian = shell("lintian --fail-on error " + quoted(package_path()) + " 2>&1");
    std::cout << lintian.out;
    EXPECT_EQ(lintian.status, 0) << lintian.out;
    EXPECT_EQ(lintian.out.find("\nE: "), std::string::npos) << lintian.out;
    EXPECT_NE(lintian.out.rfind("E: ", 0), 0u) << lintian.out;
}

// The package unpacked into a scratch root, as dpkg would install it, and the program run
// from there: its version, a new learner's folder, and the teacher's example checked.
TEST_F(PackageTest, ProgramUnpackedFromThePackageRuns) {
    Folder root, own;
    ASSERT_FALSE(root.path.empty());
    ASSERT_EQ(shell("dpkg -x " + quoted(package_path()) + " " + quoted(root.path)).status, 0);
    const std::string program = (root.path / "usr/bin/satzwandlerei").string();
    const std::filesystem::path shared = root.path / "usr/share/satzwandlerei";

    Captured version = run_captured(program, {"--version"}, own.path);
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, std::string("satzwandlerei ") + SATZ_VERSION + "\n");

    Captured init = run_captured(program, {"--init"}, own.path);
    ASSERT_EQ(init.status, 0) << init.err;
    for (const char* name : {"passdef", "passmanu.doc"}) {
        EXPECT_EQ(file_bytes(own.path / name), file_bytes(shared / name)) << name;
        EXPECT_EQ(file_bytes(shared / name),
                  file_bytes(std::filesystem::path(SATZ_DATA_DIR) / name))
            << name;
    }

    Captured check =
        run_captured(program, {"--check", (shared / "examples/kueche.txt").string()}, own.path);
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.err, "");
    EXPECT_NE(check.out.find("20 items pass every check"), std::string::npos) << check.out;

    // The manual page is the one the build made, naming the folder the package installs the
    // shipped files to, compressed.
    const std::string man_page = install_check::man_page_naming("/usr/share/satzwandlerei");
    ASSERT_NE(man_page, "") << SATZ_MAN_PAGE " does not name " SATZ_MAN_SHARED_DIR;
    EXPECT_NE(man_page.find(".I /usr/share/satzwandlerei/\n"), std::string::npos) << man_page;
    EXPECT_EQ(
        shell("gzip -dc " + quoted((root.path / "usr/share/man/man6/satzwandlerei.6.gz").string()))
            .out,
        man_page);
}

}  // namespace
