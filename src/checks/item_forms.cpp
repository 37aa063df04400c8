#include "checks/item_forms.h"

#include <string>

#include "base/cp437.h"
#include "checks/content_reference.h"
#include "content/sentence_rows.h"
#include "grammar/words.h"

namespace {

constexpr size_t kLabelWidth = 20;  // "Modal Aux. (können)" and a blank

std::string sentence(const Sentence& s) {
    std::string out;
    for (int i = 1; i <= s.word_count; ++i) out += (i > 1 ? " " : "") + s.words[i];
    return utf8(out + s.end_mark);
}

// The sentence as stored, each run of words of one role in brackets with its code digit:
// "[Der Lehrer]1 [erklärt]2 [die Regel]3."
std::string with_codes(const Sentence& s) {
    std::string out;
    for (int i = 1; i <= s.word_count; ++i) {
        const int category = s.categories[i];
        const bool opens = category != 0 && (i == 1 || s.categories[i - 1] != category);
        const bool closes = category != 0 && (i == s.word_count || s.categories[i + 1] != category);
        out += (i > 1 ? " " : "") + std::string(opens ? "[" : "") + s.words[i];
        if (closes) out += "]" + std::to_string(category);
    }
    return utf8(out + s.end_mark);
}

// A label padded in CP437, where a character is one byte.
std::string label(const std::string& cp437_text) {
    std::string padded = cp437_text;
    padded.resize(kLabelWidth, ' ');
    return "  " + utf8(padded);
}

}  // namespace

std::string item_forms(ContentTables& content, int item) {
    std::string out = "# " + std::to_string(item) + " " + utf8(content.principal_parts[item][1]);
    WordLists w;
    detach_end_marks(content, w, item);
    split_sentences(content, w, item);
    const std::string_view passive = sentence_text(content.rodizav_sentence[item]);
    if (passive.size() > static_cast<size_t>(kLongPassive))
        out += ": asked only in the Present and Imperfect (the passive has more than " +
               std::to_string(kLongPassive) + " characters)";
    // What the learner looks up with F4 and F2.
    const auto& parts = content.principal_parts[item];
    out += "\n" + label("Parts") +
           utf8(parts[1] + ", " + parts[2] + ", " + parts[3] + ", " + parts[4]);
    std::string glossary;
    for (int k = 1; k <= content.glossary_count[item] && k <= kMaxGlossaryPairs; ++k)
        glossary += (k > 1 ? "; " : "") + content.glossary[item][2 * k - 1] + " = " +
                    content.glossary[item][2 * k];
    out += "\n" + label("Glossary") + utf8(glossary);
    out += "\n" + label("Codes") + with_codes(w.active) + "\n" + label("") + with_codes(w.rodizav) +
           "\n";
    for (Tense tense : kTenses) {
        for (int modal = 1; modal <= (tense == Tense::modal ? 3 : 1); ++modal) {
            split_sentences(content, w, item);
            build_tense(content, w, item, tense, modal);
            // The screen's name of the tense; the modal verb goes with the modal one.
            std::string name = cp437(tense_info(tense).short_name);
            if (tense == Tense::modal)
                name += " (" + cp437(kModalNames[static_cast<size_t>(modal)]) + ")";
            out += label(name) + sentence(w.active) + "\n" + label("") + sentence(w.rodizav) + "\n";
        }
    }
    return out + "\n";
}
