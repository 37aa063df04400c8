#include "command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "base/cp437.h"
#include "base/errors.h"
#include "base/write_all.h"
#include "checks/content_rules.h"
#include "checks/item_forms.h"
#include "content/content_text.h"
#include "files/file_start.h"
#include "files/settings.h"

// The data files of data/, built in by the build.
extern const char kShippedPassdef[];
extern const char kShippedManual[];
// A commented file of items for a teacher to start from (data/template.txt).
extern const char kItemsTemplate[];

namespace {

constexpr const char* kProgram = "satzwandlerei";
// A file of 999 items is about 300 KB: no file of items comes near this bound.
constexpr size_t kItemsFileLimit = size_t{1} << 20;
// Faults of a file of items shown at most: a slip repeated throughout says enough by then.
constexpr size_t kMaxFaultsShown = 50;

constexpr const char* kUsage =
    "Usage: satzwandlerei [--items FILE]\n"
    "       satzwandlerei --check FILE | --template | --init | --help | --version\n"
    "\n"
    "A full-screen drill for learners of German: turn sentences between the active\n"
    "and the passive voice in seven tenses, typing the missing letters. It needs a\n"
    "terminal of at least 80 x 25 cells and is driven by the keyboard alone.\n"
    "\n"
    "It runs in the current folder, which holds its settings file passdef and its\n"
    "manual passmanu.doc. Set up a folder of your own once with --init, then start\n"
    "the drill there with no options.\n"
    "\n"
    "Options:\n"
    "  --items FILE  drill the 20 to 999 items of a teacher's FILE in place of the\n"
    "                built-in ones; each fault in FILE is named, and nothing starts\n"
    "  --check FILE  check FILE as --items does and print every item in all nine\n"
    "                forms the drill can show, without starting the drill\n"
    "  --template    print a file of items to copy: one worked item, one to fill in\n"
    "  --init        write the shipped passdef and passmanu.doc into the current\n"
    "                folder, keeping any file of that name already there, and end\n"
    "  -h, --help    show this help and end\n"
    "  --version     show the version and end\n"
    "\n"
    "The keys are explained in the program (F1 Help, and Read Manual there, which\n"
    "shows passmanu.doc) and in the manual page: man 6 satzwandlerei\n";

struct ShippedFile {
    const char* name;
    const char* text;
    const char* what;  // what the file is, for the learner
};

constexpr ShippedFile kShippedFiles[] = {
    {"passdef", kShippedPassdef, "the settings"},
    {"passmanu.doc", kShippedManual, "the manual"},
};

enum class Written { written, kept, failed };

// Creates `file` holding `text`, unless anything of that name is there already (also a
// link to nowhere): a learner's settings are never overwritten. A file cut short by a
// failed write is removed again.
Written write_new_file(const std::filesystem::path& file, std::string_view text, int& error) {
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) return Written::kept;
        error = errno;
        return Written::failed;
    }
    if ((error = write_all(fd, text)) != 0) {
        close(fd);
        unlink(file.c_str());
        return Written::failed;
    }
    if (close(fd) != 0) {
        error = errno;
        unlink(file.c_str());
        return Written::failed;
    }
    return Written::written;
}

// Why the drill could not use the settings file in `folder`, as its fatal error names it
// when started there ("Not a settings file: passdef"), or nothing when it can.
std::optional<FatalError> settings_trouble(const std::filesystem::path& folder) {
    Settings settings;
    try {
        load_settings(settings, folder / "passdef");
    } catch (const FatalError& error) {
        if (error.fault) return FatalError(*error.fault, "passdef");
        return FatalError(error.what());
    }
    return std::nullopt;
}

// A result that could not be written (a full disk, a closed pipe) is a file error.
int finish_output(const TextOut& out, TextOut& err) {
    if (!out.failed) return kExitOk;
    err << std::string(kProgram) + ": cannot write the output\n";
    return kExitFileError;
}

}  // namespace

TextOut descriptor_out(int fd) {
    return {[fd](std::string_view text) { return write_all(fd, text) == 0; }, false};
}

CommandLine parse_command_line(int argc, const char* const argv[]) {
    bool help = false, version = false, init = false, print_template = false, options_ended = false;
    std::string check_file, items_file;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!options_ended && arg == "--") {
            options_ended = true;
        } else if (!options_ended && (arg == "--help" || arg == "-h")) {
            help = true;
        } else if (!options_ended && arg == "--version") {
            version = true;
        } else if (!options_ended && arg == "--init") {
            init = true;
        } else if (!options_ended && arg == "--template") {
            print_template = true;
        } else if (!options_ended && (arg == "--items" || arg == "--check")) {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty())
                return {Action::usage, "option '" + std::string(arg) + "' needs a FILE", {}};
            (arg == "--items" ? items_file : check_file) = argv[++i];
        } else if (!options_ended && arg.size() > 1 && arg.front() == '-') {
            return {Action::usage, "unknown option '" + std::string(arg) + "'", {}};
        } else {
            return {Action::usage, "unexpected argument '" + std::string(arg) + "'", {}};
        }
    }
    if (help) return {Action::help, {}, {}};
    if (version) return {Action::version, {}, {}};
    if (init) return {Action::init, {}, {}};
    if (print_template) return {Action::print_template, {}, {}};
    if (!check_file.empty()) return {Action::check, {}, check_file};
    return {Action::run, {}, items_file};
}

