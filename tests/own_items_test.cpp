// A teacher's own file of items: the checks and their one-line messages, the bounds on
// the number of items, --check's nine forms, and a session drilled from such a file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <sstream>

#include "checks/content_reference.h"
#include "checks/content_rules.h"
#include "command_line.h"
#include "content/content_text.h"
#include "golden.h"
#include "program_run.h"

namespace {

// Many tests quote whole lines of this file, umlauts and punctuation included, and count on 20
// items with "waschen" first and "bezahlen" last. A change to the example has to be carried into
// those literals.
const std::string kExample = SATZ_DATA_DIR "/examples/kueche.txt";

// The shipped example with the first line equal to `original` replaced (or removed).
std::string example_with(const std::string& original, const std::string& replacement,
                         bool remove = false) {
    // Lines are compared whole, so a mere part of a line changes nothing and fails the EXPECT
    // below. A "\n" inside the replacement adds a line, and a removal moves the later lines up by
    // one; line numbers taken from the untouched example then hold only above that place.
    std::istringstream in(read_file(kExample));
    std::string out, line;
    bool done = false;
    while (std::getline(in, line)) {
        if (!done && line == original) {
            done = true;
            if (remove) continue;
            line = replacement;
        }
        out += line + "\n";
    }
    EXPECT_TRUE(done) << "no line \"" << original << "\" in the example";
    return out;
}

// Line number (from 1) of the first line equal to `text` in the example.
int example_line(const std::string& text) {
    // The 0 for a text not found is no real line number. EachFaultIsOneLineNamingFileLineAndItem
    // relies on it to tell a replacement from a line that still stands in the example.
    std::istringstream in(read_file(kExample));
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        if (line == text) return number;
    return 0;
}

// The item blocks of the example without its notes, `copies` times over.
std::string example_items(int copies) {
    // Dropping notes and empty lines leaves five lines for each item, so one copy is 100 lines and
    // 20 items, and copies can be joined or cut without a separator. Line numbers in this text are
    // not those of the example file.
    std::istringstream in(read_file(kExample));
    std::string items, line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') items += line + "\n";
    std::string out;
    for (int k = 0; k < copies; ++k) out += items;
    return out;
}

// What one load leaves behind. Each message in err ends in a newline, so a test that compares err
// as a whole also fails on an unexpected second message.
struct Loaded {
    int status;
    std::string err;
    ContentTables items;
};

Loaded load(const std::filesystem::path& file) {
    Loaded l;
    TextOut err = text_into(l.err);
    l.status = load_items_file(file.string(), l.items, err);
    return l;
}

TEST(OwnItems, ShippedExamplePasses) {
    const Loaded l = load(kExample);
    EXPECT_EQ(l.status, kExitOk) << l.err;
    EXPECT_EQ(l.err, "");
    EXPECT_EQ(l.items.item_count, 20);
    EXPECT_EQ(utf8(sentence_text(l.items.active_sentence[20])),
              "Warum bezahlt der Vater die Rechnung?");
    EXPECT_EQ(l.items.tense_names[1], "Present") << "the short tables stay built in";
}

// One line changed in the example and the message it must give. The two places can differ: a code
// digit left out is reported on the sentence whose words it no longer matches, so the reported
// line is kept apart from the changed one.
struct Fault {
    const char* what;
    int item;
    const char* original;     // a line of the example
    const char* replacement;  // what the fixture has there instead; null: a NUL inside
    const char* at;           // the line the fault is reported on; null: the replaced one
    const char* message;      // the whole message after "FILE:LINE: item N: "
};

// The numbers in the messages follow from the fixtures. "33211" has 5 digits for the 6 words of
// "Der Salat wird von mir gewaschen." A glossary count of 7 asks for 1 + 2 * 7 = 15 fields, the
// count and seven pairs, where the line has 5. The long sentence has 70 characters with its full
// stop, "ü" counted as one although it takes two bytes in UTF-8. Control and direction characters
// are named by code alone, while "€" and "←" are also shown.
const Fault kFaults[] = {
    {"passive code one digit short", 1, "1233, 332112, 1, 3", "1233, 33211, 1, 3",
     "Der Salat wird von mir gewaschen.", "the passive sentence has 6 words but 5 codes"},
    {"category digit 4", 1, "1233, 332112, 1, 3", "1234, 332112, 1, 3", "1234, 332112, 1, 3",
     "active code \"1234\" may hold only the digits 0 to 3"},
    {"person of the finite verb", 1, "1233, 332112, 1, 3", "1233, 332112, 3, 3", nullptr,
     "active person 3 does not agree with \"Ich\" and \"wasche\": it is 1"},
    {"werden of another person", 1, "Der Salat wird von mir gewaschen.",
     "Der Salat werden von mir gewaschen.", "Der Salat werden von mir gewaschen.",
     "passive verb \"werden\" does not agree with the subject \"Der Salat\", person 3: \"wird\""},
    {"participle not the principal part", 1, "Der Salat wird von mir gewaschen.",
     "Der Salat wird von mir gewascht.", "Der Salat wird von mir gewascht.",
     "last passive word \"gewascht\" must be the participle \"gewaschen\""},
    {"participle of two words", 1, "waschen, wäscht, wusch, gewaschen",
     "waschen, wäscht, wusch, ge waschen", "waschen, wäscht, wusch, ge waschen",
     "participle \"ge waschen\" must be one word"},
    {"known verb with a wrong part", 8, "essen, ißt, aß, gegessen", "essen, ißt, aß, geessen",
     "essen, ißt, aß, geessen",
     "principal parts \"essen, ißt, aß, geessen\" should be \"essen, ißt, aß, gegessen\""},
    {"glossary without the verb", 1, "2, waschen, to wash, der Salat, lettuce",
     "1, der Salat, lettuce", "1, der Salat, lettuce", "glossary lacks the verb \"waschen\""},
    {"glossary count 7", 1, "2, waschen, to wash, der Salat, lettuce",
     "7, waschen, to wash, der Salat, lettuce", "7, waschen, to wash, der Salat, lettuce",
     "glossary has 5 fields; expected 15"},
    {"agent pronoun of another person", 1, "Der Salat wird von mir gewaschen.",
     "Der Salat wird von dir gewaschen.", "Der Salat wird von dir gewaschen.",
     "agent \"von dir\" must be the active subject \"Ich\" after \"von\": \"von mir\""},
    {"sentence over 64 characters", 1, "Ich wasche den Salat.",
     "Ich wasche den Salat und die Tomaten und die Gurken für das Abendbrot.",
     "Ich wasche den Salat und die Tomaten und die Gurken für das Abendbrot.",
     "active sentence has 70 characters; at most 64 with its mark"},
    {"an escape character, named and not repeated", 1, "Ich wasche den Salat.",
     "Ich wasche den \x1b[2JSalat.", "Ich wasche den \x1b[2JSalat.",
     "active sentence holds a control character (byte 0x1B)"},
    {"a NUL byte", 1, "Ich wasche den Salat.", nullptr, nullptr,
     "active sentence holds a control character (byte 0x00)"},
    {"a character the screen cannot show", 1, "Ich wasche den Salat.",
     "Ich wasche den Salat für 2€.", "Ich wasche den Salat für 2€.",
     "active sentence has a character the screen cannot show: \"€\" (U+20AC)"},
    {"the one-character CSI", 1, "Ich wasche den Salat.", "Ich wasche den Salat\u009B2J.",
     "Ich wasche den Salat\u009B2J.",
     "active sentence has a character the screen cannot show: U+009B"},
    {"a right-to-left override", 1, "Ich wasche den Salat.", "Ich wasche den \u202ESalat.",
     "Ich wasche den \u202ESalat.",
     "active sentence has a character the screen cannot show: U+202E"},
    {"the picture of a control code", 1, "Ich wasche den Salat.", "Ich wasche den Sa←l♪at.",
     "Ich wasche den Sa←l♪at.", "active sentence has a character no key can type: \"←\" (U+2190)"},
};

// Each fault kind in a file of its own gives exactly one line naming file, line and item.
TEST(OwnItems, EachFaultIsOneLineNamingFileLineAndItem) {
    TempDir dir;
    // Each round writes the same file name anew. The NUL fixture gives its length, 22, as 14
    // characters, the NUL and 7 more; without a length the string would end after "den".
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.what);
        // A C string cannot hold a NUL: that fixture is built here.
        const std::string replacement = f.replacement != nullptr
                                            ? std::string(f.replacement)
                                            : std::string("Ich wasche den\0 Salat.", 22);
        const std::filesystem::path file = dir / "lesson3.txt";
        write_file(file, example_with(f.original, replacement));
        // A replaced line keeps the number of the line it replaced.
        int at = f.at != nullptr ? example_line(f.at) : 0;
        // The passive sentence named for the code one digit short still stands in the example, so
        // its own line is used. A replacement such as "1234, 332112, 1, 3" does not, so
        // example_line gives 0 and the line of the original is taken, as for a null at.
        if (at == 0) at = example_line(f.original);
        const Loaded l = load(file);
        // Only the text up to the first newline is compared below. With an empty err, find gives
        // npos, and npos + 1 wraps to 0, so an empty string is compared and the check fails.
        EXPECT_EQ(l.status, kExitFileError);
        // The fault comes first; a few mistakes break a second rule too, each on its line.
        EXPECT_EQ(l.err.substr(0, l.err.find('\n') + 1), file.string() + ":" + std::to_string(at) +
                                                             ": item " + std::to_string(f.item) +
                                                             ": " + f.message + "\n");
    }
}

