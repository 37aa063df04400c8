#include "screens/results.h"

#include "ui/drill_frame.h"

// Until the graded results are built: the framed box with its title and the number of
// items attempted, then one key.
void show_results(Console& con, int correct_keys, int total_keys, int perfect_items,
                  int question_number) {
    (void)correct_keys;
    (void)total_keys;
    (void)perfect_items;
    copy_page(con, 0, 3);
    set_pages(con, 3, 0);
    set_color(con, 14, 0);
    draw_frame(con, 7, 23, 2, 74, FrameLines::single);
    set_color(con, 15, 0);
    locate(con, 9, 25);
    put_text(con, "Results of Practice Session");
    locate(con, 12, 12);
    put_text(con, "Number attempted: ");
    locate(con, 12, 37);
    put_number(con, question_number - 1);
    set_pages(con, 3, 3);
    set_color(con, 0, 3);
    locate(con, 25, 30);
    put_text(con, "Press any key to continue");
    get_key(con);
    set_pages(con, 0, 0);
}
