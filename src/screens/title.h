// The title screen shown at the start of every session and from the help menu.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "console/console.h"

// The title's last line, naming the items a session draws from: "96 built-in items" when
// `file` is empty, else "22 items from schule.txt": the file's name without its folder, each
// character the screen has no glyph for (a control character, a byte that is no UTF-8) as
// "?", and a name too long for the line cut in its middle with "~". CP437.
std::string items_in_use(int item_count, const std::filesystem::path& file);

// Shows the title over a copy of the drill page, `items_line` its last line, and waits for
// a key press without taking the key; leaves the pages as it found them and the message
// row's colour. A review session's `review_line` ("Nothing to review: a normal session"),
// up to 35 characters, stands under the items line, ending where it may end.
void show_title(Console& con, std::string_view items_line, std::string_view review_line = {});
