// The two spellings: single words and whole texts in both directions, the words of the
// built-in content and of the shipped example, the tables converted as a whole, and the
// grammar engine's forms built from converted tables.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>

#include "base/cp437.h"
#include "content/content.h"
#include "content/content_text.h"
#include "content/sentence_rows.h"
#include "content/spelling.h"
#include "grammar/words.h"
#include "test_support.h"

extern const char kExercisesText[];

namespace {

// A word or text in both spellings, UTF-8.
struct Pair {
    const char* traditional;
    const char* current;
};

const Pair kWords[] = {
    // ß after a short vowel becomes ss.
    {"muß", "muss"},
    {"mußt", "musst"},
    {"müßt", "müsst"},
    {"Muß", "Muss"},
    {"daß", "dass"},
    {"ißt", "isst"},
    {"vergißt", "vergisst"},
    {"Vergißt", "Vergisst"},
    {"läßt", "lässt"},
    {"schloß", "schloss"},
    {"gewußt", "gewusst"},
    {"wußte", "wusste"},
    {"mußte", "musste"},
    {"vermißt", "vermisst"},
    {"vermißte", "vermisste"},
    {"Schloß", "Schloss"},
    {"Schloßherr", "Schlossherr"},
    {"Schlußsatz", "Schlusssatz"},
    {"Fluß", "Fluss"},
    {"naß", "nass"},
    {"Haß", "Hass"},
    {"Faß", "Fass"},
    {"laß", "lass"},
    {"Paß", "Pass"},
    {"Kuß", "Kuss"},
    {"häßlich", "hässlich"},
    {"bißchen", "bisschen"},
    {"floß", "floss"},  // of fließen, beside the long noun Floß
    {"schoß", "schoss"},
    {"Geschoß", "Geschoss"},
    {"Rußland", "Russland"},
    {"Verdruß", "Verdruss"},
    // ß after a long vowel or a diphthong stays.
    {"aß", "aß"},
    {"aßen", "aßen"},
    {"aßt", "aßt"},
    {"saß", "saß"},
    {"besaß", "besaß"},
    {"vergaß", "vergaß"},
    {"fraß", "fraß"},
    {"gefräßig", "gefräßig"},
    {"ließ", "ließ"},
    {"hieß", "hieß"},
    {"weiß", "weiß"},
    {"heißt", "heißt"},
    {"schließt", "schließt"},
    {"Fleiß", "Fleiß"},
    {"Strauß", "Strauß"},
    {"außen", "außen"},
    {"groß", "groß"},
    {"Großmutter", "Großmutter"},
    {"Urgroßvater", "Urgroßvater"},
    {"größte", "größte"},
    {"Fuß", "Fuß"},
    {"Fußball", "Fußball"},
    {"barfuß", "barfuß"},
    {"süß", "süß"},
    {"Grüße", "Grüße"},
    {"grüßt", "grüßt"},
    {"Straße", "Straße"},
    {"Spaß", "Spaß"},
    {"Maß", "Maß"},
    {"gemäß", "gemäß"},
    {"regelmäßig", "regelmäßig"},
    {"bloß", "bloß"},
    {"stößt", "stößt"},
    {"Floß", "Floß"},
    {"Schoß", "Schoß"},
    {"Kloß", "Kloß"},
    {"büßt", "büßt"},
    {"Ruß", "Ruß"},
    {"Gefäß", "Gefäß"},
    // ss between vowels is the same in both.
    {"Wasser", "Wasser"},
    {"müssen", "müssen"},
    {"Schlüssel", "Schlüssel"},
    {"gegessen", "gegessen"},
    {"schlossen", "schlossen"},
    // Whole texts: blanks, digits and punctuation stay where they are.
    {"Man ißt das Frühstück schon um 6 Uhr.", "Man isst das Frühstück schon um 6 Uhr."},
    {"Weißt du, daß er den Fluß kennt?", "Weißt du, dass er den Fluss kennt?"},
    {"  muß  ", "  muss  "},
    {"", ""},
};

TEST(Spelling, WordsAndTextsInBothDirections) {
    for (const Pair& w : kWords) {
        const std::string traditional = cp437(w.traditional), current = cp437(w.current);
        EXPECT_EQ(utf8(current_spelling(traditional)), w.current) << w.traditional;
        EXPECT_EQ(utf8(traditional_spelling(current)), w.traditional) << w.current;
        // A text already in a spelling stays as it is.
        EXPECT_EQ(utf8(current_spelling(current)), w.current) << w.current;
        EXPECT_EQ(utf8(traditional_spelling(traditional)), w.traditional) << w.traditional;
        EXPECT_EQ(spelled(traditional, Spelling::current), current) << w.traditional;
        EXPECT_EQ(spelled(current, Spelling::traditional), traditional) << w.current;
    }
}

TEST(Spelling, TheFirstWordOnlyOneSpellingWrites) {
    struct Case {
        const char* text;
        const char* traditional_only;  // "": none
        const char* current_only;
    };
    const Case cases[] = {
        {"Er weiß, daß du mußt.", "daß", ""},
        {"Er weiß, dass du musst.", "", "dass"},
        {"Du musst, weil er das Schloß sah.", "Schloß", "musst"},
        {"Das Wasser ist heiß.", "", ""},
        {"", "", ""},
    };
    // A word found, or "" when there is none (no word is empty).
    const auto shown = [](const std::optional<std::string>& word) {
        return word ? utf8(*word) : std::string();
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown(first_traditional_only_word(cp437(c.text))), c.traditional_only) << c.text;
        EXPECT_EQ(shown(first_current_only_word(cp437(c.text))), c.current_only) << c.text;
    }
}

