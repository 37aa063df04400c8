#include "content/content.h"

#include "content/content_text.h"

extern const char kExercisesText[];

void load_content(ContentTables& content) {
    // Parsed and converted once; every later load (one per session) is a plain copy,
    // which also restores sentences whose end marks were detached.
    static const ContentTables tables = parse_content(kExercisesText);
    content = tables;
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
