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
#include "record/record_read.h"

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
    "Usage: satzwandlerei [--items FILE] [--review]\n"
    "       satzwandlerei --check FILE | --history [PATH] | --template | --init\n"
    "       satzwandlerei --help | --version\n"
    "\n"
    "A full-screen drill for learners of German: turn sentences between the active\n"
    "and the passive voice in seven tenses, typing the missing letters (in a terminal\n"
    "of 80 x 25 cells at least). It runs in the current folder, with its settings\n"
    "passdef, its manual passmanu.doc and the learner's record passlog: set up a\n"
    "folder once with --init, then start the drill there with no options.\n"
    "\n"
    "Options:\n"
    "  --items FILE      drill a teacher's FILE of 20 to 999 items in place of the\n"
    "                    built-in ones; a fault in FILE is named, and nothing starts\n"
    "  --check FILE      check FILE as --items does and print every item in all\n"
    "                    nine forms the drill can show, without starting the drill\n"
    "  --review          ask first the items passlog says were missed last time, in\n"
    "                    the tense and direction they were missed in\n"
    "  --history [PATH]  sum up the sessions kept in passlog (or in PATH)\n"
    "  --template        print a file of items to copy: a worked item, one to fill in\n"
    "  --init            write passdef and passmanu.doc here, never over a file\n"
    "  -h, --help        show this help and end; --version shows the version\n"
    "\n"
    "The keys are explained by F1 Help in the program, which also shows the manual\n"
    "passmanu.doc, and in the manual page: man 6 satzwandlerei\n";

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
    bool history = false, review = false;
    std::string check_file, items_file, record_file;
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
        } else if (!options_ended && arg == "--review") {
            review = true;
        } else if (!options_ended && arg == "--history") {
            history = true;
            // Its PATH may be left out: the next argument is one unless it is an option.
            if (i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '\0')
                record_file = argv[++i];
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
    if (history) return {Action::history, {}, {}, record_file};
    return {Action::run, {}, items_file, {}, review};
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
        case Action::history: {
            const bool named = !command.record_file.empty();
            const std::filesystem::path file =
                named ? std::filesystem::path(command.record_file) : folder / kRecordFileName;
            return show_history(file, named ? command.record_file : std::string(kRecordFileName),
                                std::time(nullptr), out, err);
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

namespace {

// A CP437 text made `width` characters wide with blanks after it.
std::string padded(std::string text, size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// A CP437 text made `width` characters wide with blanks before it.
std::string right_aligned(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// A CP437 name no wider than `width`: a longer one keeps its start and its end (the
// extension that says what it is) around a "~".
std::string cut_in_middle(const std::string& name, size_t width) {
    if (name.size() <= width) return name;
    const size_t tail = (width - 1) / 2;
    return name.substr(0, width - 1 - tail) + "~" + name.substr(name.size() - tail);
}

// The words of a text, split at its blanks.
std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    while (!text.empty()) {
        const size_t end = text.find(' ');
        if (end != 0) words.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return words;
}

// `pieces`, each kept whole, joined by blanks into lines of at most `width` characters,
// each ended by LF.
std::string wrapped(const std::vector<std::string>& pieces, size_t width) {
    std::string text, line;
    for (const std::string& piece : pieces) {
        if (!line.empty() && line.size() + 1 + piece.size() > width) {
            text += line + "\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += piece;
    }
    return line.empty() ? text : text + line + "\n";
}

std::string wrapped(std::string_view text, size_t width) {
    return wrapped(words_of(text), width);
}

// The width of a terminal's line, which the printed text keeps to.
constexpr size_t kLineWidth = 80;

// The widths of the table of sessions: date, items, tenses, attempted, and the four grades.
constexpr size_t kDateWidth = 16, kItemsWidth = 14, kAttemptedWidth = 9;
constexpr size_t kGradeWidths[] = {6, 4, 7, 0};

// One row of the table of sessions, made in CP437 and given out in UTF-8 without blanks
// at its end, ended by LF.
std::string session_row(const std::string& date, const std::string& items,
                        const std::string& tenses, const std::string& attempted,
                        const std::array<std::string, 4>& grades) {
    std::string row = padded(date, kDateWidth) + "  " + padded(items, kItemsWidth) + "  " +
                      padded(tenses, kTenseCount) + "  " +
                      right_aligned(attempted, kAttemptedWidth) + " ";
    for (size_t g = 0; g < grades.size(); ++g) row += " " + padded(grades[g], kGradeWidths[g]);
    return utf8(row.substr(0, row.find_last_not_of(' ') + 1)) + "\n";
}

// The tenses switched on, each as its number in the tense list, "-" for one off: "12-4--7".
std::string tense_marks(const TenseSet& tenses) {
    std::string marks;
    for (Tense t : kTenses) marks += tenses[t] ? static_cast<char>('0' + tense_number(t)) : '-';
    return marks;
}

std::string sessions_table(const std::vector<SessionEntry>& sessions) {
    std::string text;
    if (sessions.size() == static_cast<size_t>(kSessionsSummed))
        text = "The last " + std::to_string(kSessionsSummed) + " sessions, the newest last:\n";
    else if (sessions.size() == 1)
        text = "The one session so far:\n";
    else
        text = "The " + std::to_string(sessions.size()) + " sessions so far, the newest last:\n";
    text +=
        session_row("date", "items", "tenses", "attempted", {"number", "keys", "correct", "final"});
    for (const SessionEntry& s : sessions) {
        // The start as the drill wrote it, in its own time zone: "2026-12-15 09:30".
        const std::string date = s.started.substr(0, 10) + " " + s.started.substr(11, 5);
        const SessionGrades& g = s.grades;
        text += session_row(date, cut_in_middle(cp437(shown_text(s.items)), kItemsWidth),
                            tense_marks(s.tenses), std::to_string(s.attempted),
                            {grade_letter(g.attempted), grade_letter(g.keystroke),
                             grade_letter(g.totally_correct), grade_letter(g.final_grade)});
    }
    // A tense's number and name stay on one line.
    std::vector<std::string> legend = words_of("Tenses by their place in the tense list:");
    for (Tense t : kTenses)
        legend.push_back(std::to_string(tense_number(t)) + " " + std::string(tense_info(t).name) +
                         (t == kTenses.back() ? "." : ","));
    for (std::string& word : words_of("Grades of the results box: number attempted, keystroke "
                                      "score, totally correct score, final grade; \"-\" for none."))
        legend.push_back(std::move(word));
    return text + wrapped(legend, kLineWidth);
}

// Widths of the shares: their label, and the first share.
constexpr size_t kShareLabelWidth = 20, kShareWidth = 21;

// "96 % of 240", or "-" when there was nothing to count.
std::string share_text(const Share& share) {
    const std::optional<int> p = percent(share);
    if (!p) return "  -";
    return right_aligned(std::to_string(*p), 3) + " % of " + std::to_string(share.whole);
}

std::string share_row(std::string_view label, const PracticeShares& shares) {
    return padded(std::string(label), kShareLabelWidth) +
           padded(share_text(shares.right_keys), kShareWidth) + share_text(shares.perfect_items) +
           "\n";
}

std::string shares_table(const RecordSummary& summary) {
    std::string text =
        "\n" + padded("The last " + std::to_string(kDaysSummed) + " days", kShareLabelWidth) +
        padded("right keystrokes", kShareWidth) + "perfect items\n";
    for (Tense t : kTenses) text += share_row(tense_info(t).name, shares_of(summary, t));
    text += "\n";
    for (Direction d : kDirections) text += share_row(direction_name(d), shares_of(summary, d));
    return text;
}

std::string missed_list(const std::vector<MissedItem>& missed) {
    const std::string days = "the last " + std::to_string(kDaysSummed) + " days";
    if (missed.empty()) return "\nNo wrong keys in " + days + ".\n";
    std::string text = "\nThe items with the most wrong keys in " + days + ":\n";
    text += "wrong keys  item\n";
    for (const MissedItem& m : missed)
        text += right_aligned(std::to_string(m.wrong_keys), 10) + "  " + shown_text(m.items) + " " +
                std::to_string(m.item) + ": " + utf8(m.sentence) + "\n";
    return text;
}

}  // namespace

int show_history(const std::filesystem::path& file, const std::string& name, std::time_t now,
                 TextOut& out, TextOut& err) {
    const RecordSummary summary = summarize_record(file, now);
    const std::string shown_name = shown_text(name);
    if (summary.read.error == ENOENT) {
        out << "No record yet: " + shown_name + "\n" +
                   wrapped(
                       "A record starts with a finished session: when its results box "
                       "appears, the session is added to " +
                           std::string(kRecordFileName) + " in the folder the drill runs in.",
                       80);
        return finish_output(out, err);
    }
    if (const std::string trouble = record_trouble(summary.read, shown_name); !trouble.empty()) {
        err << trouble + "\n";
        return kExitFileError;
    }
    if (summary.sessions.empty()) {
        out << "No session in " + shown_name + " yet.\n";
    } else {
        out << sessions_table(summary.sessions);
        out << shares_table(summary);
        out << missed_list(summary.most_missed);
    }
    out << "\nLines skipped as unreadable: " + std::to_string(summary.read.skipped) + "\n";
    return finish_output(out, err);
}