int load_items_file(const std::string& file, ContentTables& items, TextOut& err) {
    const FileStart start = read_file_start(file, kItemsFileLimit);
    if (start.error != 0) {
        err << fault_message(read_fault(start.error), shown_text(file)) + "\n";
        return kExitFileError;
    }
    if (start.cut) {
        err << shown_text(file) + ": the file is larger than 1 MB, far more than 999 items take\n";
        return kExitFileError;
    }
    const std::vector<ContentFault> faults = check_items(start.bytes);
    // A slip repeated through a whole file is told by its first faults and their count.
    const size_t shown = std::min(faults.size(), kMaxFaultsShown);
    for (size_t k = 0; k < shown; ++k) {
        const ContentFault& f = faults[k];
        std::string line = shown_text(file);
        if (f.line > 0) line += ":" + std::to_string(f.line);
        if (f.item > 0) line += ": item " + std::to_string(f.item);
        err << line + ": " + f.message + "\n";
    }
    if (faults.size() > shown)
        err << shown_text(file) + ": " + std::to_string(faults.size() - shown) +
                   " more faults not shown\n";
    if (!faults.empty()) return kExitFileError;
    items = parse_items_text(start.bytes);
    return kExitOk;
}

int perform(const CommandLine& command, TextOut& out, TextOut& err,
            const std::filesystem::path& folder) {
    switch (command.action) {
        case Action::help:
            out << kUsage;
            break;
        case Action::version:
            out << std::string(kProgram) + " " + SATZ_VERSION + "\n";
            break;
        case Action::init:
            return init_folder(folder, out, err);
        case Action::print_template:
            out << kItemsTemplate;
            break;
        case Action::check: {
            auto items = std::make_unique<ContentTables>();
            if (const int status = load_items_file(command.items_file, *items, err); status != 0)
                return status;
            out << shown_text(command.items_file) + ": " + std::to_string(items->item_count) +
                       " items pass every check in the " +
                       std::string(spelling_info(items->spelling).name) +
                       ". Each in all nine forms, active above passive:\n\n";
            for (int item = 1; item <= items->item_count; ++item) out << item_forms(*items, item);
            break;
        }
        case Action::usage:
            err << std::string(kProgram) + ": " + command.error + "\nTry '" + kProgram +
                       " --help' for more information.\n";
            return kExitUsage;
        case Action::run:
            break;
    }
    return finish_output(out, err);
}

int init_folder(const std::filesystem::path& folder, TextOut& out, TextOut& err) {
    for (const ShippedFile& shipped : kShippedFiles) {
        int error = 0;
        switch (write_new_file(folder / shipped.name, shipped.text, error)) {
            case Written::written:
                out << std::string("Wrote ") + shipped.name + ", " + shipped.what + ".\n";
                break;
            case Written::kept:
                out << std::string("Kept ") + shipped.name +
                           ": a file of that name is already here.\n";
                break;
            case Written::failed:
                err << std::string(kProgram) + ": cannot write " + shipped.name + ": " +
                           std::strerror(error) + "\n";
                return kExitFileError;
        }
    }
    // A kept passdef that the drill would refuse leaves the folder not set up.
    if (const std::optional<FatalError> trouble = settings_trouble(folder)) {
        // What --init did went out first, so it stands first also where both streams meet.
        err << std::string(kProgram) + ": the passdef kept here cannot be used (" +
                   trouble->what() + ").\n";
        if (const std::string hint = fatal_error_hint(*trouble, folder); !hint.empty())
            err << hint + "\n";
        return kExitFileError;
    }
    out << std::string("Start the drill here with: ") + kProgram + "\n";
    return finish_output(out, err);
}

std::string fatal_error_hint(const FatalError& error, const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    for (const ShippedFile& shipped : kShippedFiles) {
        const std::string name = shipped.name;
        const auto is = [&](FileFault fault) { return error.fault == fault && error.file == name; };
        const fs::path file = folder / name;
        std::error_code ec;
        const fs::file_status here = fs::symlink_status(file, ec);
        const fs::file_status target = fs::status(file, ec);
        const std::string init = std::string("'") + kProgram + " --init'";
        if (is(FileFault::not_found) && !fs::exists(here))
            return "Run " + init + " to put the shipped passdef and passmanu.doc here.";
        if (is(FileFault::not_found) && fs::is_symlink(here) && !fs::exists(target))
            return "The link " + name + " leads nowhere: remove it, then run " + init + ".";
        if ((is(FileFault::folder) || is(FileFault::not_regular)) && fs::exists(target) &&
            !fs::is_regular_file(target))
            return "Move " + name + " away, then run " + init + " for a fresh one.";
        if (is(FileFault::not_settings) || is(FileFault::cut_short))
            return "Mend " + name + " or move it away, then run " + init + " for a fresh one.";
        // Not after a save refused by a write-protected file: --init would keep that file.
        if (is(FileFault::permission_denied) && fs::exists(target) &&
            ::faccessat(AT_FDCWD, file.c_str(), R_OK, AT_EACCESS) != 0)
            return "Let this user read " + name + ", or move it away and run " + init + ".";
    }
    return {};
}
