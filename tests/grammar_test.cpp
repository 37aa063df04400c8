// The grammar engine: word lists, categories and the tenses.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "base/cp437.h"
#include "content/content.h"
#include "grammar/present.h"
#include "grammar/words.h"

namespace {

// Holds copies, so a result stays as it was when the same word lists are built again for another
// tense.
struct Built {
    std::string active;  // words joined by blanks, UTF-8
    std::vector<int> active_categories;
    std::string passive;
    std::vector<int> passive_categories;
};

// Words stand in slots 1 to `count`; slot 0 is skipped. The lists hold CP437 text, and the result
// is turned into UTF-8 so that it compares with the literals of this file.
std::string joined(const WordSlots& words, int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) out += (i > 1 ? " " : "") + words[i];
    return utf8(out);
}

// Skips slot 0 as well: a count of 4 copies slots 1 to 4.
std::vector<int> categories(const CategorySlots& cats, int count) {
    return std::vector<int>(cats.begin() + 1, cats.begin() + 1 + count);
}

// The word count also sets how many categories are copied, so a word whose category was not set
// shows up as a wrong value, not as a shorter list.
Built built(const WordLists& w) {
    return {joined(w.active.words, w.active.word_count),
            categories(w.active.categories, w.active.word_count),
            joined(w.rodizav.words, w.rodizav.word_count),
            categories(w.rodizav.categories, w.rodizav.word_count)};
}

// The loaded content with the item's end marks detached, as a question starts.
struct Question {
    ContentTables content;
    WordLists words;
    int item;
    explicit Question(int item_) : item(item_) {
        load_content(content);
        // Detaching changes the sentences in `content`, so it is done once here and not in
        // build(), which may run many times on one Question.
        detach_end_marks(content, words, item);
    }
    Built build(Tense tense, int modal) {
        // The split has to come first: it refills the lists from the stored sentences, and
        // build_tense() then changes those lists. Without it, the words added for one tense would
        // still be there for the next.
        split_sentences(content, words, item);
        build_tense(content, words, item, tense, modal);
        return built(words);
    }
};

struct TenseCase {
    int tense;
    const char* active;
    std::vector<int> active_categories;
    const char* passive;
    std::vector<int> passive_categories;
};

// One Question serves all the cases, so each tense is built over the lists the case before it left
// behind. The modal number is passed for every tense but shows only in tense 7: item 1 with modal
// 2 gives "kann".
void expect_tenses(int item, int modal, const std::vector<TenseCase>& cases) {
    Question q(item);
    for (const auto& c : cases) {
        SCOPED_TRACE("tense " + std::to_string(c.tense));
        const Built b = q.build(tense_of(c.tense), modal);
        EXPECT_EQ(b.active, c.active);
        EXPECT_EQ(b.active_categories, c.active_categories);
        EXPECT_EQ(b.passive, c.passive);
        EXPECT_EQ(b.passive_categories, c.passive_categories);
    }
}

// clang-format off
TEST(BuildTense, StatementWithManInEveryTense) {
    // The categories follow the words, not their role in the new sentence: "den Ball" is 3, 3 in
    // the active, and "Der Ball" is still 3, 3 as the subject of the passive. Every verb word is
    // 2, so the future "Man wird den Ball werfen" gives 1, 2, 3, 3, 2.
    expect_tenses(1, 2, {
        {1, "Man wirft den Ball",               {1, 2, 3, 3},
            "Der Ball wird geworfen",             {3, 3, 2, 2}},
        {2, "Man warf den Ball",                {1, 2, 3, 3},
            "Der Ball wurde geworfen",            {3, 3, 2, 2}},
        {3, "Man wird den Ball werfen",         {1, 2, 3, 3, 2},
            "Der Ball wird geworfen werden",      {3, 3, 2, 2, 2}},
        {4, "Man hat den Ball geworfen",        {1, 2, 3, 3, 2},
            "Der Ball ist geworfen worden",       {3, 3, 2, 2, 2}},
        {5, "Man hatte den Ball geworfen",      {1, 2, 3, 3, 2},
            "Der Ball war geworfen worden",       {3, 3, 2, 2, 2}},
        {6, "Man wird den Ball geworfen haben", {1, 2, 3, 3, 2, 2},
            "Der Ball wird geworfen worden sein", {3, 3, 2, 2, 2, 2}},
        {7, "Man kann den Ball werfen",         {1, 2, 3, 3, 2},
            "Der Ball kann geworfen werden",      {3, 3, 2, 2, 2}}});
}

