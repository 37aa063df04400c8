// The content rules: the built-in content keeps them, and each kind of break is caught.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "base/cp437.h"
#include "checks/code_proposal.h"
#include "checks/content_rules.h"
#include "content/content_text.h"
#include "test_support.h"

// Checks the checker: the built-in exercise text must pass check_content without a message, and
// copies of it damaged in one line must draw a message that names the damage. For the damaged
// copies, item_line turns an item and a kind of line into a content line number, with_content_line
// rebuilds the text around it, and the tests search the returned messages by wording. The constant
// text itself is not altered, so one case cannot spoil the next. The last test works on filled
// tables instead, comparing proposed codes with the written ones and asking for a minimum number
// of matches.
extern const char kExercisesText[];

namespace {

// Puts one message on a line for failure output; no messages give an empty string.
std::string listed(const std::vector<std::string>& messages) {
    std::string out;
    for (const auto& m : messages) out += m + "\n";
    return out;
}

TEST(ContentRules, BuiltInContentKeepsEveryRule) {
    const auto violations = check_content(kExercisesText);
    EXPECT_TRUE(violations.empty()) << listed(violations);
}

// The built-in text with content line `index` (counting from 0, notes not counted)
// replaced; `remove` drops it instead.
std::string with_content_line(size_t index, std::string_view replacement, bool remove = false) {
    std::istringstream in(kExercisesText);
    std::string out, line;
    size_t content_index = 0;
    while (std::getline(in, line)) {
        // Indentation is skipped before looking for '#', so an indented note is still a note, and
        // a line of blanks and tabs alone counts as one too.
        const size_t start = line.find_first_not_of(" \t");
        const bool note = start == std::string::npos || line[start] == '#';
        // The order of the two tests matters: && stops at a note, so content_index moves on only
        // for content lines. An index past the last content line replaces nothing and gives the
        // text back complete.
        if (!note && content_index++ == index) {
            if (!remove) out += std::string(replacement) + "\n";
            continue;
        }
        // getline has taken the line end off, so it is put back; notes are copied as well, which
        // keeps the rest of the text as it was.
        out += line + "\n";
    }
    return out;
}

// Item lines: 0 principal parts, 1 glossary, 2 codes, 3 active, 4 passive.
size_t item_line(int item, int line) {
    // Eleven lines of short tables come before the items, and an item takes five lines: the
    // passive sentence of item 2 is 11 + 1 * 5 + 4 = 20. Items count from 1; item 0 would land
    // among the short tables.
    return 11 + static_cast<size_t>(item - 1) * 5 + line;
}

// One replaced line and the message it must cause. Both item and line go through item_line, so
// item counts from 1 and line runs from 0 to 4.
struct BrokenItem {
    const char* what;
    int item;
    int line;
    const char* replacement;
    const char* expected;  // part of the message the checker must give for the item
};

// A row changes one line and leaves the other four of its item alone, so many breaks show as a
// disagreement between lines. With the codes "120003" the unchanged sentence "Ich nähe für die
// Küche neue Vorhänge." still has 7 words against 6 codes. Likewise a glossary count of 5 asks for
// 1 + 2 * 5 = 11 fields where the row gives 9. The last row has ten words, which the word limit
// allows, so that it is the width of the row that must be reported.
const BrokenItem kBrokenItems[] = {
    {"passive too long for an ordinary item (a sixth long item)", 2, 4,
     "Neue Vorhänge werden von mir für die Küche im Gartenhaus genäht.", "at most 60 (only items"},
    {"listed long item too short", 8, 4, "Die Karten werden von ihr geschrieben.",
     "this long item needs more than 60"},
    {"sentence over 64 characters", 50, 4,
     "Die Zeitung wird immer beim Frühstück am Sonntag von meinem Vater gelesen.",
     "at most 64 with its mark"},
    {"werden form of the wrong person", 2, 4, "Neue Vorhänge wird von mir für die Küche genäht.",
     "passive verb \"wird\" does not agree with the subject \"Neue Vorhänge\", person 6: "
     "\"werden\""},
    {"last passive word not the participle", 2, 4,
     "Neue Vorhänge werden von mir für die Küche genähet.", "must be the participle \"genäht\""},
    {"wrong principal part", 3, 0, "lesen, liest, las, gelest", "principal parts"},
    {"comma in a sentence", 2, 3, "Ich nähe für die Küche, neue Vorhänge.", "contains a comma"},
    {"capital umlaut", 2, 3, "Ich nähe für die Küche neue Übergardinen.", "capital umlaut"},
    {"code digit 4", 2, 2, "1200043, 332110002, 1, 6", "only the digits 0 to 3"},
    {"code shorter than the sentence", 2, 2, "120003, 332110002, 1, 6",
     "the active sentence has 7 words but 6 codes"},
    {"separable particle missing", 11, 3, "Du machst das Fenster im Bad.", "separable particle"},
    {"finite verb last", 2, 3, "Ich nähe.", "finite verb is the last word"},
    {"second verb word", 2, 2, "1200233, 332110002, 1, 6", "only the finite verb may have it"},
    {"infinitive out of order", 5, 0, "geben, gibt, gab, gegeben", "out of order"},
    {"given item changed", 28, 3, "Wann öffnet man das Geschäft?", "differs from the given item"},
    {"item 63 sentence changed", 63, 3, "Man ißt das Frühstück schon um 7 Uhr.",
     "active sentence must be"},
    {"finite verb of another person", 2, 2, "1200033, 332110002, 3, 6",
     "active person 3 does not agree with \"Ich\" and \"nähe\": it is 1"},
    {"du form", 82, 3, "Du übt das Klavierstück jeden Tag.",
     "active verb \"übt\" does not agree with the subject \"Du\", person 2: \"übst\""},
    {"pronoun subject of another person", 2, 3, "Er nähe für die Küche neue Vorhänge.",
     "active subject \"Er\" is person 3: it takes \"näht\", not \"nähe\""},
    {"passive pronoun subject of another person", 5, 2, "11230, 3201112, 3, 3",
     "passive person 3 does not agree with \"Ich\" and \"werde\": it is 1"},
    {"agent in a man sentence", 15, 2, "00021332, 1110332, 3, 6",
     "a \"man\" sentence has no agent"},
    {"agent without von", 2, 2, "1200033, 332011002, 1, 6", "must start with \"von\" or \"vom\""},
    {"participle without category 2", 2, 2, "1200033, 332110000, 1, 6", "must have category 2"},
    {"agent pronoun that does not match the subject", 2, 4,
     "Neue Vorhänge werden von uns für die Küche genäht.",
     "agent \"von uns\" must be the active subject \"Ich\" after \"von\": \"von mir\""},
    {"glossary without the verb", 2, 1,
     "4, die Nadel, needle, die Küche, kitchen, neu, new, der Vorhang, curtain", "lacks the verb"},
    {"glossary noun without article", 2, 1,
     "4, nähen, to sew, die Küche, kitchen, neu, new, Vorhang, curtain", "needs its article"},
    {"glossary count and pairs disagree", 2, 1,
     "5, nähen, to sew, die Küche, kitchen, neu, new, der Vorhang, curtain",
     "9 fields; expected 11"},
    {"different end marks", 2, 3, "Ich nähe für die Küche neue Vorhänge?", "different marks"},
    {"small first letter", 2, 3, "ich nähe für die Küche neue Vorhänge.",
     "must start with a capital"},
    {"double blank", 2, 3, "Ich nähe  für die Küche neue Vorhänge.", "single blanks"},
    {"too many active words", 2, 3, "Ich nähe mit Oma und Opa für die Küche neue Vorhänge.",
     "11 words; at most 10"},
    {"active row too wide in the Future Perfect", 2, 3,
     "Ich nähe für die Küche meiner Tochter schöne neue Vorhänge.",
     "active in the Future Perfect does not fit its row"},
};

TEST(ContentRules, EachKindOfBrokenItemIsReported) {
    for (const BrokenItem& b : kBrokenItems) {
        // Adds the row's description to a failure, as many rows share the same item number.
        SCOPED_TRACE(b.what);
        const auto violations =
            check_content(with_content_line(item_line(b.item, b.line), b.replacement));
        // The blank at the end keeps "item 2 " from matching a message about item 28.
        const std::string prefix = "item " + std::to_string(b.item) + " ";
        // One break may cause several messages, so it is enough that one of them both starts with
        // the item and holds the expected words; the order and number of the others are left open.
        const bool found =
            std::any_of(violations.begin(), violations.end(), [&](const std::string& v) {
                return v.starts_with(prefix) && v.find(b.expected) != std::string::npos;
            });
        EXPECT_TRUE(found) << "wanted \"" << b.expected << "\" for item " << b.item << ", got:\n"
                           << listed(violations);
    }
}

TEST(ContentRules, ShortTablesAndTheShapeOfTheTextAreChecked) {
    const auto typo =
        check_content(with_content_line(10, "muß, mußt, muß, müssen, müsst, müssen, müssen"));
    // Exactly one message: a slip in a short table must not set off complaints about the items.
    // ASSERT stops the test here, since typo[0] is read next.
    ASSERT_EQ(typo.size(), 1u) << listed(typo);
    EXPECT_NE(typo[0].find("(müssen)"), std::string::npos) << typo[0];

    // Drops the very last content line, 11 + 95 * 5 + 4 = 490 counting from 0, which leaves 490 of
    // the 11 + 96 * 5 = 491 lines. The count must be the first message.
    const auto cut = check_content(with_content_line(item_line(96, 4), "", true));
    ASSERT_FALSE(cut.empty());
    EXPECT_NE(cut[0].find("490 content lines; expected 491"), std::string::npos) << cut[0];
}

}  // namespace

