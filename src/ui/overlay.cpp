/*
 * Saves the console's page pair before redirecting the drawing, and restores it on normal scope
 * exit.
 */
#include "ui/overlay.h"

#include <exception>

Overlay::Overlay(Console& con, int beneath, int page)
    : con_(con),
      page_(page),
      active_before_(con.active_page),
      visible_before_(con.visible_page),
      exceptions_before_(std::uncaught_exceptions()) {
    copy_page(con_, beneath, page_);
    set_pages(con_, page_, visible_before_);
}

Overlay::~Overlay() {
    // Comparing counts lets an overlay created during unwinding still restore its pages.
    if (std::uncaught_exceptions() > exceptions_before_) return;
    set_pages(con_, active_before_, visible_before_);
}

void Overlay::show() {
    set_pages(con_, page_, page_);
}
