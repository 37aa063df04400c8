#include "content/content.h"

#include "content/content_text.h"

extern const char kExercisesText[];

void load_content(ContentTables& content) {
    // Parsed and converted once; every later load (one per session) is a plain copy,
    // which also restores sentences whose end marks were detached.
    static const ContentTables tables = parse_content(kExercisesText);
    content = tables;
}
