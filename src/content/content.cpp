#include "content/content.h"

#include "content/baked_content.h"
#include "content/content_text.h"

void load_content(ContentTables& content) {
    // The tables as the exercise text fills them, baked at build time: a load (one per
    // session) is plain copies, which also restore sentences whose end marks were detached.
    fill_baked_content(content);
}

// Here beside load_content, which it starts from: the text reader itself needs nothing
// baked, so the tool that bakes the tables is made of the reader alone.
ContentTables parse_items_text(std::string_view items_text) {
    ContentTables c;
    load_content(c);
    parse_items(content_lines(items_text), 0, c);
    return c;
}
