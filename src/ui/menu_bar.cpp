#include "ui/menu_bar.h"

// Until the menu bar is built, a function key gives the screen straight back.
void open_menu_bar(Program& p, int item) {
    (void)item;
    set_pages(p.con, 0, 0);
    set_color(p.con, 15, 4);
}