// Every German text of the tables: the praise words, the conjugations, and the principal
// parts, German glossary entries and sentences of each item.
std::vector<std::string> german_texts(const ContentTables& c) {
    std::vector<std::string> texts(c.praise_words.begin(), c.praise_words.end());
    for (const auto& auxiliary : c.auxiliary_forms)
        for (const auto& time : auxiliary) texts.insert(texts.end(), time.begin(), time.end());
    for (const auto& modal : c.modal_forms) texts.insert(texts.end(), modal.begin(), modal.end());
    for (int item = 1; item <= c.item_count; ++item) {
        const auto& parts = c.principal_parts[item];
        texts.insert(texts.end(), parts.begin(), parts.end());
        for (int k = 1; k <= c.glossary_count[item]; ++k)
            texts.push_back(c.glossary[item][2 * k - 1]);
        texts.emplace_back(sentence_text(c.active_sentence[item]));
        texts.emplace_back(sentence_text(c.rodizav_sentence[item]));
    }
    return texts;
}

// The words of the texts, cut at every character that is no letter.
std::set<std::string> words_of(const std::vector<std::string>& texts) {
    std::set<std::string> words;
    for (const std::string& text : texts) {
        std::string word;
        for (char c : text + " ") {
            const bool letter = std::isalpha(static_cast<unsigned char>(c)) ||
                                static_cast<unsigned char>(c) >= 0x80;
            if (letter) {
                word += c;
            } else if (!word.empty()) {
                words.insert(word);
                word.clear();
            }
        }
    }
    return words;
}

// The tables of the built-in content and of the shipped teacher's example.
std::vector<ContentTables> shipped_content() {
    return {parse_content(kExercisesText),
            parse_items_text(read_file(std::string(SATZ_DATA_DIR) + "/examples/kueche.txt"))};
}

// Every word with ß in the shipped content, in the current spelling, as a teacher
// writes it: a short vowel before ß gets ss, a long vowel or a diphthong keeps ß.
const std::map<std::string, std::string> kShippedEszettWords = {
    {"muß", "muss"},
    {"mußt", "musst"},
    {"müßt", "müsst"},
    {"ißt", "isst"},
    {"vergißt", "vergisst"},
    {"Vergißt", "Vergisst"},
    {"schloß", "schloss"},
    {"vermißt", "vermisst"},
    {"vermißte", "vermisste"},
    {"aß", "aß"},
    {"vergaß", "vergaß"},
    {"schließen", "schließen"},
    {"schließt", "schließt"},
    {"groß", "groß"},
    {"große", "große"},
    {"großen", "großen"},
    {"Großmutter", "Großmutter"},
};

