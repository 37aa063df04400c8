/*
 * Checks that an overlay draws out of view on a copy of a page, and that the pages found before it
 * come back when its scope ends normally but not when an exception leaves it.
 */
#include "ui/overlay.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "console/scripted_backend.h"

namespace {

// A console showing the popup page, with a mark on the drill page and on the popup page.
struct OverlayTest : testing::Test {
    ScriptedBackend backend{{}};
    Console con;

    OverlayTest() {
        con.backend = &backend;
        // kPopupPage comes last, so it is still the active and visible page when a test begins.
        for (int page : {kDrillPage, kPopupPage}) {
            set_pages(con, page, page);
            locate(con, 1, 1);
            put_text(con, page == kDrillPage ? "drill" : "popup");
        }
        present(con);
    }
};

TEST_F(OverlayTest, DrawsOnACopyOutOfViewAndGivesBackThePagesItFound) {
    {
        Overlay box(con, kDrillPage, kTopPage);
        EXPECT_EQ(text_at(con, kTopPage, 1, 1, 5), "drill") << "a copy of the page beneath";
        EXPECT_EQ(con.active_page, kTopPage);
        EXPECT_EQ(con.visible_page, kPopupPage) << "the screen stays as it is while drawing";
        locate(con, 1, 1);
        put_text(con, "box");
        EXPECT_EQ(text_at(con, kPopupPage, 1, 1, 5), "popup");
        box.show();
        EXPECT_EQ(con.visible_page, kTopPage);
        EXPECT_EQ(con.active_page, kTopPage);
    }
    EXPECT_EQ(con.active_page, kPopupPage);
    EXPECT_EQ(con.visible_page, kPopupPage);
    EXPECT_EQ(text_at(con, kDrillPage, 1, 1, 5), "drill") << "the page beneath untouched";
    // "box" replaced the first three letters of the copied "drill", and "ll" remains.
    EXPECT_EQ(text_at(con, kTopPage, 1, 1, 5), "boxll");
}

TEST_F(OverlayTest, AnExceptionLeavesTheOverlayInView) {
    try {
        Overlay box(con, kPopupPage, kTopPage);
        box.show();
        // Unwinding destroys box before the catch block runs, so the checks below see the pages
        // after its destructor.
        throw std::runtime_error("the run ends here");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(con.visible_page, kTopPage) << "the screen last shown stays";
    EXPECT_EQ(con.active_page, kTopPage);
}

}  // namespace
