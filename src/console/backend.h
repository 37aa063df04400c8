// The console's door to the outside: a terminal, or a script in tests.
#pragma once

#include <array>
#include <string>

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kPageCount = 4;

// One screen cell: a CP437 character and its colours (foreground 0-15, +16 blinks;
// background 0-7).
struct Cell {
    unsigned char ch = ' ';
    unsigned char fg = 7;
    unsigned char bg = 0;
    bool operator==(const Cell&) const = default;
};

// Cells of one page, row-major; cell (row, col) with 1-based row and col is at
// (row - 1) * kCols + (col - 1).
using Page = std::array<Cell, kRows * kCols>;

// Where the terminal's cursor stands on the shown page: a 1-based row and column, or row 0
// when it is hidden.
struct CursorSpot {
    int row = 0;
    int col = 0;
    bool operator==(const CursorSpot&) const = default;
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Shows this page with the cursor; called only when what is visible has changed.
    virtual void show(const Page& page, CursorSpot cursor) = 0;
    // Blocks until a key arrives that was not waiting at the call, or until `seconds` pass
    // (a negative limit waits for ever). The key stays queued. True when a key arrived.
    virtual bool wait_for_key(double seconds) = 0;
    // Takes the oldest waiting key without blocking; "" when none waits.
    virtual std::string take_key() = 0;
    virtual void bell() = 0;
    // Local wall-clock time in seconds since midnight.
    virtual double clock_seconds() = 0;
    virtual void sleep(double seconds) = 0;
};