TEST(BuildTense, VerbFirstQuestionWithSeparableVerbInEveryTense) {
    // The particle "ab" is the sixth word and has the verb's category 2. The infinitive or
    // participle takes its slot, so the active keeps six words in every tense except the future
    // perfect, where "haben" makes a seventh. The passive has no particle to replace and grows
    // from p5 to p6.
    const std::vector<int> a6 = {2, 1, 3, 0, 0, 2};
    const std::vector<int> p5 = {2, 3, 0, 0, 2};
    const std::vector<int> p6 = {2, 3, 0, 0, 2, 2};
    expect_tenses(96, 3, {
        {1, "Holt man mich vom Bahnhof ab",             a6,
            "Werde ich vom Bahnhof abgeholt",             p5},
        {2, "Holte man mich vom Bahnhof ab",            a6,
            "Wurde ich vom Bahnhof abgeholt",             p5},
        {3, "Wird man mich vom Bahnhof abholen",        a6,
            "Werde ich vom Bahnhof abgeholt werden",      p6},
        {4, "Hat man mich vom Bahnhof abgeholt",        a6,
            "Bin ich vom Bahnhof abgeholt worden",        p6},
        {5, "Hatte man mich vom Bahnhof abgeholt",      a6,
            "War ich vom Bahnhof abgeholt worden",        p6},
        {6, "Wird man mich vom Bahnhof abgeholt haben", {2, 1, 3, 0, 0, 2, 2},
            "Werde ich vom Bahnhof abgeholt worden sein", {2, 3, 0, 0, 2, 2, 2}},
        {7, "Muß man mich vom Bahnhof abholen",         a6,
            "Muß ich vom Bahnhof abgeholt werden",        p6}});
}
// clang-format on