// The example with its first item replaced by `block` (five lines).
std::string example_with_first_item(const std::array<std::string, 5>& block) {
    std::istringstream in(read_file(kExample));
    std::string out, line;
    int skip = 0;
    while (std::getline(in, line)) {
        if (line == "waschen, wäscht, wusch, gewaschen") {
            for (const std::string& b : block) out += b + "\n";
            // The matched line is itself the first of the five to drop: the test below runs in the
            // same round and leaves skip at 4. The item's lines must stand together in the
            // example, since a note between them would be counted as well.
            skip = 5;
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        out += line + "\n";
    }
    return out;
}

// A teacher's slips, each on an item of its own kind: one message, on the line to mend,
// with the right fix; and right German that must pass.
TEST(OwnItems, EachSlipOfATeacherGivesOneMessageOnTheLineToMend) {
    using Block = std::array<const char*, 5>;
    // The codes line holds one digit for each word of the active sentence, then of the passive
    // one, then the two persons. "Der Lehrer erklärt die Regel." is 11233: doer 1 1, verb 2,
    // object 3 3. The passive begins with the former object and is 332112. Words outside these
    // roles take 0, as "im Unterricht sehr genau" does in a case further down.
    const Block lehrer = {"erklären, erklärt, erklärte, erklärt",
                          "3, erklären, to explain, der Lehrer, teacher, die Regel, rule",
                          "11233, 332112, 3, 3", "Der Lehrer erklärt die Regel.",
                          "Die Regel wird vom Lehrer erklärt."};
    const Block hefte = {"korrigieren, korrigiert, korrigierte, korrigiert",
                         "3, korrigieren, to correct, der Lehrer, teacher, das Heft, exercise book",
                         "11233, 332112, 3, 6", "Der Lehrer korrigiert die Hefte.",
                         "Die Hefte werden vom Lehrer korrigiert."};
    // The two null lines are taken from lehrer by the loop below. With the plural doer the agent
    // grows to "von den Lehrern", three words, so the passive code has 7 digits instead of 6.
    const Block lehrer_plural = {nullptr, nullptr, "11233, 3321112, 6, 3",
                                 "Die Lehrer erklären die Regel.",
                                 "Die Regel wird von den Lehrern erklärt."};
    // A base item with some lines exchanged, so that only the lines under test are written out.
    // changed may be given fewer than five entries: the language sets the rest to null, which
    // means the base's line.
    struct Case {
        const char* name;
        Block base;
        Block changed;        // null: the base's line
        int line;             // line of the item (1-5) the message is on; 0: the item passes
        const char* message;  // after "FILE:LINE: item 1: "
    };
    // Some cases stand in pairs at a limit. "die Regel" has 9 characters: with a gloss of 53 it
    // makes 62 and is refused, with one of 52 it makes 61 and passes. "sehr genau" gives a Future
    // Perfect of 71 characters with its full stop; "immer genau" makes it 72, and the fault is
    // reported. The person cases show which line is blamed: the codes line if only the digit is
    // off, but the sentence if the form of werden disagrees with its subject.
    const Case cases[] = {
        {"werden of another person than the subject",
         lehrer,
         {nullptr, nullptr, "11233, 332112, 3, 1", nullptr, "Die Regel werde vom Lehrer erklärt."},
         5,
         "passive subject \"Die Regel\" is person 3: it takes \"wird\", not \"werde\", and the "
         "same person on the codes line"},
        {"a plural subject with a singular person digit",
         hefte,
         {nullptr, nullptr, "11233, 332112, 3, 3", nullptr, nullptr},
         3,
         "passive person 3 does not agree with \"Die Hefte\" and \"werden\": it is 6"},
        {"a plural subject with a singular werden",
         hefte,
         {nullptr, nullptr, "11233, 332112, 3, 3", nullptr,
          "Die Hefte wird vom Lehrer korrigiert."},
         5,
         "passive subject \"Die Hefte\" is person 6: it takes \"werden\", not \"wird\", and the "
         "same person on the codes line"},
        {"a wrong person digit",
         lehrer,
         {nullptr, nullptr, "11233, 332112, 1, 3"},
         3,
         "active person 1 does not agree with \"Der Lehrer\" and \"erklärt\": it is 3"},
        {"the polite Sie with the digit of they",
         lehrer,
         {nullptr, nullptr, "1233, 332112, 6, 3", "Sie erklären die Regel.",
          "Die Regel wird von Ihnen erklärt."},
         3,
         "active person 6 does not agree with \"Sie\" and \"erklären\": it is 7"},
        {"active codes with subject and object swapped",
         lehrer,
         {nullptr, nullptr, "33211, 332112, 3, 3"},
         3,
         "the active codes swap the roles: the subject \"Der Lehrer\" is 1, the object \"die "
         "Regel\" 3"},
        {"passive codes with subject and agent swapped",
         lehrer,
         {nullptr, nullptr, "11233, 112332, 3, 3"},
         3,
         "the passive codes swap the roles: the agent \"vom Lehrer\" is 1, the subject \"Die "
         "Regel\" 3"},
        {"another doer as the agent",
         lehrer,
         {nullptr, nullptr, nullptr, nullptr, "Die Regel wird vom Direktor erklärt."},
         5,
         "agent \"vom Direktor\" must be the active subject \"Der Lehrer\" after \"von\": \"vom "
         "Lehrer\""},
        {"another thing as the passive subject",
         lehrer,
         {nullptr, nullptr, nullptr, nullptr, "Die Aufgabe wird vom Lehrer erklärt."},
         5,
         "passive subject \"Die Aufgabe\" must be the active object \"die Regel\" in the "
         "nominative: \"Die Regel\""},
        {"no dative after von",
         lehrer_plural,
         {nullptr, nullptr, nullptr, nullptr, "Die Regel wird von die Lehrer erklärt."},
         5,
         "after \"von\" comes the dative, not \"die\": \"von die Lehrer\" should be \"von den "
         "Lehrern\""},
        {"the du form as the er form",
         lehrer,
         {"erklären, erklärst, erklärte, erklärt"},
         1,
         "present \"erklärst\" is the du form: the er form is \"erklärt\""},
        {"ge- after an inseparable prefix",
         lehrer,
         {"erklären, erklärt, erklärte, geerklärt"},
         1,
         "participle \"geerklärt\" takes no \"ge-\" after the prefix \"er-\": \"erklärt\""},
        {"a principal part left out",
         lehrer,
         {"erklären, erklärt, erklärte"},
         1,
         "principal parts has 3 fields; expected 4"},
        {"a double blank",
         lehrer,
         {nullptr, nullptr, nullptr, "Der Lehrer  erklärt die Regel."},
         4,
         "active sentence needs single blanks between words and none before its mark"},
        {"a code digit too many",
         lehrer,
         {nullptr, nullptr, "112333, 332112, 3, 3"},
         3,
         "active code \"112333\" has 6 digits for 5 words: one digit per word"},
        {"a glossary pair too long for the dictionary",
         lehrer,
         {nullptr,
          "3, erklären, to explain, der Lehrer, teacher, die Regel, rule that each pupil of the "
          "class has to keep in mind"},
         2,
         "glossary pair \"die Regel\" has 62 characters with its gloss; the dictionary shows "
         "at most 61"},
        {"the longest glossary pair the dictionary shows",
         lehrer,
         {nullptr,
          "3, erklären, to explain, der Lehrer, teacher, die Regel, rule that each pupil of a "
          "class has to keep in mind."},
         0,
         ""},
        {"a principal part too long for the verb forms",
         lehrer,
         {"erklären, erklärt, erklärte, erklärtxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
         1,
         "principal part \"erklärtxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\" has 47 characters; "
         "the verb forms show at most 46"},
        {"a comma inside a gloss",
         lehrer,
         {nullptr, "3, erklären, to explain, to make clear, der Lehrer, teacher, die Regel, rule"},
         2,
         "glossary has 8 fields for 3 pairs: a gloss may not contain a comma"},
        {"a semicolon for a comma in the codes",
         lehrer,
         {nullptr, nullptr, "11233; 332112, 3, 3"},
         3,
         "codes are separated by commas, not \";\""},
        {"codes left to the checker",
         lehrer,
         {nullptr, nullptr, "?"},
         3,
         "codes not written yet; these would fit:\n    11233, 332112, 3, 3"},
        {"codes left to the checker for a sentence without a form of its verb",
         lehrer,
         {nullptr, nullptr, "?", "Der Lehrer erklärte die Regel."},
         3,
         "codes not written yet; the checker finds no verb form of \"erklären\" to propose "
         "them from"},
        {"the longest passive whose every row fits: 58 characters, 71 in the Future Perfect",
         lehrer,
         {nullptr, nullptr, "112330000, 3321100002, 3, 3",
          "Der Lehrer erklärt die Regel im Unterricht sehr genau.",
          "Die Regel wird vom Lehrer im Unterricht sehr genau erklärt."},
         0,
         ""},
        {"a passive whose Future Perfect row reaches column 77",
         lehrer,
         {nullptr, nullptr, "112330000, 3321100002, 3, 3",
          "Der Lehrer erklärt die Regel im Unterricht immer genau.",
          "Die Regel wird vom Lehrer im Unterricht immer genau erklärt."},
         5,
         "passive in the Future Perfect does not fit its row (columns 6 to 77): \"Die Regel wird "
         "vom Lehrer im Unterricht immer genau erklärt worden sein.\""},
        {"capital umlauts",
         lehrer,
         {nullptr, "3, erklären, to explain, der Lehrer, teacher, die Übung, exercise", nullptr,
          "Der Lehrer erklärt die Übung.", "Die Übung wird vom Lehrer erklärt."},
         0,
         ""},
        {"a question that starts with a capital umlaut",
         lehrer,
         {"öffnen, öffnet, öffnete, geöffnet", "2, öffnen, to open, die Tür, door",
          "2133, 233112, 7, 3", "Öffnen Sie die Tür?", "Wird die Tür von Ihnen geöffnet?"},
         0,
         ""},
        {"the du form of a stem in t with a changed vowel",
         lehrer,
         {"halten, hält, hielt, gehalten", "2, halten, to hold, die Tasse, cup",
          "1233, 332112, 2, 3", "Du hältst die Tasse.", "Die Tasse wird von dir gehalten."},
         0,
         ""},
        {"a verb-first question with a verb in -ern",
         lehrer,
         {"verbessern, verbessert, verbesserte, verbessert",
          "3, verbessern, to improve, der Lehrer, teacher, der Aufsatz, essay",
          "21133, 233112, 3, 3", "Verbessert der Lehrer den Aufsatz?",
          "Wird der Aufsatz vom Lehrer verbessert?"},
         0,
         ""},
    };
    const int first_line = example_line("waschen, wäscht, wusch, gewaschen");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<std::string, 5> block;
        for (size_t k = 0; k < 5; ++k)
            block[k] = c.changed[k] != nullptr ? c.changed[k]
                       : c.base[k] != nullptr  ? c.base[k]
                                               : lehrer[k];
        TempDir dir;
        write_file(dir / "schule.txt", example_with_first_item(block));
        const Loaded l = load(dir / "schule.txt");
        if (c.line == 0) {
            EXPECT_EQ(l.status, kExitOk);
            EXPECT_EQ(l.err, "");
            continue;
        }
        EXPECT_EQ(l.status, kExitFileError);
        // The whole of err is compared, so a second message about the same slip fails the case.
        // One message may span lines: the one that proposes codes has a newline inside.
        EXPECT_EQ(l.err, (dir / "schule.txt").string() + ":" +
                             std::to_string(first_line + c.line - 1) + ": item 1: " + c.message +
                             "\n");
    }
}

// In UTF-8 each byte of a character beyond ASCII has its top bit set, so testing that bit is
// enough, whether char is signed or not. An empty line counts as ASCII.
bool is_ascii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// A slip repeated through a whole file is told by its first fifty faults and a count of
// the rest; each line of 208 commas is one fault of its line, not one per empty field.
TEST(OwnItems, ARepeatedSlipGivesFiftyLinesAndTheCountOfTheRest) {
    TempDir dir;
    std::string commas;
    // 4995 lines are 999 items of five lines, the most a file may hold, and at 209 bytes a line
    // they make 1,043,955 bytes, just under 1,048,576. So neither the bound on items nor the one
    // on size answers first, and the faults of the lines are what is counted.
    for (int line = 0; line < 4995; ++line) commas += std::string(208, ',') + "\n";
    write_file(dir / "commas.txt", commas);
    const Loaded l = load(dir / "commas.txt");
    EXPECT_EQ(l.status, kExitFileError);
    const std::string prefix = (dir / "commas.txt").string();
    EXPECT_EQ(std::count(l.err.begin(), l.err.end(), '\n'), 51);
    // The search starts at size - 2, in front of the newline that ends the text, so it finds the
    // end of the line before; one further on, the last line begins.
    const std::string last = l.err.substr(l.err.rfind('\n', l.err.size() - 2) + 1);
    EXPECT_TRUE(last.starts_with(prefix + ": ") && last.ends_with(" more faults not shown\n"))
        << last;
}

// A file's name is shown with every control character named by its code, so that a name
// cannot send a command to the terminal that shows the message.
TEST(OwnItems, AFileNameIsShownWithoutItsControlCharacters) {
    TempDir dir;
    // ESC ] 0 ; TITLE BEL is the sequence by which many terminals set their window title. No file
    // of that name is written, so the load fails and its message has to show the name.
    const Loaded l = load(dir / "x\x1b]0;TITLE\x07");
    EXPECT_EQ(l.status, kExitFileError);
    EXPECT_EQ(l.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(l.err.find('\x07'), std::string::npos);
    EXPECT_NE(l.err.find("xU+001B]0;TITLEU+0007"), std::string::npos) << l.err;
}

// A file of items larger than a megabyte is refused unread: 999 items take a third of it.
TEST(OwnItems, AFileOfMoreThanAMegabyteIsRefused) {
    TempDir dir;
    // Whole, correct items up to at least 3 * 2^19 = 1,572,864 bytes. That is also far more than
    // 999 items, yet the message about the size stands alone, so the size is judged before the
    // items are counted.
    std::string big;
    while (big.size() < (3u << 19)) big += example_items(1);  // one and a half megabytes
    write_file(dir / "big.txt", big);
    const Loaded l = load(dir / "big.txt");
    EXPECT_EQ(l.status, kExitFileError);
    EXPECT_EQ(l.err, (dir / "big.txt").string() +
                         ": the file is larger than 1 MB, far more than 999 items take\n");
}

// A file is checked in its own spelling: the current one as well as the traditional one,
// and --check says which; a file that mixes them gets one message naming a word of each.
TEST(OwnItems, AFileIsCheckedInItsOwnSpelling) {
    TempDir dir;
    std::string current = read_file(kExample);
    // "ißt" is four bytes in UTF-8, since "ß" takes two, hence the length 4. Each search starts
    // again from the beginning and comes to an end because "isst" contains no "ißt". "aß" is left
    // alone, as both spellings write it so.
    for (size_t at; (at = current.find("ißt")) != std::string::npos;)
        current.replace(at, 4, "isst");
    write_file(dir / "current.txt", current);
    std::string text, err_text;
    TextOut out = text_into(text), err = text_into(err_text);
    EXPECT_EQ(perform({Action::check, {}, (dir / "current.txt").string()}, out, err), kExitOk)
        << err_text;
    EXPECT_NE(text.find("items pass every check in the current spelling."), std::string::npos);
    EXPECT_NE(text.find("Man isst die Nudeln mit einer Gabel."), std::string::npos);

    write_file(dir / "mixed.txt",
               example_with("essen, ißt, aß, gegessen", "essen, isst, aß, gegessen"));
    const Loaded l = load(dir / "mixed.txt");
    EXPECT_EQ(l.status, kExitFileError);
    // Only the principal parts were changed to "isst"; the sentence of the same item keeps "ißt".
    // The message stands on the line of the traditional word, here the sentence, although the
    // other word comes earlier in the file.
    const int parts = example_line("essen, ißt, aß, gegessen");
    const int sentence = example_line("Man ißt die Nudeln mit einer Gabel.");
    EXPECT_EQ(l.err, (dir / "mixed.txt").string() + ":" + std::to_string(sentence) +
                         ": item 8: the file mixes the traditional spelling (\"ißt\", line " +
                         std::to_string(sentence) + ") and the current one (\"isst\", line " +
                         std::to_string(parts) + "): write it in one\n");
}

// A file in another character set than UTF-8 gives one message, not one per umlaut.
TEST(OwnItems, AFileNotInUtf8GivesOneMessage) {
    TempDir dir;
    std::string latin1;
    const std::string text = read_file(kExample);
    // decode_utf8 moves i past the character it reads, which is why the loop has no step of its
    // own. Code points below 256 equal their Latin-1 byte, so "ä" (U+00E4) becomes the single byte
    // 0xE4; higher ones become a question mark.
    for (size_t i = 0; i < text.size();) {
        const char32_t u = decode_utf8(text, i);
        latin1 += u < 256 ? static_cast<char>(u) : '?';
    }
    write_file(dir / "latin1.txt", latin1);
    const Loaded l = load(dir / "latin1.txt");
    EXPECT_EQ(l.status, kExitFileError);
    // The message names the example's first line with a letter beyond ASCII.
    std::istringstream in(read_file(kExample));
    // Grows once for each leading line that is pure ASCII, so it stops on the number of the first
    // line that is not: with four such lines ahead it ends at 5.
    int first = 1;
    for (std::string line; std::getline(in, line) && is_ascii(line);) ++first;
    EXPECT_EQ(l.err, (dir / "latin1.txt").string() + ":" + std::to_string(first) +
                         ": the file is not UTF-8 text (from this line on): save it as UTF-8\n");
}

// One slip gives one line: a line missing or doubled is named where it breaks an item
// (the items after it are not checked as shifted), and a sentence whose words and codes
// cannot be read is not also checked for its verbs and roles.
TEST(OwnItems, OneSlipGivesOneLine) {
    // Here line and message make up the whole of err, not just its first line as in the fault
    // table, so a follow-up message about the same slip fails the case.
    struct Slip {
        const char* name;
        std::string text;
        int line;
        std::string message;
    };
    const std::string first_item = "waschen, wäscht, wusch, gewaschen";
    const std::string last_item = "bezahlen, bezahlt, bezahlte, bezahlt";
    // The newline in the replacement puts a copy of the active sentence after the passive one. The
    // item then has six lines, and the message names the span from its first line n to n + 5.
    const std::string doubled =
        example_with("Der Salat wird von mir gewaschen.",
                     "Der Salat wird von mir gewaschen.\nIch wasche den Salat.");
    // The expected lines are looked up in the untouched example and still hold in the changed
    // text: the named line stands above the one removed or added, or the change keeps the number
    // of lines.
    const Slip slips[] = {
        {"a line of the last item left out",
         example_with("Warum wird die Rechnung vom Vater bezahlt?", "", true),
         example_line(last_item), "item 20: the item has 4 of its 5 lines"},
        {"a line of the first item left out",
         example_with("Der Salat wird von mir gewaschen.", "", true), example_line(first_item),
         "item 1: the item has 4 of its 5 lines"},
        {"a line doubled", doubled, example_line(first_item),
         "item 1: lines " + std::to_string(example_line(first_item)) + " to " +
             std::to_string(example_line(first_item) + 5) +
             " hold 6 lines, which are no whole items of 5 lines"},
        {"a code digit left out", example_with("1233, 332112, 1, 3", "1233, 33211, 1, 3"),
         example_line("Der Salat wird von mir gewaschen."),
         "item 1: the passive sentence has 6 words but 5 codes"},
        {"a full stop left out",
         example_with("Der Salat wird von mir gewaschen.", "Der Salat wird von mir gewaschen"),
         example_line("Der Salat wird von mir gewaschen."),
         "item 1: passive sentence must end in \".\" or \"?\""},
    };
    for (const Slip& slip : slips) {
        TempDir dir;
        write_file(dir / "slip.txt", slip.text);
        const Loaded l = load(dir / "slip.txt");
        EXPECT_EQ(l.status, kExitFileError) << slip.name;
        EXPECT_EQ(l.err, (dir / "slip.txt").string() + ":" + std::to_string(slip.line) + ": " +
                             slip.message + "\n")
            << slip.name;
    }
}

TEST(OwnItems, TwentyToNineHundredNinetyNineItems) {
    TempDir dir;
    const std::string twenty = example_items(1);
    // The cut falls just before the principal parts of item 20, which leaves 19 whole items ending
    // in a newline.
    const std::string nineteen = twenty.substr(0, twenty.rfind("bezahlen, bezahlt"));
    struct Case {
        const char* name;
        std::string text;
        bool passes;
    };
    // 999 items: 49 copies of the 20 and the first 19 again.
    const Case cases[] = {
        {"19 items", nineteen, false},
        {"20 items", twenty, true},
        {"999 items", example_items(49) + nineteen, true},
        {"1000 items", example_items(50), false},
        {"empty", "", false},
    };
    // In the file of 999 the first 19 items occur 50 times each and the last one 49 times, so a
    // repeated item is no fault in itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(dir / "items.txt", c.text);
        const Loaded l = load(dir / "items.txt");
        EXPECT_EQ(l.status, c.passes ? kExitOk : kExitFileError) << l.err;
        if (c.passes) {
            EXPECT_EQ(l.err, "");
        } else {
            // Too few, too many and none at all share this message, and it must be the only line.
            EXPECT_NE(l.err.find("items; a file holds 20 to 999"), std::string::npos) << l.err;
            EXPECT_EQ(std::count(l.err.begin(), l.err.end(), '\n'), 1) << l.err;
        }
    }
}

TEST(OwnItems, MissingAndUnreadableFilesAreNamed) {
    TempDir dir;
    EXPECT_EQ(load(dir / "lesson3.txt").err,
              "File not found: " + (dir / "lesson3.txt").string() + "\n");
    write_file(dir / "locked.txt", example_items(1));
    // Mode 0 takes every permission away, but root may read the file all the same. The load
    // therefore goes through as_ordinary_user, so that the refusal is also seen when the tests run
    // as root.
    chmod((dir / "locked.txt").c_str(), 0);
    const std::string err = as_ordinary_user([&] { return load(dir / "locked.txt").err; });
    EXPECT_EQ(err, "Permission denied: " + (dir / "locked.txt").string() + "\n");
}

TEST(OwnItems, CheckPrintsEveryItemInNineFormsOnlyWhenThereIsNoFault) {
    TempDir dir;
    std::string text, err_text;
    TextOut out = text_into(text), err = text_into(err_text);
    EXPECT_EQ(perform({Action::check, {}, kExample}, out, err), kExitOk);
    EXPECT_EQ(err_text, "");
    // With 0 as the last position to try, rfind can match only at the very start, so this asks
    // whether the output begins with that text.
    EXPECT_EQ(text.rfind(kExample + ": 20 items pass every check in the traditional spelling.", 0),
              0u)
        << text;
    // Each item: its principal parts, glossary and sentences with their codes, then every form
    // under the screen's name of its tense.
    EXPECT_NE(text.find("# 1 waschen\n"
                        "  Parts               waschen, wäscht, wusch, gewaschen\n"
                        "  Glossary            waschen = to wash; der Salat = lettuce\n"
                        "  Codes               [Ich]1 [wasche]2 [den Salat]3.\n"
                        "                      [Der Salat]3 [wird]2 [von mir]1 [gewaschen]2.\n"
                        "  Present             Ich wasche den Salat.\n"
                        "                      Der Salat wird von mir gewaschen.\n"
                        "  Imperfect           Ich wusch den Salat.\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  Future Perf.        Ich werde den Salat gewaschen haben.\n"
                        "                      Der Salat wird von mir gewaschen worden sein.\n"),
              std::string::npos);
    EXPECT_NE(text.find("  Modal Aux. (müssen) Ich muß den Salat waschen.\n"), std::string::npos);
    // Neighbouring words with the same digit share a bracket, as in [den Salat]3 for the 33 of
    // 1233. "Wann" has none of the three roles and appears without bracket or digit.
    EXPECT_NE(text.find("  Codes               Wann [spülst]2 [du]1 [das Geschirr]3?\n"),
              std::string::npos);
    // 20 items, each with its codes and two sentences in every tense, the modal one once for
    // each modal verb.
    const int modal_verbs = static_cast<int>(kModalNames.size()) - 1;
    // The modal tense is one of kTenseCount, so it is taken out once before its forms are added,
    // one for each modal verb.
    const int forms = kTenseCount - 1 + modal_verbs;
    // An item takes 1 line for its heading, 4 for parts, glossary and the two coded sentences, 2
    // for each form and 1 more; 2 lines lie outside the items. One more form thus adds 2 * 20 = 40
    // lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 20 * (1 + 4 + 2 * forms + 1));

    // The other 19 items of this file are correct. That the output is empty all the same shows
    // that the whole file is checked before a form is printed.
    write_file(dir / "bad.txt", example_with("1233, 332112, 1, 3", "1233, 33211, 1, 3"));
    std::string bad_out_text, bad_err_text;
    TextOut bad_out = text_into(bad_out_text), bad_err = text_into(bad_err_text);
    EXPECT_EQ(perform({Action::check, {}, (dir / "bad.txt").string()}, bad_out, bad_err),
              kExitFileError);
    EXPECT_EQ(bad_out_text, "") << "no forms of a file with a fault";
    EXPECT_NE(bad_err_text.find("item 1: the passive sentence has 6 words but 5 codes"),
              std::string::npos);
}

TEST(OwnItems, CommandLineTakesTheFileAfterEachOption) {
    // These arrays lack the closing null of a real argv, so the count handed over is the only
    // bound. In the last call it is 2: --items stands at the end, and the parser must report the
    // absent name instead of reading on.
    const char* items[] = {"satzwandlerei", "--items", "lesson3.txt"};
    const CommandLine run = parse_command_line(3, items);
    EXPECT_EQ(run.action, Action::run);
    EXPECT_EQ(run.items_file, "lesson3.txt");
    const char* check[] = {"satzwandlerei", "--check", "lesson3.txt"};
    EXPECT_EQ(parse_command_line(3, check).action, Action::check);
    EXPECT_EQ(parse_command_line(3, check).items_file, "lesson3.txt");
    const char* bare[] = {"satzwandlerei", "--items"};
    EXPECT_EQ(parse_command_line(2, bare).error, "option '--items' needs a FILE");
}

// A session drilled from the file asks each of its 20 items once, then shows the results.
TEST(OwnItems, SessionAsksEveryItemOfATwentyItemFileThenTheResults) {
    const Loaded l = load(kExample);
    ASSERT_EQ(l.status, kExitOk);
    // The x leaves the title, one F10 for each of the 20 questions moves on with no answer typed,
    // and r and y then end the run from the results.
    std::string keys = "x";
    for (int q = 0; q < 20; ++q) keys += " F10";
    ProgramRun run(keys + " r y");
    // The program gets a pointer into l, so l has to outlive the run.
    run.p.own_items = &l.items;
    run.run();
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.p.session.question_number, 21);
    // Slot 0 is skipped because questions count from 1. The order is drawn at random, so the items
    // are compared as a set: an item asked twice would take the place of another, and the set
    // would lack that one.
    std::set<int> asked(run.p.session.session_items.begin() + 1, run.p.session.session_items.end());
    EXPECT_EQ(asked, (std::set<int>{1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                    11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(text_of(run.screen(-2), 9, 25, 27), "Results of Practice Session");
    // A sentence of the file was on the screen: the first question's active row.
    const int first = run.p.session.session_items[1];
    // Which item comes first is not known beforehand, hence the lookup through session_items. The
    // sentence is compared with the page in the encoding of the table; utf8 serves only the
    // failure message.
    const std::string active = std::string(sentence_text(l.items.active_sentence[first]));
    bool shown = false;
    for (const Page& page : run.waits)
        for (int row = 1; row <= 25 && !shown; ++row)
            shown = text_of(page, row, 1, 80).find(active.substr(0, 10)) != std::string::npos;
    EXPECT_TRUE(shown) << utf8(active);
}

// The title names the items a session draws from, at its start and under Help, Credits.
TEST(OwnItems, TitleNamesTheFileTheItemsComeFrom) {
    const Loaded l = load(kExample);
    ASSERT_EQ(l.status, kExitOk);
    // The title, the question, the help menu, the Credits, the help menu again.
    ProgramRun run("x F1 Enter Enter");
    run.p.own_items = &l.items;
    run.p.own_items_file = kExample;
    run.run();
    // The ASSERT ends the test before waits[3] is indexed if fewer screens came. The heading in
    // row 9 then confirms that this screen is the Credits, so that comparing its row 18 means
    // something.
    ASSERT_EQ(run.waits.size(), 5u);
    ASSERT_EQ(text_of(run.waits[3], 9, 8, 13), "SatzWandlerei");
    EXPECT_TRUE(matches_golden(run.waits[0], "title_own_items"));
    EXPECT_EQ(text_of(run.waits[3], 18, 50, 27), text_of(run.waits[0], 18, 50, 27))
        << "the same line in the Credits";

    ProgramRun built_in("x F1 Enter Enter");
    built_in.run();
    ASSERT_EQ(built_in.waits.size(), 5u);
    // The field is 27 columns wide: 17 characters of text and 10 blanks, so remains of a longer
    // line would show here.
    EXPECT_EQ(text_of(built_in.waits[0], 18, 50, 27), "96 built-in items          ");
    EXPECT_EQ(text_of(built_in.waits[3], 18, 50, 27), "96 built-in items          ");
}

// The template a teacher starts from: its one worked item is a real item, read as the
// first of a file that holds it, notes and all, with 19 items of the example.
TEST(OwnItems, TemplatesWorkedItemPassesInAFileOfTwenty) {
    std::string text, err_text;
    TextOut out = text_into(text), err = text_into(err_text);
    ASSERT_EQ(perform({Action::print_template, {}, {}}, out, err), kExitOk);
    EXPECT_EQ(err_text, "");
    EXPECT_EQ(content_lines(text).size(), 5u) << "one item; the blank one is all notes";
    // In code page 437 each character is one byte, so the size of the converted line is its width
    // in columns; in UTF-8 an umlaut would count twice.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(cp437(line).size(), 80u) << "wider than a terminal: " << line;

    TempDir dir;
    const std::string nineteen =
        example_items(1).substr(0, example_items(1).rfind("bezahlen, bezahlt"));
    // One item of the template and 19 of the example make 20, the fewest a file may hold. The
    // template goes first, which makes its item number 1.
    write_file(dir / "lesson.txt", text + "\n" + nineteen);
    std::string faults;
    for (const ContentFault& f : check_items(read_file(dir / "lesson.txt")))
        faults += std::to_string(f.line) + ": " + f.message + "\n";
    EXPECT_EQ(faults, "");
    const Loaded l = load(dir / "lesson.txt");
    ASSERT_EQ(l.status, kExitOk) << l.err;
    EXPECT_EQ(l.items.item_count, 20);
    // Slot 1 must hold the template's own sentence, which shows that none of its notes was taken
    // for a line of an item.
    EXPECT_EQ(utf8(sentence_text(l.items.rodizav_sentence[1])),
              "Der Klasse wird die Regel vom Lehrer erklärt.");
}

// With 999 items a session still draws 20 different ones, from the whole range.
TEST(OwnItems, DrawWorksForTheLargestFile) {
    TempDir dir;
    ContentTables big;
    std::string err_text;
    TextOut err = text_into(err_text);
    const std::string nineteen =
        example_items(1).substr(0, example_items(1).rfind("bezahlen, bezahlt"));
    write_file(dir / "big.txt", example_items(49) + nineteen);
    ASSERT_EQ(load_items_file((dir / "big.txt").string(), big, err), kExitOk) << err_text;
    ScriptedBackend backend({});
    Console con;
    con.backend = &backend;
    Program p(con, dir.path);
    p.session.item_count = big.item_count;
    int highest = 0;
    for (int seed = 0; seed < 50; ++seed) {
        seed_random(con, seed * 3.5);
        // Cleared so that each seed starts with no item marked. Over the whole loop 50 * 20 = 1000
        // items are drawn, one more than the 999 there are, so the rounds cannot all differ from
        // one another, only the items within each.
        p.session.item_used.fill(false);
        draw_session_items(p);
        std::set<int> items(p.session.session_items.begin() + 1, p.session.session_items.end());
        // A set drops repeats, so 20 entries mean 20 different items. It is also sorted, which
        // makes its first entry the lowest item and its last the highest; the ASSERT keeps both
        // from being read on an empty set.
        ASSERT_EQ(items.size(), 20u);
        EXPECT_GE(*items.begin(), 1);
        EXPECT_LE(*items.rbegin(), 999);
        highest = std::max(highest, *items.rbegin());
    }
    // 99 of the 999 items lie above 900. It is next to impossible for 1000 draws spread evenly
    // over the range to miss them all, so a failure points to a draw confined to lower numbers.
    EXPECT_GT(highest, 900) << "items near the end are drawn too";
}

}  // namespace
