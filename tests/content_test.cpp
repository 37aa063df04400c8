// Loading the built-in content, and reading the source format.
#include <gtest/gtest.h>

#include <set>

#include "base/cp437.h"
#include "content/content.h"
#include "content/content_text.h"
#include "grammar/words.h"

// Tests how exercise text becomes tables and how those tables behave when loaded again. One group
// fills ContentTables with load_content and looks up chosen entries, reloads after sentences were
// altered, and compares the result with what parse_content reads from the full text. The other
// feeds small hand-made sources to parse_content and content_lines to pin down what counts as
// content. Sentences are compared as padded fields in code page 437, so expected values go through
// the same conversion first.
extern const char kExercisesText[];

namespace {

// Builds a sentence as the tables hold it: converted first, then filled with blanks to
// kSentenceField. The order matters, because an umlaut is two bytes in UTF-8 and one in code page
// 437, so padding first would leave the field short. A longer sentence would be cut by resize.
std::string padded(std::string_view utf8_sentence) {
    std::string s = cp437(utf8_sentence);
    s.resize(kSentenceField, ' ');
    return s;
}

TEST(LoadContent, ConjugationTablesAreIndexedByVerbTimeAndPerson) {
    ContentTables c;
    load_content(c);
    // The indices are verb, time and person, counted from 1. The verbs stand in the order werden,
    // sein, haben, with time 1 the present and 2 the past, so [2][2][5] is the past of sein for
    // "ihr": "wart".
    EXPECT_EQ(c.auxiliary_forms[1][1][3], "wird");
    EXPECT_EQ(c.auxiliary_forms[2][2][5], "wart");
    EXPECT_EQ(c.auxiliary_forms[3][2][2], "hattest");
    EXPECT_EQ(c.auxiliary_forms[1][2][2], "wurdest");
    // Modal verbs have one time only, so verb and person are enough. Forms with an umlaut or ß
    // need cp437() around the expected text; plain ASCII such as "soll" has the same bytes either
    // way.
    EXPECT_EQ(c.modal_forms[3][5], cp437("müßt"));
    EXPECT_EQ(c.modal_forms[2][4], cp437("können"));
    EXPECT_EQ(c.modal_forms[1][1], "soll");
    EXPECT_EQ(c.praise_words[1], "Gut!");
    EXPECT_EQ(c.praise_words[6], "Weiter so!");  // a field may hold a blank
    EXPECT_EQ(c.tense_names[tense_number(Tense::present_perfect)], "Pres. Perf.");
    EXPECT_EQ(c.tense_names[tense_number(Tense::modal)], "Modal Aux.");
}

TEST(LoadContent, ItemFieldsLandInTheirTablesAsCp437) {
    ContentTables c;
    load_content(c);
    // The count is in pairs, not entries: pair n takes entries 2n - 1 and 2n, German first. With a
    // count of 2 the last pair is at 3 and 4, and entry 5 must be empty.
    EXPECT_EQ(c.glossary_count[1], 2);
    EXPECT_EQ(c.glossary[1][3], "der Ball");
    EXPECT_EQ(c.glossary[1][4], "ball");
    EXPECT_EQ(c.glossary[1][5], "");  // nothing beyond 2N entries
    EXPECT_EQ(c.principal_parts[96][2], "holt ab");
    EXPECT_EQ(c.principal_parts[32][3], cp437("schloß"));
    EXPECT_EQ(c.principal_parts[28][4].size(), 8u);  // "geöffnet": one byte per character
    EXPECT_EQ(c.active_code[63], "123300000");
    EXPECT_EQ(c.rodizav_code[96], "23002");
    EXPECT_EQ(c.active_person[32], 7);
    EXPECT_EQ(c.rodizav_person[96], 1);
    EXPECT_EQ(c.active_sentence[1], padded("Man wirft den Ball."));
    EXPECT_EQ(c.rodizav_sentence[28], padded("Wann wird der Laden geöffnet?"));
}

TEST(LoadContent, ReloadRestoresSentencesWhoseEndMarkWasDetached) {
    ContentTables c;
    load_content(c);
    // A copy taken before the marks are detached, to compare the whole sentence tables with at the
    // end.
    const ContentTables first = c;
    WordLists w;
    detach_end_marks(c, w, 1);
    detach_end_marks(c, w, 96);
    // Proves that the end mark is really gone. Without this the checks after the reload would pass
    // even if detach_end_marks had done nothing.
    ASSERT_EQ(c.active_sentence[1], padded("Man wirft den Ball"));
    // Loads into the same tables, not fresh ones, so sentences changed in use have to be
    // overwritten.
    load_content(c);
    EXPECT_EQ(c.active_sentence[1], padded("Man wirft den Ball."));
    EXPECT_EQ(c.rodizav_sentence[96], padded("Werde ich vom Bahnhof abgeholt?"));
    EXPECT_EQ(c.active_sentence, first.active_sentence);
    EXPECT_EQ(c.rodizav_sentence, first.rodizav_sentence);
}

// The tables baked into the program at build time are those reading the exercise text
// fills, table by table, also where the tables held another number of items.
TEST(LoadContent, BakedTablesAreThoseTheExerciseTextFills) {
    const ContentTables read = parse_content(kExercisesText);
    ContentTables baked;
    set_item_count(baked, kMinItems);  // as a file of 20 items left them
    load_content(baked);
    // Compared one table at a time, so that a failure names the table that differs.
    EXPECT_EQ(baked.praise_words, read.praise_words);
    EXPECT_EQ(baked.tense_names, read.tense_names);
    EXPECT_EQ(baked.auxiliary_forms, read.auxiliary_forms);
    EXPECT_EQ(baked.modal_forms, read.modal_forms);
    EXPECT_EQ(baked.item_count, read.item_count);
    EXPECT_EQ(read.item_count, kItemCount) << "a session draws its items from this count, "
                                              "before the tables are filled";
    EXPECT_EQ(baked.principal_parts, read.principal_parts);
    EXPECT_EQ(baked.glossary_count, read.glossary_count);
    EXPECT_EQ(baked.glossary, read.glossary);
    EXPECT_EQ(baked.active_code, read.active_code);
    EXPECT_EQ(baked.rodizav_code, read.rodizav_code);
    EXPECT_EQ(baked.active_person, read.active_person);
    EXPECT_EQ(baked.rodizav_person, read.rodizav_person);
    EXPECT_EQ(baked.active_sentence, read.active_sentence);
    EXPECT_EQ(baked.rodizav_sentence, read.rodizav_sentence);
}

// Every person, from "ich" to polite "Sie", is drilled as the subject of some active
// sentence and of some passive sentence.
TEST(LoadContent, EveryPersonIsTheSubjectOfSomeActiveAndSomePassiveSentence) {
    ContentTables c;
    load_content(c);
    std::set<int> active, passive;
    for (int item = 1; item <= kItemCount; ++item) {
        // A set drops repeats, so what remains is which persons occur, not how often.
        active.insert(c.active_person[item]);
        passive.insert(c.rodizav_person[item]);
    }
    const std::set<int> all = {1, 2, 3, 4, 5, 6, 7};
    // Equality works both ways: a person without a sentence fails, and so does a number outside 1
    // to 7 in any item.
    EXPECT_EQ(active, all);
    EXPECT_EQ(passive, all);
}

// The short tables of a source text, followed by `items`.
std::string source_with(std::string_view items) {
    // Eleven lines: praise words, tense names, six rows of auxiliary forms and three of modal
    // forms. The parser tells lines apart by their position, so the first content line in `items`
    // becomes the principal parts of item 1.
    return std::string(
               "Gut!, Wunderbar!, Super!, Fabelhaft!, Spitze!, Weiter so!, Toll!\n"
               "Present, Imperfect, Future, Pres. Perf., Past. Perf., Future Perf., Modal Aux.\n"
               "werde, wirst, wird, werden, werdet, werden, werden\n"
               "wurde, wurdest, wurde, wurden, wurdet, wurden, wurden\n"
               "bin, bist, ist, sind, seid, sind, sind\n"
               "war, warst, war, waren, wart, waren, waren\n"
               "habe, hast, hat, haben, habt, haben, haben\n"
               "hatte, hattest, hatte, hatten, hattet, hatten, hatten\n"
               "soll, sollst, soll, sollen, sollt, sollen, sollen\n"
               "kann, kannst, kann, können, könnt, können, können\n"
               "muß, mußt, muß, müssen, müßt, müssen, müssen\n") +
           std::string(items);
}

TEST(ParseContent, NotesBlankLinesAndBlanksAroundFieldsAreNotContent) {
    // Item 1 is complete but untidy, with tabs, a carriage return, indented lines and notes in
    // between. Item 2 stops after its principal parts, so the text also shows that an unfinished
    // item can be read.
    const ContentTables c =
        parse_content(source_with("# 1 werfen\n"
                                  "\n"
                                  "   werfen ,wirft,  warf ,\tgeworfen  \r\n"
                                  "  # a note may be indented\n"
                                  "2, werfen, to throw, der Ball, ball\n"
                                  "1233, 3322, 3, 3\n"
                                  "\n"
                                  "  Man wirft den Ball.  \n"
                                  "Der Ball wird geworfen.\n"
                                  "# 2 nähen\n"
                                  "nähen, näht, nähte, genäht\n"));
    EXPECT_EQ(c.principal_parts[1][1], "werfen");
    EXPECT_EQ(c.principal_parts[1][4], "geworfen");
    EXPECT_EQ(c.glossary[1][2], "to throw");
    EXPECT_EQ(c.rodizav_person[1], 3);
    EXPECT_EQ(c.active_sentence[1], padded("Man wirft den Ball."));
    EXPECT_EQ(c.rodizav_sentence[1], padded("Der Ball wird geworfen."));
    EXPECT_EQ(c.principal_parts[2][4], cp437("genäht"));
    EXPECT_EQ(c.principal_parts[3][1], "");  // a missing item reads as empty
}

TEST(ParseContent, ContentLinesKeepTheirLineNumbers) {
    const auto lines = content_lines("# note\n\na, b\n  \nc\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].line_number, 3);
    EXPECT_EQ(lines[0].fields, (std::vector<std::string_view>{"a", "b"}));
    EXPECT_EQ(lines[1].line_number, 5);
}

}  // namespace