TEST(Spelling, EveryEszettWordOfTheShippedContentAsATeacherWritesIt) {
    std::map<std::string, std::string> found;
    for (const ContentTables& c : shipped_content())
        for (const std::string& word : words_of(german_texts(c)))
            if (word.find(cp437_letter::kSharpS) != std::string::npos)
                found[utf8(word)] = utf8(current_spelling(word));
    EXPECT_EQ(found, kShippedEszettWords);
}

TEST(Spelling, EveryWordOfTheShippedContentComesBackUnchanged) {
    for (const ContentTables& c : shipped_content()) {
        EXPECT_EQ(c.spelling, Spelling::traditional);
        for (const std::string& word : words_of(german_texts(c))) {
            EXPECT_EQ(traditional_spelling(current_spelling(word)), word) << utf8(word);
            EXPECT_EQ(traditional_spelling(word), word) << utf8(word) << " is traditional";
        }
    }
}

std::string padded(std::string_view utf8_sentence) {
    std::string s = cp437(utf8_sentence);
    s.resize(kSentenceField, ' ');
    return s;
}

TEST(TablesSpelling, EveryGermanTextFollowsAndTheGlossesStay) {
    ContentTables c;
    load_content(c);
    // Item 1's glossary with a German entry that changes and an English gloss that the
    // traditional conversion would change if it were German.
    c.glossary[1][3] = cp437("der Fluß");
    c.glossary[1][4] = "river; class";
    const ContentTables traditional = c;
    set_spelling(c, Spelling::current);
    EXPECT_EQ(c.spelling, Spelling::current);
    const char* muessen[] = {"muss", "musst", "muss", "müssen", "müsst", "müssen", "müssen"};
    for (int person = 1; person <= 7; ++person)
        EXPECT_EQ(utf8(c.modal_forms[3][person]), muessen[person - 1]);
    EXPECT_EQ(utf8(c.principal_parts[63][2]), "isst");
    EXPECT_EQ(utf8(c.principal_parts[91][3]), "vermisste");
    EXPECT_EQ(c.active_sentence[63], padded("Man isst das Frühstück schon um 6 Uhr."));
    EXPECT_EQ(c.rodizav_sentence[91], padded("Du wirst von deinen Freunden nicht vermisst."));
    EXPECT_EQ(utf8(c.glossary[1][3]), "der Fluss");
    EXPECT_EQ(c.glossary[1][4], "river; class");

    set_spelling(c, Spelling::traditional);
    EXPECT_EQ(c.spelling, Spelling::traditional);
    EXPECT_EQ(c.modal_forms, traditional.modal_forms);
    EXPECT_EQ(c.auxiliary_forms, traditional.auxiliary_forms);
    EXPECT_EQ(c.praise_words, traditional.praise_words);
    EXPECT_EQ(c.principal_parts, traditional.principal_parts);
    EXPECT_EQ(c.glossary, traditional.glossary);
    EXPECT_EQ(c.active_sentence, traditional.active_sentence);
    EXPECT_EQ(c.rodizav_sentence, traditional.rodizav_sentence);
}

TEST(TablesSpelling, ASentenceWithoutItsEndMarkIsConvertedAndStaysPadded) {
    ContentTables c;
    load_content(c);
    WordLists w;
    detach_end_marks(c, w, 63);
    set_spelling(c, Spelling::current);
    EXPECT_EQ(c.active_sentence[63], padded("Man isst das Frühstück schon um 6 Uhr"));
    EXPECT_EQ(w.active.end_mark, ".");
    set_spelling(c, Spelling::traditional);
    EXPECT_EQ(c.active_sentence[63], padded("Man ißt das Frühstück schon um 6 Uhr"));
}

