// The four pages and the overlay that draws one page over another.
#pragma once

#include "console/console.h"

// What each page holds. The title and the manual viewer share a page: the title is never
// shown from the viewer.
constexpr int kDrillPage = 0;   // the drill screen; overlays copy it and never draw on it
constexpr int kPopupPage = 1;   // the menu bar with its box, the exit question
constexpr int kTitlePage = 2;   // the title screen
constexpr int kViewerPage = 2;  // the manual viewer
constexpr int kTopPage = 3;     // results, instructions and the manual's boxes

// A page drawn over what the screen shows. Creating it copies `beneath` onto `page` and
// makes `page` the page drawn on while the screen stays as it is; show() brings it into
// view; when it goes out of scope the pages drawn on and shown are those it found.
// An exception that passes through leaves the pages as they are, so the screen of a run
// that ends inside an overlay is the one last shown.
class Overlay {
  public:
    Overlay(Console& con, int beneath, int page);
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // Shows the overlay's page, drawn so far.
    void show();

  private:
    Console& con_;
    int page_;               // the page drawn over
    int active_before_;      // the page drawn on when the overlay began
    int visible_before_;     // the page shown when the overlay began
    int exceptions_before_;  // exceptions in flight when the overlay began
};