// Codes proposed from the sentences alone come back as written for nearly every item: the
// built-in ones and the shipped example's. The items they miss are listed.
TEST(CodeProposal, GivesBackTheWrittenCodesOfNearlyEveryItem) {
    int right = 0, total = 0;
    std::string missed;
    const auto compare = [&](const ContentTables& content, const std::string& source) {
        for (int item = 1; item <= content.item_count; ++item) {
            ++total;
            const std::optional<std::string> proposed = proposed_codes(content, item);
            // Digits past a sentence's last word have no effect: they are not compared.
            const auto words = [](const std::string& sentence) {
                // Counting blanks gives the number of words only with single blanks between them
                // and none at the end, hence sentence_text around the stored sentence before it
                // comes here.
                return std::count(sentence.begin(), sentence.end(), ' ') + 1;
            };
            // Rebuilds the codes in the form of a source line: active digits, passive digits,
            // active person, passive person. "Man wirft den Ball." has 4 words, so 4 digits of its
            // active code are kept; substr simply takes what there is if the code is shorter.
            const std::string written =
                content.active_code[item].substr(
                    0, static_cast<size_t>(
                           words(std::string(sentence_text(content.active_sentence[item]))))) +
                ", " +
                content.rodizav_code[item].substr(
                    0, static_cast<size_t>(
                           words(std::string(sentence_text(content.rodizav_sentence[item]))))) +
                ", " + std::to_string(content.active_person[item]) + ", " +
                std::to_string(content.rodizav_person[item]);
            // An item without a proposal compares unequal to the written text, so it counts as
            // missed and is listed with "nothing".
            if (proposed == written)
                ++right;
            else
                missed += source + " " + std::to_string(item) + ": " + written + " proposed " +
                          proposed.value_or("nothing") + "  " +
                          utf8(sentence_text(content.active_sentence[item])) + "\n";
        }
    };
    ContentTables built_in;
    load_content(built_in);
    compare(built_in, "built-in");
    compare(parse_items_text(read_file(SATZ_DATA_DIR "/examples/kueche.txt")), "kueche.txt");
    std::cout << right << " of " << total << " items get their codes back\n" << missed;
    // A floor on the sum of both sources. The built-in text has 96 items, so it cannot reach 110
    // alone: the example file has to contribute matches too.
    EXPECT_GE(right, 110) << missed;
}