TEST(BuildTense, GivenItemsInTheImperfectAndWithEachModal) {
    struct Case {
        int item, tense, modal;
        const char* active;
        const char* passive;
    };
    // Each voice conjugates for its own subject: "Sie schlossen" is plural, while "Die Tür wurde"
    // is singular. The items also cover an agent that moves behind "von", and sentences with
    // "man", whose passive names no agent.
    const Case cases[] = {
        {32, 2, 1, "Sie schlossen die Tür", "Die Tür wurde von Ihnen geschlossen"},
        {82, 2, 1, "Du übtest das Klavierstück jeden Tag",
         "Das Klavierstück wurde jeden Tag von dir geübt"},
        {23, 2, 1, "Die Musiker spielten Gitarren", "Gitarren wurden von den Musikern gespielt"},
        {28, 2, 1, "Wann öffnete man den Laden", "Wann wurde der Laden geöffnet"},
        {28, 7, 1, "Wann soll man den Laden öffnen", "Wann soll der Laden geöffnet werden"},
        {82, 7, 3, "Du mußt das Klavierstück jeden Tag üben",
         "Das Klavierstück muß jeden Tag von dir geübt werden"},
        {32, 7, 2, "Sie können die Tür schließen", "Die Tür kann von Ihnen geschlossen werden"},
        {23, 4, 1, "Die Musiker haben Gitarren gespielt",
         "Gitarren sind von den Musikern gespielt worden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item) + " tense " + std::to_string(c.tense));
        // A new Question for each case keeps the cases independent. build() returns copies, so the
        // result outlives the temporary Question.
        const Built b = Question(c.item).build(tense_of(c.tense), c.modal);
        EXPECT_EQ(b.active, c.active);
        EXPECT_EQ(b.passive, c.passive);
    }
}

// Every item in every tense: rebuilding after any other tense gives what a fresh build
// gives, so a change of tense never loses or adds a word.
TEST(BuildTense, RebuildsAfterAnyTenseGiveTheSameLists) {
    for (int item = 1; item <= kItemCount; ++item) {
        Question q(item);
        std::vector<Built> fresh;
        // The reference results, one per tense in the order of kTenses, so that index t below
        // finds the one for kTenses[t].
        for (Tense tense : kTenses) fresh.push_back(q.build(tense, 2));
        for (Tense before : kTenses) {
            for (size_t t = 0; t < kTenses.size(); ++t) {
                // The build in between uses modal 3 and the checked one modal 2, so a modal form
                // left over from the first would differ from the reference.
                q.build(before, 3);
                const Built again = q.build(kTenses[t], 2);
                // ASSERT ends the test at the first difference; with every pair of tenses for
                // every item, one mistake could otherwise fill the log.
                ASSERT_EQ(again.active, fresh[t].active) << "item " << item;
                ASSERT_EQ(again.passive, fresh[t].passive) << "item " << item;
                ASSERT_EQ(again.active_categories, fresh[t].active_categories);
                ASSERT_EQ(again.passive_categories, fresh[t].passive_categories);
            }
        }
    }
}

// The first word of category 2 is the finite verb; a participle, infinitive or particle with the
// same category comes after it. The result 0 means there is none, and since word loops start at 1,
// no word is then left out of a comparison.
int finite_slot(const CategorySlots& cats) {
    for (int i = 1; i <= kMaxWords; ++i)
        if (cats[i] == 2) return i;
    return 0;
}

// How many words each tense adds, for every item: a separable particle is overwritten by
// the infinitive or participle, any other sentence grows; the passive always grows.
TEST(BuildTense, WordCountsGrowByTenseForEveryItem) {
    struct Growth {
        Tense tense;
        int plain;      // words added to a sentence, the passive always
        int separable;  // words added to an active sentence ending in a separable particle
    };
    // With the future perfect, item 1 grows from four words to six, "Man wird den Ball geworfen
    // haben", while item 96 grows from six to seven because the participle replaces "ab". The
    // passive of item 96 still gains two words, from five to seven.
    const Growth growths[] = {
        {Tense::present, 0, 0},         {Tense::imperfect, 0, 0},    {Tense::future, 1, 0},
        {Tense::present_perfect, 1, 0}, {Tense::past_perfect, 1, 0}, {Tense::future_perfect, 2, 1},
        {Tense::modal, 1, 0},
    };
    for (int item = 1; item <= kItemCount; ++item) {
        Question q(item);
        q.build(Tense::present, 1);
        // A copy is needed, since the builds below overwrite q.words and would change a reference
        // along with it.
        const WordLists present = q.words;
        // In the present tense, a last word of category 2 is taken as the particle: "ab" in item
        // 96. Item 1 ends in "Ball", category 3, and counts as plain.
        const bool separable = present.active.categories[present.active.word_count] == 2;
        for (const Growth& g : growths) {
            const int tense = tense_number(g.tense);
            q.build(g.tense, 1);
            EXPECT_EQ(q.words.active.word_count,
                      present.active.word_count + (separable ? g.separable : g.plain))
                << "item " << item << " tense " << tense;
            EXPECT_EQ(q.words.rodizav.word_count, present.rodizav.word_count + g.plain)
                << "item " << item << " tense " << tense;
            // Only the finite slot and a separable particle may change; every other word stays.
            for (int i = 1; i <= present.active.word_count; ++i) {
                // In the simple tenses the particle must still stand at the end, so it is compared
                // like any other word; only the other tenses may overwrite it.
                const bool particle =
                    separable && i == present.active.word_count && !is_simple_tense(g.tense);
                if (i != finite_slot(present.active.categories) && !particle) {
                    EXPECT_EQ(q.words.active.words[i], present.active.words[i]);
                }
            }
            // The passive needs no exception for a particle: its participle is already whole
            // ("abgeholt"), so only the finite slot may differ and new words follow behind.
            for (int i = 1; i <= present.rodizav.word_count; ++i) {
                if (i != finite_slot(present.rodizav.categories)) {
                    EXPECT_EQ(q.words.rodizav.words[i], present.rodizav.words[i]);
                }
            }
        }
    }
}

TEST(SplitSentences, WordsCategoriesAndEndMarks) {
    Question q1(1);
    q1.build(Tense::present, 1);
    EXPECT_EQ(q1.words.active.word_count, 4);
    EXPECT_EQ(q1.words.active.words[4], "Ball");
    EXPECT_EQ(categories(q1.words.active.categories, 4), (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(q1.words.active.end_mark, ".");

    Question q28(28);
    q28.build(Tense::present, 1);
    EXPECT_EQ(q28.words.rodizav.word_count, 5);
    // The stored words are CP437, so the literal is converted first; "ö" is one byte there and two
    // in UTF-8.
    EXPECT_EQ(q28.words.rodizav.words[5], cp437("geöffnet"));
    // The question word has category 0. The participle has 2 like the finite verb, so only their
    // order tells the two apart.
    EXPECT_EQ(categories(q28.words.rodizav.categories, 5), (std::vector<int>{0, 2, 3, 3, 2}));
    EXPECT_EQ(q28.words.rodizav.end_mark, "?");
    EXPECT_EQ(q28.words.active.end_mark, "?");

    // Nine code digits for eight words; a one-character word is a word of its own.
    Question q63(63);
    q63.build(Tense::present, 1);
    EXPECT_EQ(q63.words.active.word_count, 8);
    EXPECT_EQ(q63.words.active.words[7], "6");
    EXPECT_EQ(q63.words.active.words[8], "Uhr");
    EXPECT_EQ(categories(q63.words.active.categories, 8),
              (std::vector<int>{1, 2, 3, 3, 0, 0, 0, 0}))
        << "the article belongs to its object, the adverb to no category";
}

TEST(SplitSentences, DetachingOnceLeavesTheLastWordWhole) {
    ContentTables c;
    load_content(c);
    WordLists w;
    detach_end_marks(c, w, 28);
    // Detaching takes the mark away but leaves the sentence at its full field width.
    EXPECT_EQ(c.rodizav_sentence[28].size(), static_cast<size_t>(kSentenceField));
    // Splitting must not cut the sentence again. If each rebuild took a character off the end,
    // "Laden" would come out as "Lade" by the second round at the latest.
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        split_sentences(c, w, 28);
        EXPECT_EQ(w.active.words[5], "Laden");
        EXPECT_EQ(w.rodizav.end_mark, "?");
    }
}

TEST(SplitSentences, CodeDigitsThatAreNotDigitsCountAsZero) {
    ContentTables c{};
    set_item_count(c, 1);
    c.active_sentence[1] = "Wir lesen es";
    c.active_code[1] = "1x3";
    c.rodizav_sentence[1] = "Es wird gelesen";
    c.rodizav_code[1] = "322";
    WordLists w;
    // The 9s show whether the category of "lesen" is really written: the "x" has to produce a 0,
    // and a slot passed over would still hold 9.
    w.active.categories.fill(9);
    split_sentences(c, w, 1);
    EXPECT_EQ(categories(w.active.categories, 3), (std::vector<int>{1, 0, 3}));
}

// A one-item content with a verb whose imperfect is `imperfect`, in the sentence
// "<subject> <verb> es" or, verb first, "<verb> <subject> es".
ContentTables imperfect_fixture(std::string_view imperfect, int person, bool verb_first) {
    ContentTables c{};
    set_item_count(c, 1);
    // Slot 0 is unused; 1 to 4 are the infinitive, the third person singular, the imperfect and
    // the participle. Only the imperfect matters here, so the others are fillers.
    c.principal_parts[1] = {"", "x", "x", cp437(imperfect), "x"};
    c.active_person[1] = c.rodizav_person[1] = person;
    // "verb" is a filler too: the digit 2 in the code marks the slot that build_tense()
    // overwrites, the second word or, verb first, the first.
    c.active_sentence[1] = verb_first ? "verb wer es" : "wer verb es";
    c.active_code[1] = verb_first ? "213" : "123";
    c.rodizav_sentence[1] = "es wird x";
    c.rodizav_code[1] = "322";
    return c;
}

// The imperfect of each stored form for persons 1 to 7.
// clang-format off
TEST(BuildTense, ImperfectEndingsForEveryPerson) {
    struct Case {
        // The imperfect as the content stores it, with any separable particle behind it.
        const char* stored;
        std::array<const char*, 7> forms;
    };
    // Persons 1 and 3 take the stored form, and persons 4, 6 and 7 share one form. For "schloß"
    // the short vowel gives "schloss" + "est" for person 2 and "schloss" + "en" for person 4,
    // while person 5 adds only "t" and keeps the ß: "schloßt".
    const Case cases[] = {
        // A final ß after a short vowel becomes ss before "en" and "est"; after a long
        // vowel it stays.
        {"schloß",   {"schloß",  "schlossest", "schloß",  "schlossen", "schloßt", "schlossen", "schlossen"}},
        {"riß",      {"riß",     "rissest",    "riß",     "rissen",    "rißt",    "rissen",    "rissen"}},
        {"aß",       {"aß",      "aßest",      "aß",      "aßen",      "aßt",     "aßen",      "aßen"}},
        {"vergaß",   {"vergaß",  "vergaßest",  "vergaß",  "vergaßen",  "vergaßt", "vergaßen",  "vergaßen"}},
        {"ließ",     {"ließ",    "ließest",    "ließ",    "ließen",    "ließt",   "ließen",    "ließen"}},
        // The diphthong "ei" is long.
        {"reiß",     {"reiß",    "reißest",    "reiß",    "reißen",    "reißt",   "reißen",    "reißen"}},
        // "est" after s, ß and z for "du"; "est" and "et" after d or t.
        {"las",      {"las",     "lasest",     "las",     "lasen",     "last",    "lasen",     "lasen"}},
        {"wies",     {"wies",    "wiesest",    "wies",    "wiesen",    "wiest",   "wiesen",    "wiesen"}},
        {"schmolz",  {"schmolz", "schmolzest", "schmolz", "schmolzen", "schmolzt", "schmolzen", "schmolzen"}},
        {"fand",     {"fand",    "fandest",    "fand",    "fanden",    "fandet",  "fanden",    "fanden"}},
        {"bot",      {"bot",     "botest",     "bot",     "boten",     "botet",   "boten",     "boten"}},
        {"warf",     {"warf",    "warfst",     "warf",    "warfen",    "warft",   "warfen",    "warfen"}},
        // A final "e" is dropped before "en" only.
        {"spielte",  {"spielte", "spieltest",  "spielte", "spielten",  "spieltet", "spielten", "spielten"}},
        // A separable particle stays at the end of the sentence, not in the verb.
        {"holte ab", {"holte",   "holtest",    "holte",   "holten",    "holtet",  "holten",    "holten"}},
        {"las vor",  {"las",     "lasest",     "las",     "lasen",     "last",    "lasen",     "lasen"}},
    };
    for (const auto& c : cases) {
        for (int person = 1; person <= 7; ++person) {
            SCOPED_TRACE(std::string(c.stored) + " person " + std::to_string(person));
            // Both word orders are tried because a verb in the first slot must also get a capital:
            // "schloß" becomes "Schloß wer es".
            for (bool verb_first : {false, true}) {
                ContentTables content = imperfect_fixture(c.stored, person, verb_first);
                WordLists w;
                split_sentences(content, w, 1);
                build_tense(content, w, 1, Tense::imperfect, 1);
                // The conversion comes before capitalize_first(), which works on CP437 text; both
                // sides go back to UTF-8 only for the comparison, so a failure message can be
                // read.
                const std::string want = cp437(c.forms[person - 1]);
                EXPECT_EQ(utf8(w.active.words[verb_first ? 1 : 2]),
                          utf8(verb_first ? capitalize_first(want) : want));
                // For "holte ab" a fourth word would mean that the particle had been added to a
                // sentence that does not contain it.
                EXPECT_EQ(w.active.word_count, 3);
            }
        }
    }
}
// clang-format on

// A small letter, umlauts included, becomes its capital (a teacher's file may start a
// question with "Öffnen"); ß, which has no capital here, and anything else stay.
TEST(CapitalizeFirst, SmallLettersAndUmlautsBecomeCapitals) {
    // "z" and "{a" test the upper end of the letter range, as "{" follows "z" in ASCII. "ößx"
    // shows that only the first character changes, and the empty word must come back empty.
    const std::pair<const char*, const char*> cases[] = {
        {"holte", "Holte"},   {"wird", "Wird"}, {"muß", "Muß"}, {"bin", "Bin"}, {"übst", "Übst"},
        {"ärgert", "Ärgert"}, {"ößx", "Ößx"},   {"Sie", "Sie"}, {"6", "6"},     {"", ""},
        {"ßx", "ßx"},         {"z", "Z"},       {"{a", "{a"},
    };
    for (const auto& [word, expected] : cases)
        EXPECT_EQ(utf8(capitalize_first(cp437(word))), expected) << word;
}

TEST(BuildTense, ListsNeverGrowPastTwentyWords) {
    ContentTables c{};
    set_item_count(c, 1);
    c.principal_parts[1] = {"", "werfen", "wirft", "warf", "geworfen"};
    c.auxiliary_forms[1][1][3] = "wird";
    c.active_person[1] = c.rodizav_person[1] = 3;
    std::string sentence = "Man wirft";
    // Together with "Man wirft" this makes 22 words, two more than a list holds; the split keeps
    // the first 20 and drops "w21" and "w22".
    for (int i = 3; i <= 22; ++i) sentence += " w" + std::to_string(i);
    c.active_sentence[1] = c.rodizav_sentence[1] = sentence;
    c.active_code[1] = c.rodizav_code[1] = "12";
    WordLists w;
    split_sentences(c, w, 1);
    EXPECT_EQ(w.active.word_count, 20);
    EXPECT_EQ(w.active.words[20], "w20");
    // The future perfect would add two words, but the list is already full, so the count has to
    // stay at 20. The finite verb is replaced in its own slot and needs no room: "wirft" in slot 2
    // still becomes "wird".
    build_tense(c, w, 1, Tense::future_perfect, 1);
    EXPECT_EQ(w.active.word_count, 20);
    EXPECT_EQ(w.rodizav.word_count, 20);
    EXPECT_EQ(w.active.words[2], "wird");
}

TEST(BuildTense, AListWithoutVerbStaysAsSplit) {
    ContentTables c{};
    set_item_count(c, 1);
    c.principal_parts[1] = {"", "werfen", "wirft", "warf", "geworfen"};
    c.active_person[1] = c.rodizav_person[1] = 3;
    c.active_sentence[1] = c.rodizav_sentence[1] = "ohne Verb hier";
    // No digit is 2, so there is no verb slot to fill, and neither voice may be changed or
    // lengthened in any tense.
    c.active_code[1] = c.rodizav_code[1] = "013";
    for (Tense tense : kTenses) {
        // New lists for each tense, so that every build starts from nothing but the split.
        WordLists w;
        split_sentences(c, w, 1);
        build_tense(c, w, 1, tense, 1);
        // Joining up to the list's own word count also catches an auxiliary or participle added at
        // the end.
        EXPECT_EQ(joined(w.active.words, w.active.word_count), "ohne Verb hier");
        EXPECT_EQ(joined(w.rodizav.words, w.rodizav.word_count), "ohne Verb hier");
    }
}

}  // namespace

// The present tense of every person, for the verbs whose stems are hardest to conjugate:
// a stem ending in "t" with a changed vowel, a hissing sound, "-eln", a separable verb, and
// "wissen", whose singular has no ending.
TEST(PresentForms, EveryPersonOfVerbsWithDifficultStems) {
    struct Case {
        const char* parts[2];    // infinitive, third person singular
        // Index 0 is person 1. A separable verb is listed without its particle: "anhalten" gives
        // "halte", not "halte an".
        const char* persons[7];  // the first form for person 1..7
    };
    // The two given parts feed different persons. For "halten" and "hält", persons 2 and 3 take
    // the changed vowel ("hältst", "hält"), while person 5 goes back to the infinitive's stem:
    // "haltet". After a hissing sound person 2 adds only "t", so "lesen" gives "liest" for persons
    // 2 and 3 alike.
    const Case cases[] = {
        {{"halten", "hält"}, {"halte", "hältst", "hält", "halten", "haltet", "halten", "halten"}},
        {{"erhalten", "erhält"},
         {"erhalte", "erhältst", "erhält", "erhalten", "erhaltet", "erhalten", "erhalten"}},
        {{"enthalten", "enthält"},
         {"enthalte", "enthältst", "enthält", "enthalten", "enthaltet", "enthalten", "enthalten"}},
        {{"anhalten", "hält an"},
         {"halte", "hältst", "hält", "halten", "haltet", "halten", "halten"}},
        {{"braten", "brät"}, {"brate", "brätst", "brät", "braten", "bratet", "braten", "braten"}},
        {{"treten", "tritt"},
         {"trete", "trittst", "tritt", "treten", "tretet", "treten", "treten"}},
        {{"raten", "rät"}, {"rate", "rätst", "rät", "raten", "ratet", "raten", "raten"}},
        {{"erraten", "errät"},
         {"errate", "errätst", "errät", "erraten", "erratet", "erraten", "erraten"}},
        {{"wissen", "weiß"}, {"weiß", "weißt", "weiß", "wissen", "wißt", "wissen", "wissen"}},
        {{"arbeiten", "arbeitet"},
         {"arbeite", "arbeitest", "arbeitet", "arbeiten", "arbeitet", "arbeiten", "arbeiten"}},
        {{"finden", "findet"},
         {"finde", "findest", "findet", "finden", "findet", "finden", "finden"}},
        {{"laden", "lädt"}, {"lade", "lädst", "lädt", "laden", "ladet", "laden", "laden"}},
        {{"werfen", "wirft"}, {"werfe", "wirfst", "wirft", "werfen", "werft", "werfen", "werfen"}},
        {{"lesen", "liest"}, {"lese", "liest", "liest", "lesen", "lest", "lesen", "lesen"}},
        {{"essen", "ißt"}, {"esse", "ißt", "ißt", "essen", "eßt", "essen", "essen"}},
        {{"tanzen", "tanzt"}, {"tanze", "tanzt", "tanzt", "tanzen", "tanzt", "tanzen", "tanzen"}},
        {{"öffnen", "öffnet"},
         {"öffne", "öffnest", "öffnet", "öffnen", "öffnet", "öffnen", "öffnen"}},
        {{"sammeln", "sammelt"},
         {"sammle", "sammelst", "sammelt", "sammeln", "sammelt", "sammeln", "sammeln"}},
        {{"abholen", "holt ab"}, {"hole", "holst", "holt", "holen", "holt", "holen", "holen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts[0]);
        // Only the infinitive and the third person singular are filled in, so the present tense
        // has to be formed without the imperfect and the participle.
        const std::array<std::string, 5> parts = {"", cp437(c.parts[0]), cp437(c.parts[1]), "", ""};
        for (int person = 1; person <= 7; ++person) {
            const std::vector<std::string> forms = present_forms(parts, person);
            // front() on an empty vector is undefined, so the test must stop here if there is no
            // form at all. Further forms in the list are not compared; the first is the one
            // checked.
            ASSERT_FALSE(forms.empty()) << "person " << person;
            EXPECT_EQ(utf8(forms.front()), c.persons[person - 1]) << "person " << person;
        }
    }
}