// Every form the engine builds from the converted tables is the traditional one in the
// current spelling: the imperfect of "schloß" ("schlossen", "schlosst"), the modal "muss".
TEST(TablesSpelling, EveryTenseBuiltFromConvertedTablesIsInTheCurrentSpelling) {
    ContentTables traditional;
    load_content(traditional);
    ContentTables current = traditional;
    set_spelling(current, Spelling::current);
    int changed = 0;
    for (int item = 1; item <= kItemCount; ++item) {
        for (Tense tense : kTenses) {
            for (int modal = 1; modal <= 3; ++modal) {
                // Fresh copies: detaching the end marks changes the stored sentences.
                ContentTables tables[2] = {traditional, current};
                WordLists built[2];
                for (int k = 0; k < 2; ++k) {
                    detach_end_marks(tables[k], built[k], item);
                    split_sentences(tables[k], built[k], item);
                    build_tense(tables[k], built[k], item, tense, modal);
                }
                for (Voice voice : {Voice::active, Voice::rodizav}) {
                    const Sentence& old_words = sentence_of(built[0], voice);
                    const Sentence& new_words = sentence_of(built[1], voice);
                    ASSERT_EQ(new_words.word_count, old_words.word_count) << item;
                    EXPECT_EQ(new_words.end_mark, old_words.end_mark) << item;
                    for (int i = 1; i <= old_words.word_count; ++i) {
                        EXPECT_EQ(new_words.words[i], current_spelling(old_words.words[i]))
                            << "item " << item << " tense " << tense_number(tense) << " modal "
                            << modal << ": " << utf8(old_words.words[i]);
                        changed += new_words.words[i] != old_words.words[i];
                    }
                }
            }
        }
    }
    EXPECT_GT(changed, 0) << "some form differs between the spellings";
}

// The current spelling makes no passive long that was short: an item is asked in the
// same tenses in both.
TEST(TablesSpelling, NoItemBecomesALongOne) {
    ContentTables traditional;
    load_content(traditional);
    ContentTables current = traditional;
    set_spelling(current, Spelling::current);
    for (int item = 1; item <= kItemCount; ++item) {
        const auto length = [&](const ContentTables& c) {
            return sentence_text(c.rodizav_sentence[item]).size() - 1;  // without the mark
        };
        EXPECT_EQ(length(current) > kLongPassive, length(traditional) > kLongPassive) << item;
    }
}

// One item in the five lines of a teacher's file.
std::string item_text(const char* parts, const char* glossary, const char* active,
                      const char* passive) {
    return std::string(parts) + "\n" + glossary + "\n1233, 3322, 3, 3\n" + active + "\n" + passive +
           "\n";
}

TEST(TablesSpelling, ATeachersFileIsReadInTheSpellingItIsWrittenIn) {
    struct Case {
        const char* name;
        std::string text;
        Spelling spelling;
    };
    const char* essen_old = "essen, ißt, aß, gegessen";
    const char* essen_new = "essen, isst, aß, gegessen";
    const char* werfen = "werfen, wirft, warf, geworfen";
    const Case cases[] = {
        {"principal parts before the sentences",
         item_text(essen_new, "1, essen, to eat", "Man ißt den Salat.", "Der Salat wird gegessen."),
         Spelling::current},
        {"traditional principal parts",
         item_text(essen_old, "1, essen, to eat", "Man isst den Salat.",
                   "Der Salat wird gegessen."),
         Spelling::traditional},
        {"a later item's principal parts",
         item_text(werfen, "1, der Fluß, river", "Man wirft den Ball.", "Der Ball wird geworfen.") +
             item_text(essen_new, "1, essen, to eat", "Man isst den Salat.",
                       "Der Salat wird gegessen."),
         Spelling::current},
        {"the glossary when the parts do not tell",
         item_text(werfen, "1, der Fluss, river", "Man wirft den Ball.", "Der Ball wird geworfen."),
         Spelling::current},
        {"a sentence when nothing else tells",
         item_text(werfen, "1, werfen, to throw", "Man wirft den Ball ins Faß.",
                   "Der Ball wird ins Faß geworfen."),
         Spelling::traditional},
        {"no word that tells",
         item_text(werfen, "1, werfen, to throw", "Man wirft den Ball.", "Der Ball wird geworfen."),
         Spelling::traditional},
    };
    for (const Case& c : cases) {
        const ContentTables tables = parse_items_text(c.text);
        EXPECT_EQ(tables.spelling, c.spelling) << c.name;
        EXPECT_EQ(items_spelling(tables), c.spelling) << c.name;
        // The built-in conjugations follow the file.
        EXPECT_EQ(utf8(tables.modal_forms[3][1]), c.spelling == Spelling::current ? "muss" : "muß")
            << c.name;
    }
    // The items stay as the teacher wrote them.
    const ContentTables current = parse_items_text(cases[0].text);
    EXPECT_EQ(current.active_sentence[1], padded("Man ißt den Salat."));
}

}  // namespace
