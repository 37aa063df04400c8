/*
 * Turns a page into rows of characters and colour digits, and compares that form with one parsed
 * from a stored file. Page and file meet in the same GoldenScreen shape: screen_of() fills it from
 * the page, parse() from the file. The written text loses its trailing blanks, and reading puts
 * them back, so the two sides still match cell for cell. When SATZ_UPDATE_GOLDEN is exactly "1"
 * the file is written and nothing is compared; otherwise the differences of all rows are gathered
 * before the result is given.
 */
#include "golden.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "base/cp437.h"
#include "test_support.h"

namespace {

// Foreground 0-15, and 16-31 blinking; background 0-7.
constexpr char kColourDigits[] = "0123456789abcdefghijklmnopqrstuv";
// Reading checks only the leading "---" of a heading, so the words after it can change without
// making stored files unreadable.
constexpr const char* kForegroundHeading = "--- foreground (0-f; g-v blinking)";
constexpr const char* kBackgroundHeading = "--- background (0-7)";

// One screen as the golden file holds it: each row as 80 cells of UTF-8 text and two
// colour digits.
struct GoldenScreen {
    // A character may take several bytes in UTF-8, so each cell is a string of its own; a colour
    // digit is one byte, so a plain string can be indexed by column.
    std::array<std::vector<std::string>, kRows> text;  // [row][col] the cell's character
    std::array<std::string, kRows> fg;                 // [row] a colour digit per cell
    std::array<std::string, kRows> bg;
};

GoldenScreen screen_of(const Page& page) {
    GoldenScreen screen;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            // The page is one flat array, row by row: with 80 columns, r = 1 and c = 2 give index
            // 82.
            const Cell& cell = page[r * kCols + c];
            std::string ch;
            append_utf8(ch, cp437_to_unicode(cell.ch));
            screen.text[r].push_back(ch);
            // The masks keep the index inside the digit table whatever the cell holds: foreground
            // 17 gives "h", and 33 would give "1".
            screen.fg[r].push_back(kColourDigits[cell.fg & 31]);
            screen.bg[r].push_back(kColourDigits[cell.bg & 7]);
        }
    }
    return screen;
}

// The UTF-8 characters of a line, one per cell, padded with blanks to 80 cells.
std::vector<std::string> cells_of(const std::string& line) {
    std::vector<std::string> cells;
    for (size_t i = 0; i < line.size();) {
        size_t length = 1;
        auto lead = static_cast<unsigned char>(line[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // substr() stops at the end of the line, so a character cut short there is taken as it is,
        // and the step past the end closes the loop.
        cells.push_back(line.substr(i, length));
        i += length;
    }
    // marks() indexes all kCols cells, so a row must have exactly that many.
    cells.resize(kCols, " ");
    return cells;
}

std::string joined(const std::vector<std::string>& cells) {
    std::string text;
    for (const auto& cell : cells) text += cell;
    return text;
}

// Reads a golden file; false when it is missing or not of the golden form.
bool parse(const std::string& file_text, GoldenScreen& screen) {
    std::istringstream in(file_text);
    std::string line;
    for (int r = 0; r < kRows; ++r) {
        if (!std::getline(in, line)) return false;
        screen.text[r] = cells_of(line);
    }
    for (auto* colours : {&screen.fg, &screen.bg}) {
        if (!std::getline(in, line) || line.rfind("---", 0) != 0) return false;
        for (int r = 0; r < kRows; ++r) {
            // Colour rows are one byte a cell and never trimmed, so their length must be exact;
            // text rows may be shorter.
            if (!std::getline(in, line) || line.size() != static_cast<size_t>(kCols)) return false;
            (*colours)[r] = line;
        }
    }
    return true;
}

std::filesystem::path golden_path(const std::string& name) {
    return std::filesystem::path(SATZ_GOLDEN_DIR) / (name + ".txt");
}

// A line with a "^" under every column where the two rows differ.
template <typename Row>
std::string marks(const Row& expected, const Row& actual) {
    std::string line;
    for (int c = 0; c < kCols; ++c) line += expected[c] == actual[c] ? ' ' : '^';
    // Without any "^" the search gives npos, and npos + 1 wraps to 0, which leaves an empty line.
    // Differences in columns 3 and 5 give "  ^ ^".
    return line.substr(0, line.find_last_of('^') + 1);
}

// Row is a vector of cells for text and a string for colours. The shown strings come separately
// because a vector cannot be streamed. The twelve blanks before the marks are as wide as "
// expected |", so each mark stands under its column.
template <typename Row>
void diff_row(std::ostringstream& out, int row, const char* what, const Row& expected,
              const Row& actual, const std::string& shown_expected,
              const std::string& shown_actual) {
    if (expected == actual) return;
    out << "row " << row << " " << what << ":\n"
        << "  expected |" << shown_expected << "|\n"
        << "  actual   |" << shown_actual << "|\n"
        << "            " << marks(expected, actual) << "\n";
}

}  // namespace

std::string golden_text(const Page& page) {
    GoldenScreen screen = screen_of(page);
    std::string text;
    for (const auto& row : screen.text) {
        std::string line = joined(row);
        // A blank row becomes an empty line by the same wrap of npos to 0, so the file keeps one
        // line for each row.
        text += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    text += std::string(kForegroundHeading) + "\n";
    for (const auto& row : screen.fg) text += row + "\n";
    text += std::string(kBackgroundHeading) + "\n";
    for (const auto& row : screen.bg) text += row + "\n";
    return text;
}

::testing::AssertionResult matches_golden(const Page& page, const std::string& name) {
    std::filesystem::path file = golden_path(name);
    const char* update = std::getenv("SATZ_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        write_file(file, golden_text(page));
        return ::testing::AssertionSuccess() << "wrote " << file;
    }
    GoldenScreen expected;
    // The existence check comes first, so read_file() is not called for a missing file.
    if (!std::filesystem::exists(file) || !parse(read_file(file), expected))
        return ::testing::AssertionFailure()
               << file << " is missing or not a golden screen; SATZ_UPDATE_GOLDEN=1 writes it. "
               << "The screen now:\n"
               << golden_text(page);
    GoldenScreen actual = screen_of(page);
    std::ostringstream out;
    for (int r = 0; r < kRows; ++r) {
        diff_row(out, r + 1, "text", expected.text[r], actual.text[r], joined(expected.text[r]),
                 joined(actual.text[r]));
        diff_row(out, r + 1, "foreground", expected.fg[r], actual.fg[r], expected.fg[r],
                 actual.fg[r]);
        diff_row(out, r + 1, "background", expected.bg[r], actual.bg[r], expected.bg[r],
                 actual.bg[r]);
    }
    if (out.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the screen differs from " << file << " (SATZ_UPDATE_GOLDEN=1 rewrites it):\n"
           << out.str();
}
