#include "checks/item_forms.h"

#include <string>

#include "base/cp437.h"
#include "checks/content_reference.h"
#include "grammar/words.h"

namespace {

std::string sentence(const Sentence& s) {
    std::string out;
    for (int i = 1; i <= s.word_count; ++i) out += (i > 1 ? " " : "") + s.words[i];
    return utf8(out + s.end_mark);
}

}  // namespace

std::string item_forms(ContentTables& content, int item) {
    std::string out =
        "# " + std::to_string(item) + " " + utf8(content.principal_parts[item][1]) + "\n";
    WordLists w;
    detach_end_marks(content, w, item);
    for (Tense tense : kTenses) {
        for (int modal = 1; modal <= (tense == Tense::modal ? 3 : 1); ++modal) {
            split_sentences(content, w, item);
            build_tense(content, w, item, tense, modal);
            // The modal's short name leaves no room for its verb: its name goes with it.
            std::string label = tense == Tense::modal
                                    ? cp437(tense_info(tense).name) + " " +
                                          cp437(kModalNames[static_cast<size_t>(modal)])
                                    : cp437(tense_info(tense).short_name);
            label.resize(16, ' ');  // padded in CP437, where a character is one byte
            out += "  " + utf8(label) + "  " + sentence(w.active) + "\n  " + std::string(16, ' ') +
                   "  " + sentence(w.rodizav) + "\n";
        }
    }
    return out + "\n";
}
