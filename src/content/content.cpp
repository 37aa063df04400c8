#include "content/content.h"

#include "content/content_text.h"

extern const char kExercisesText[];

void load_content(ContentTables& content) {
    // Parsed anew at each load (one per session), which also restores sentences whose end
    // marks were detached. A kept parsed copy would make each later load a little cheaper
    // but would double the tables' memory, and their first touch slows the first screen.
    content = parse_content(kExercisesText);
}

void set_item_count(ContentTables& c, int count) {
    const size_t entries = static_cast<size_t>(count) + 1;
    c.item_count = count;
    c.principal_parts.assign(entries, {});
    c.glossary_count.assign(entries, 0);
    c.glossary.assign(entries, {});
    c.active_code.assign(entries, {});
    c.rodizav_code.assign(entries, {});
    c.active_person.assign(entries, 0);
    c.rodizav_person.assign(entries, 0);
    c.active_sentence.assign(entries, {});
    c.rodizav_sentence.assign(entries, {});
}
