/*
 * Shows fixed pages of text in one box laid over the popup page. The first page is written
 * together with the frame and title before the overlay is shown; the later ones overwrite only the
 * text rows. After each page a prompt under the box waits for a key. The overlay has to live
 * through the last wait, since its end takes the box away.
 */
#include "screens/instructions.h"

#include "base/cp437.h"
#include "ui/drill_frame.h"
#include "ui/overlay.h"

namespace {

// The box stands under the help menu's box, whose last row is 7: rows 8 to 24.
constexpr int kInstructionsTop = 8, kInstructionsBottom = 24;
constexpr int kFirstRow = kInstructionsTop + 3;  // rows 11 to 23 hold a page
// Every page fills all 13 rows, with empty strings where it has no text: a missing entry would be
// a null pointer in write_page.
constexpr int kPageRows = 13;
constexpr int kInnerWidth = 74;  // columns 4 to 77

using InstructionPage = const char* [kPageRows];

// Shown in this order. show_instructions writes the first by itself and loops over indexes 1 and
// 2, so its bound goes with the number of pages here.
const InstructionPage kPages[] = {
    {
        "  The program is designed to be as user-friendly as possible. Complete the",
        "answer by typing in the missing letters on the keyboard.  A right letter",
        "is written into its blank; a wrong one is refused (with a BEEP if Sound",
        "Beep is on), and you try again.  If you input an answer without error,",
        "your good work does not go unnoticed.  After twenty questions your work",
        "is evaluated; then the program asks whether to end or to start anew.",
        "   There are several function keys that are active to help individualize",
        "a practice session.  Try them out and see what they do.  An option is",
        "active when it has its tick (√).  Use the up/down arrows to move in a",
        "list, left/right to move along the menu bar, SPACE to toggle on and off.",
        "Start out easy by turning off most of the options and then gradually",
        "increase the level of difficulty by turning on more options each time you",
        "work with the program.  Continue until you have mastered all the forms.",
    },
    {
        "   In addition the program assumes the knowledge of elementary German",
        " structures such as pronouns and the forms of the auxiliary verbs haben,",
        " sein, werden and the modal auxiliaries.  Some familiarity with verb",
        " tense and the concept of active and passive voice is also assumed.",
        "",
        "   For a clear explanation of active and passive voice, cf:",
        "",
        "   Martin Durrell, Hammer's German Grammar and Usage, the passive voice.",
        "",
        "   Available from:   Routledge (Taylor & Francis Group),",
        "                     Abingdon (Oxon) and New York,",
        "                     or from any bookshop.",
        "",
    },
    {
        "   To exit the menu bar or the program: Press ESC.",
        "",
        "   To tag or untag variable to be tested:  Highlight desired variable",
        "      and press SPACE.  Press ESC after variable is correctly set.",
        "",
        "   To change speed of right answer flag:  Press f8 and reset speed value.",
        "",
        "   To see correct answer and go on:  Press f10.",
        "   If your terminal takes an f key:  ALT + 1 ... ALT + 0 = f1 ... f10",
        "   To type German letters:  ALT + a = ä  (or a)      a or A = Ä",
        "                            ALT + o = ö  (or o)      o or O = Ö",
        "                            ALT + u = ü  (or u)      u or U = Ü",
        "                            ALT + s = ß  (or s)",
    },
};

// `padded` fills each line with blanks to the inner width, which wipes what the page before left
// in that row; the first page has no earlier text to cover.
void write_page(Console& con, const InstructionPage& page, bool padded) {
    for (int i = 0; i < kPageRows; ++i) {
        // Converted before padding, because CP437 has one byte per column: ä takes two bytes in
        // UTF-8 and would leave the row one blank short.
        std::string line = cp437(page[i]);
        if (padded) line.resize(kInnerWidth, ' ');
        // Skips empty lines of an unpadded page only. A padded one is 74 blanks by now and must be
        // written: the second page's empty last line clears the first page's text from row 23.
        if (line.empty()) continue;
        locate(con, kFirstRow + i, 4);
        put_text(con, line);
    }
}

void wait_for_next_page(Console& con) {
    set_color(con, ColorRole::band_prompt);
    locate(con, 25, 30);
    put_text(con, "Press any key to continue");
    wait_key(con, 0);
}

}  // namespace

void show_instructions(Console& con) {
    Overlay box(con, kPopupPage, kTopPage);
    set_color(con, ColorRole::frame);
    draw_frame(con, kInstructionsTop, kInstructionsBottom, 2, 74, FrameLines::single);
    set_color(con, ColorRole::frame_text);
    locate(con, kInstructionsTop + 1, 33);
    put_text(con, "Instructions");
    write_page(con, kPages[0], false);
    box.show();
    wait_for_next_page(con);
    // The later pages are written straight onto the visible page, each wholly replacing
    // the one before.
    for (int page = 1; page < 3; ++page) {
        // Set again for each page, since the prompt left its own colour behind.
        set_color(con, ColorRole::frame_text);
        write_page(con, kPages[page], true);
        wait_for_next_page(con);
    }
}
