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

class Backend {
  public:
    virtual ~Backend() = default;
    // Shows this page; called only when what is visible has changed.
    virtual void show(const Page& page) = 0;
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
