#include "checks/content_rules.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "base/cp437.h"
#include "checks/code_proposal.h"
#include "checks/content_reference.h"
#include "checks/phrases.h"
#include "content/content_text.h"
#include "content/entry_limits.h"
#include "content/sentence_rows.h"
#include "grammar/present.h"
#include "grammar/words.h"

namespace {

constexpr size_t kShortTableLines = 11;
constexpr size_t kLinesPerItem = 5;
constexpr size_t kMaxSentence = 64;  // characters, with the end mark
constexpr size_t kMaxActiveWords = 10;
constexpr size_t kMaxPassiveWords = 11;
constexpr std::array<int, 5> kLongItems = {8, 50, 71, 81, 90};

constexpr std::array<std::string_view, kShortTableLines> kShortTableNames = {
    "praise words", "tense names",    "werden present", "werden imperfect",
    "sein present", "sein imperfect", "haben present",  "haben imperfect",
    "sollen",       "können",         "müssen"};
constexpr std::array<std::string_view, 5> kItemLineNames = {"principal parts", "glossary", "codes",
                                                            "active sentence", "passive sentence"};

std::string quoted(std::string_view cp437_text) {
    return "\"" + utf8(cp437_text) + "\"";
}

// A line's fields as strings of their own, for building messages from.
std::vector<std::string> owned(const std::vector<std::string_view>& fields) {
    return {fields.begin(), fields.end()};
}

std::string quoted_fields(const std::vector<std::string>& fields) {
    std::string out;
    for (const auto& f : fields) out += (out.empty() ? "" : ", ") + f;
    return "\"" + out + "\"";
}

// One stored sentence of an item with its code, taken apart for checking.
struct StoredSentence {
    std::string name;  // "active" or "passive", for messages
    size_t line;       // the item's line that holds it: 3 active, 4 passive
    std::string text;  // with its end mark, without the padding
    std::string body;  // without the end mark
    char mark = 0;
    Words words;
    std::string code;

    StoredSentence(std::string name_, size_t line_, std::string_view stored, std::string code_)
        : name(std::move(name_)), line(line_), code(std::move(code_)) {
        text = sentence_text(stored);
        if (!text.empty()) {
            mark = text.back();
            body = text.substr(0, text.size() - 1);
        }
        words = split_words(body);
    }
    // Category of word i (counting from 0); a missing or foreign digit counts as 0.
    int category(size_t i) const {
        return i < code.size() && code[i] >= '0' && code[i] <= '9' ? code[i] - '0' : 0;
    }
    std::vector<size_t> positions(int wanted) const {
        std::vector<size_t> out;
        for (size_t i = 0; i < words.size(); ++i)
            if (category(i) == wanted) out.push_back(i);
        return out;
    }
    Words phrase(int wanted) const {
        Words out;
        for (size_t i : positions(wanted)) out.push_back(words[i]);
        return out;
    }
};

struct ItemContext {
    int item;
    bool built_in;                // the built-in list, whose items are pinned one by one
    const ContentTables& tables;  // in the spelling the text is written in
    std::array<const ContentLine*, kLinesPerItem> lines;
    std::vector<ContentFault>& faults;

    // A broken rule, found on line k of the item (0 principal parts .. 4 passive).
    void fail(size_t k, const std::string& message) const {
        faults.push_back({lines[k]->line_number, item, message});
    }
    const std::string& part(int k) const { return tables.principal_parts[item][k]; }
};

// ---- the lines as written ----

bool is_control(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

std::string hex_byte(unsigned char byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 15];
}

// What is wrong with the first character of a UTF-8 field the drill cannot use: one the
// screen cannot show, or one it shows as the picture of a control code ("←", "♪"), which
// no key can type. Named by its code, and shown as well only when it is visible.
std::optional<std::string> unusable_character(std::string_view field) {
    for (size_t i = 0; i < field.size();) {
        const char32_t c = decode_utf8(field, i);
        const int byte = unicode_to_cp437(c);
        std::string shown;
        append_utf8(shown, c);
        const std::string name =
            is_invisible(c) ? code_name(c) : "\"" + shown + "\" (" + code_name(c) + ")";
        if (byte < 0 || is_invisible(c)) return "has a character the screen cannot show: " + name;
        if (byte < 0x20 || byte == 0x7F) return "has a character no key can type: " + name;
    }
    return std::nullopt;
}

// Returns false when a field holds bytes that are no text: the rest of the item is then
// not checked, since every later message would only repeat the damage.
bool check_fields(const ItemContext& ctx) {
    bool text = true;
    const size_t pairs = static_cast<size_t>(std::max(0, ctx.tables.glossary_count[ctx.item]));
    const std::array<size_t, kLinesPerItem> wanted = {4, 1 + 2 * pairs, 4, 1, 1};
    for (size_t k = 0; k < kLinesPerItem; ++k) {
        const std::vector<std::string> fields = owned(ctx.lines[k]->fields);
        const std::string name(kItemLineNames[k]);
        const size_t count = ctx.lines[k]->field_count;
        if (k >= 3 && count > 1)
            ctx.fail(k, name + " contains a comma");
        else if (k == 2 && fields == std::vector<std::string>{"?"})
            ;  // codes to be proposed
        else if (k == 2 && count < wanted[k] &&
                 std::any_of(fields.begin(), fields.end(),
                             [](const std::string& f) { return f.find(';') != std::string::npos; }))
            ctx.fail(k, "codes are separated by commas, not \";\"");
        else if (k == 1 && count > wanted[k] && (count - wanted[k]) % 2 == 1)
            ctx.fail(k, "glossary has " + std::to_string(count) + " fields for " +
                            std::to_string(pairs) + " pairs: a gloss may not contain a comma");
        else if (count != wanted[k])
            ctx.fail(k, name + " has " + std::to_string(count) + " fields; expected " +
                            std::to_string(wanted[k]));
        // Each kind of fault once per line: a line of commas is one slip, not hundreds.
        if (std::any_of(fields.begin(), fields.end(),
                        [](const std::string& f) { return f.empty(); }))
            ctx.fail(k, name + " has an empty field");
        for (const auto& f : fields) {
            // Bad bytes and characters are named by their code, never repeated: a message
            // must not carry a control character to the terminal that shows it.
            if (const auto control = std::find_if(f.begin(), f.end(), is_control);
                control != f.end()) {
                ctx.fail(k, name + " holds a control character (byte " +
                                hex_byte(static_cast<unsigned char>(*control)) + ")");
                text = false;
                break;
            }
            if (!is_utf8(f)) {
                ctx.fail(k, name + " is not valid UTF-8 text");
                text = false;
                break;
            }
            // The built-in items keep to small umlauts; a teacher's file may have Ä, Ö, Ü.
            for (std::string_view capital : {"Ä", "Ö", "Ü"})
                if (ctx.built_in && f.find(capital) != std::string::npos)
                    ctx.fail(k, name + ": capital umlaut in \"" + f + "\"");
            if (const std::optional<std::string> fault = unusable_character(f)) {
                ctx.fail(k, name + " " + *fault);
                text = false;
                break;
            }
        }
    }
    return text;
}

void check_given(const ItemContext& ctx) {
    for (const GivenItem& given : given_items()) {
        if (given.item != ctx.item) continue;
        for (size_t k = 0; k < kLinesPerItem; ++k) {
            const std::vector<std::string> fields = owned(ctx.lines[k]->fields);
            const auto& expected = given.lines[k];
            if (!std::equal(fields.begin(), fields.end(), expected.begin(), expected.end()))
                ctx.fail(
                    k,
                    std::string(kItemLineNames[k]) +
                        " differs from the given item: " + quoted_fields(fields) + " instead of " +
                        quoted_fields(std::vector<std::string>(expected.begin(), expected.end())));
        }
    }
    if (ctx.item == 63) {
        const std::string_view sentence = "Man ißt das Frühstück schon um 6 Uhr.";
        if (ctx.lines[3]->fields.front() != sentence)
            ctx.fail(3, "active sentence must be \"" + std::string(sentence) + "\"");
        if (ctx.lines[2]->fields.front() != "123300000")
            ctx.fail(2, "active code must be \"123300000\"");
    }
}

// ---- verb forms ----

// The shape any verb's principal parts have: one-word infinitive and participle, and a
// separable verb's particle after the present and the imperfect, as the tenses expect.
void check_part_shapes(const ItemContext& ctx) {
    const std::vector<std::string> fields = owned(ctx.lines[0]->fields);
    if (fields.size() != 4) return;  // reported with the fields
    for (size_t k : {size_t{0}, size_t{3}})
        if (fields[k].find(' ') != std::string::npos)
            ctx.fail(0, std::string(k == 0 ? "infinitive " : "participle ") + "\"" + fields[k] +
                            "\" must be one word");
    const auto particle = [](const std::string& form) {
        const size_t blank = form.find(' ');
        return blank == std::string::npos ? std::string() : form.substr(blank + 1);
    };
    const std::string present = particle(fields[1]), imperfect = particle(fields[2]);
    if (present != imperfect || present.find(' ') != std::string::npos)
        ctx.fail(0, "present \"" + fields[1] + "\" and imperfect \"" + fields[2] +
                        "\" must be one word each, or a word and the same particle");
    else if (!present.empty() &&
             (!fields[0].starts_with(present) || !fields[3].starts_with(present)))
        ctx.fail(0,
                 "the particle \"" + present + "\" must begin the infinitive and the participle");
}

bool has_fault_on(const ItemContext& ctx, size_t k);
void check_part_forms(const ItemContext& ctx);

void check_principal_parts(const ItemContext& ctx) {
    const std::vector<std::string> fields = owned(ctx.lines[0]->fields);
    if (ctx.built_in && (fields.empty() || fields[0] != kItemInfinitives[ctx.item])) {
        ctx.fail(0, "infinitive \"" + (fields.empty() ? std::string() : fields[0]) +
                        "\" out of order: item " + std::to_string(ctx.item) + " is \"" +
                        std::string(kItemInfinitives[ctx.item]) + "\"");
        return;
    }
    check_part_shapes(ctx);
    // The verb-forms box shows each part whole on its row.
    for (const std::string& field : fields)
        if (const std::string part = cp437(field);
            part.size() > static_cast<size_t>(kMaxPrincipalPart))
            ctx.fail(0, "principal part " + quoted(part) + " has " + std::to_string(part.size()) +
                            " characters; the verb forms show at most " +
                            std::to_string(kMaxPrincipalPart));
    if (fields.size() == 4 && !has_fault_on(ctx, 0)) check_part_forms(ctx);
    // A verb of the built-in items has known parts; a new verb in a file is taken as written.
    std::string accepted;
    for (const VerbParts& v : known_verb_parts()) {
        if (fields.empty() || v.infinitive != fields[0]) continue;
        std::vector<std::string> parts;
        for (std::string_view part : {v.infinitive, v.present, v.imperfect, v.participle})
            parts.push_back(utf8(spelled(cp437(part), ctx.tables.spelling)));
        if (std::equal(fields.begin(), fields.end(), parts.begin(), parts.end())) return;
        accepted += (accepted.empty() ? "" : " or ") +
                    quoted_fields(std::vector<std::string>(parts.begin(), parts.end()));
    }
    if (!accepted.empty() || ctx.built_in)
        ctx.fail(0, "principal parts " + quoted_fields(fields) + " should be " + accepted);
}

// The infinitive without its ending ("erklär", "sammel"), without a separable particle.
std::string infinitive_stem(const ItemContext& ctx) {
    std::string infinitive = ctx.part(1);
    const std::string& present = ctx.part(2);
    if (const size_t blank = present.find(' '); blank != std::string::npos)
        if (infinitive.starts_with(present.substr(blank + 1)))
            infinitive.erase(0, present.size() - blank - 1);
    if (infinitive.ends_with("en")) return infinitive.substr(0, infinitive.size() - 2);
    if (infinitive.ends_with('n')) return infinitive.substr(0, infinitive.size() - 1);
    return infinitive;
}

// The present and the participle as a teacher's slip most often gets them wrong: the du
// form for the er form ("erklärst"), and "ge-" on a verb that has no room for it
// ("geerklärt", "geprobiert").
void check_part_forms(const ItemContext& ctx) {
    const std::string stem = infinitive_stem(ctx);
    std::string present = ctx.part(2);
    present.resize(std::min(present.size(), present.find(' ')));
    const bool hissing = stem.ends_with('s') || stem.ends_with('z') || stem.ends_with('x') ||
                         stem.ends_with(cp437_letter::kSharpS);
    if (stem.size() >= 2 && !hissing && present == stem + "st") {
        const bool needs_e = stem.ends_with('d') || stem.ends_with('t');
        ctx.fail(0, "present " + quoted(ctx.part(2)) + " is the du form: the er form is " +
                        quoted(stem + (needs_e ? "et" : "t")));
    }
    const std::string& infinitive = ctx.part(1);
    const std::string& participle = ctx.part(4);
    for (std::string_view prefix : {"be", "emp", "ent", "er", "ver", "zer"}) {
        // A prefix only when a verb of some length follows ("erklären", not "ernten").
        if (!infinitive.starts_with(prefix) || infinitive.size() < prefix.size() + 5) continue;
        if (participle.starts_with("ge" + std::string(prefix)))
            ctx.fail(0, "participle " + quoted(participle) +
                            " takes no \"ge-\" after the prefix \"" + std::string(prefix) +
                            "-\": " + quoted(participle.substr(2)));
        return;
    }
    if (infinitive.ends_with("ieren") && participle == "ge" + stem + "t")
        ctx.fail(0, "participle " + quoted(participle) +
                        " of a verb in \"-ieren\" takes no \"ge-\": " + quoted(stem + "t"));
}

// Whether line k of the item has a fault already.
bool has_fault_on(const ItemContext& ctx, size_t k) {
    return std::any_of(ctx.faults.begin(), ctx.faults.end(), [&](const ContentFault& f) {
        return f.item == ctx.item && f.line == ctx.lines[k]->line_number;
    });
}

void check_active_verb(const ItemContext& ctx, const StoredSentence& active) {
    const auto verbs = active.positions(2);
    if (verbs.empty()) {
        ctx.fail(3, "active sentence has no verb word (category 2)");
        return;
    }
    const size_t f = verbs.front();
    const std::string& present = ctx.part(2);
    const size_t blank = present.find(' ');
    const size_t last = active.words.size() - 1;
    if (blank != std::string::npos) {
        const std::string particle = present.substr(blank + 1);
        if (active.words[last] != particle || active.category(last) != 2)
            ctx.fail(3, "separable particle " + quoted(particle) +
                            " must be the last active word, with category 2");
        else if (verbs.size() != 2)
            ctx.fail(3, "active sentence has " + std::to_string(verbs.size()) +
                            " category-2 words; only the finite verb and its particle may have it");
    } else {
        if (verbs.size() != 1)
            ctx.fail(3, "active sentence has " + std::to_string(verbs.size()) +
                            " category-2 words; only the finite verb may have it");
        if (f == last)
            ctx.fail(3,
                     "active finite verb is the last word: the tenses would take it for a "
                     "separable particle");
    }
}

void check_passive_verb(const ItemContext& ctx, const StoredSentence& passive, bool parts_sound) {
    const auto verbs = passive.positions(2);
    if (verbs.size() != 2) {
        ctx.fail(4, "passive sentence has " + std::to_string(verbs.size()) +
                        " category-2 words; expected exactly 2 (werden and the participle)");
        if (verbs.empty()) return;
    }
    const size_t last = passive.words.size() - 1;
    if (parts_sound && passive.words[last] != ctx.part(4))
        ctx.fail(4, "last passive word " + quoted(passive.words[last]) +
                        " must be the participle " + quoted(ctx.part(4)));
    if (passive.category(last) != 2)
        ctx.fail(4, "last passive word " + quoted(passive.words[last]) + " must have category 2");
}

// ---- persons ----

bool has(const Persons& persons, int p) {
    return std::find(persons.begin(), persons.end(), p) != persons.end();
}

Persons common(const Persons& a, const Persons& b) {
    Persons out;
    for (int p : a)
        if (has(b, p)) out.push_back(p);
    return out;
}

// "3", "3 or 6", "4, 6 or 7".
std::string persons_text(const Persons& persons) {
    std::string out;
    for (size_t i = 0; i < persons.size(); ++i)
        out += (i == 0 ? "" : i + 1 == persons.size() ? " or " : ", ") + std::to_string(persons[i]);
    return out;
}

// One sentence's subject, finite verb and person digit, and the forms the verb has.
struct Agreement {
    const StoredSentence& s;
    Words subject;
    Persons subject_persons;          // what the subject's words allow
    size_t verb_at;                   // position of the finite verb
    std::function<Words(int)> forms;  // the finite forms for a person
    int person;                       // the digit of the codes line
    Persons verb_persons() const {
        Persons out;
        for (int p = 1; p <= 7; ++p) {
            const Words f = forms(p);
            if (std::any_of(f.begin(), f.end(), [&](const std::string& form) {
                    return s.words[verb_at] == as_at(form, verb_at);
                }))
                out.push_back(p);
        }
        return out;
    }
    std::string forms_text(const Persons& persons) const {
        std::string out;
        for (int p : persons) {
            const std::string form = quoted(as_at(forms(p).front(), verb_at));
            if (out.find(form) == std::string::npos) out += (out.empty() ? "" : " or ") + form;
        }
        return out;
    }
};

// Subject, verb and the person digit must agree: a wrong digit alone is named on the codes
// line, a verb or subject that does not fit on the sentence's line. True when they agree.
bool check_agreement(const ItemContext& ctx, const Agreement& a) {
    const Persons verb = a.verb_persons();
    const Persons both = common(a.subject_persons, verb);
    if (has(both, a.person)) return true;
    const std::string& finite = a.s.words[a.verb_at];
    const std::string subject = a.subject.empty() ? std::string() : join(a.subject);
    if (!both.empty()) {
        ctx.fail(2, a.s.name + " person " + std::to_string(a.person) + " does not agree with " +
                        (subject.empty() ? "" : quoted(subject) + " and ") + quoted(finite) +
                        ": it is " + persons_text(both));
    } else if (has(a.subject_persons, a.person)) {
        ctx.fail(
            a.s.line,
            a.s.name + " verb " + quoted(finite) +
                (subject.empty() ? " is not the present for"
                                 : " does not agree with the subject " + quoted(subject) + ",") +
                " person " + std::to_string(a.person) + ": " + a.forms_text({a.person}));
    } else {
        ctx.fail(a.s.line, a.s.name + " subject " + quoted(subject) + " is person " +
                               persons_text(a.subject_persons) + ": it takes " +
                               a.forms_text(a.subject_persons) + ", not " + quoted(finite) +
                               ", and the same person on the codes line");
    }
    return false;
}

// ---- subjects, objects and agents ----

bool together(const std::vector<size_t>& positions) {
    return positions.empty() || positions.back() - positions.front() + 1 == positions.size();
}

std::vector<std::string> glossary_german(const ItemContext& ctx) {
    std::vector<std::string> out;
    const int pairs = std::clamp(ctx.tables.glossary_count[ctx.item], 0, kMaxGlossaryPairs);
    for (int k = 1; k <= pairs; ++k) out.push_back(ctx.tables.glossary[ctx.item][2 * k - 1]);
    return out;
}

// The phrase as it would stand at the start of a sentence or inside one.
std::string phrase_at(std::string phrase, size_t position) {
    return position == 0 ? capitalize_first(phrase) : lower_first(phrase);
}

// True when every role has its words, each role's words side by side.
bool check_role_places(const ItemContext& ctx, const StoredSentence& active,
                       const StoredSentence& passive) {
    const size_t before = ctx.faults.size();
    const struct {
        const StoredSentence& s;
        int category;
        const char* role;
    } roles[] = {{active, 1, "subject"},
                 {active, 3, "direct object"},
                 {passive, 3, "subject"},
                 {passive, 1, "agent"}};
    for (const auto& r : roles) {
        const auto positions = r.s.positions(r.category);
        if (positions.empty() && r.category == 3)
            ctx.fail(r.s.line, r.s.name + " sentence has no " + r.role + " (category 3)");
        else if (positions.empty() && &r.s == &active)
            ctx.fail(3, "active sentence has no subject (category 1)");
        else if (!together(positions))
            ctx.fail(r.s.line, r.s.name + " " + r.role + " words are not next to each other");
    }
    return ctx.faults.size() == before;
}

// The roles carry over: the active subject comes back as the agent after "von", in the
// dative, and the active object as the passive subject, in the nominative.
void check_roles(const ItemContext& ctx, const StoredSentence& active,
                 const StoredSentence& passive, bool persons_agree) {
    const int pa = ctx.tables.active_person[ctx.item];
    const Words subject = active.phrase(1), object = active.phrase(3);
    const Words passive_subject = passive.phrase(3), agent = passive.phrase(1);

    // Codes that swap the two roles in one sentence name the same words in both.
    const auto crossed = [](const Words& a1, const Words& a3, const Words& p1, const Words& p3) {
        return !a1.empty() && !a3.empty() && !p1.empty() && !p3.empty() &&
               names_same_thing(a1, p3) && !names_same_thing(a3, p3) && names_same_doer(a3, 3, p1);
    };
    if (!agent.empty() && agent[0] != "von" && agent[0] != "vom" && !passive_subject.empty() &&
        (passive_subject[0] == "von" || passive_subject[0] == "vom")) {
        ctx.fail(2, "the passive codes swap the roles: the agent " + quoted(join(passive_subject)) +
                        " is 1, the subject " + quoted(join(agent)) + " 3");
        return;
    }
    if (crossed(subject, object, agent, passive_subject)) {
        ctx.fail(2, "the active codes swap the roles: the subject " + quoted(join(object)) +
                        " is 1, the object " + quoted(join(subject)) + " 3");
        return;
    }

    const bool man = subject.size() == 1 && lower_first(subject[0]) == "man";
    if (man && !agent.empty())
        ctx.fail(4,
                 "a \"man\" sentence has no agent in the passive, but has " + quoted(join(agent)));
    if (!man && !subject.empty() && agent.empty())
        ctx.fail(4, "passive sentence has no agent (category 1) for the subject " +
                        quoted(join(subject)));
    if (!agent.empty() && agent[0] != "von" && agent[0] != "vom") {
        ctx.fail(4, "agent " + quoted(join(agent)) + " must start with \"von\" or \"vom\"");
    } else if (!man && !subject.empty() && !agent.empty()) {
        const std::string expected = agent_of(subject, pa);
        if (const auto word = not_dative_after_von(agent))
            ctx.fail(4, "after \"von\" comes the dative, not " + quoted(*word) + ": " +
                            quoted(join(agent)) + " should be " + quoted(expected));
        else if (persons_agree && !names_same_doer(subject, pa, agent))
            ctx.fail(4, "agent " + quoted(join(agent)) + " must be the active subject " +
                            quoted(join(subject)) + " after \"von\": " + quoted(expected));
    }
    if (!object.empty() && !passive_subject.empty() && !names_same_thing(object, passive_subject))
        ctx.fail(4, "passive subject " + quoted(join(passive_subject)) +
                        " must be the active object " + quoted(join(object)) +
                        " in the nominative: " +
                        quoted(phrase_at(nominative_of(object), passive.positions(3).front())));
}

// ---- sentences, codes and lengths ----

// Checks a sentence's length, mark, blanks and codes. True when its words and their codes
// can be read as they stand: its end mark is there, no word is empty, and every word has a
// code digit. Otherwise the checks of verbs and roles would only repeat this fault.
bool check_sentence(const ItemContext& ctx, const StoredSentence& s, size_t max_words) {
    bool readable = true;
    if (s.text.size() > kMaxSentence)
        ctx.fail(s.line, s.name + " sentence has " + std::to_string(s.text.size()) +
                             " characters; at most 64 with its mark");
    if (s.mark != '.' && s.mark != '?') {
        ctx.fail(s.line, s.name + " sentence must end in \".\" or \"?\"");
        readable = false;
    }
    if (!starts_capital(s.text))
        ctx.fail(s.line, s.name + " sentence must start with a capital letter");
    if (std::any_of(s.words.begin(), s.words.end(),
                    [](const std::string& w) { return w.empty(); })) {
        ctx.fail(s.line,
                 s.name + " sentence needs single blanks between words and none before its mark");
        readable = false;
    }
    if (s.words.size() > max_words)
        ctx.fail(s.line, s.name + " sentence has " + std::to_string(s.words.size()) +
                             " words; at most " + std::to_string(max_words));
    if (s.code.find_first_not_of("0123") != std::string::npos) {
        ctx.fail(2, s.name + " code " + quoted(s.code) + " may hold only the digits 0 to 3");
        readable = false;
    }
    if (!readable) return false;  // its words cannot be counted
    // A teacher's file has one digit per word: one more is a slip, not a spare.
    if (!ctx.built_in && s.code.size() > s.words.size()) {
        ctx.fail(2, s.name + " code " + quoted(s.code) + " has " + std::to_string(s.code.size()) +
                        " digits for " + std::to_string(s.words.size()) +
                        " words: one digit per word");
        return false;
    }
    if (s.code.size() < s.words.size()) {
        ctx.fail(s.line, "the " + s.name + " sentence has " + std::to_string(s.words.size()) +
                             " words but " + std::to_string(s.code.size()) + " codes");
        readable = false;
    }
    return readable;
}

void check_glossary(const ItemContext& ctx) {
    const int pairs = ctx.tables.glossary_count[ctx.item];
    if (pairs < 1 || pairs > kMaxGlossaryPairs) {
        ctx.fail(1, "glossary count " + std::to_string(pairs) + " must be 1 to 6");
        return;
    }
    const std::vector<std::string> fields = owned(ctx.lines[1]->fields);
    bool has_verb = false;
    for (size_t k = 1; k + 1 < fields.size(); k += 2) {
        const std::string german = cp437(fields[k]);
        const Words words = split_words(german);
        has_verb = has_verb || german == ctx.part(1);
        // The dictionary shows each pair whole on its row: characters counted in CP437.
        const size_t pair = german.size() + cp437(fields[k + 1]).size();
        if (pair > static_cast<size_t>(kMaxGlossaryPair))
            ctx.fail(1, "glossary pair " + quoted(german) + " has " + std::to_string(pair) +
                            " characters with its gloss; the dictionary shows at most " +
                            std::to_string(kMaxGlossaryPair));
        if (words.empty()) continue;
        const std::string& first = words.front();
        if (starts_capital(first) && first != "Sie" && first != "Ihnen")
            ctx.fail(1, "glossary noun " + quoted(german) + " needs its article");
        for (std::string_view oblique : {"den", "dem", "des", "einen", "einem", "eines"})
            if (words.size() >= 2 && first == oblique && starts_capital(words[1]))
                ctx.fail(1,
                         "glossary noun " + quoted(german) + " must be in the nominative singular");
    }
    if (!has_verb) ctx.fail(1, "glossary lacks the verb " + quoted(ctx.part(1)));
}

// A passive longer than kLongPassive characters (without its mark) is asked in the simple tenses
// only; in the built-in list exactly the listed items are long.
bool is_long(const StoredSentence& passive) {
    return passive.body.size() > static_cast<size_t>(kLongPassive);
}

void check_length_class(const ItemContext& ctx, const StoredSentence& passive) {
    if (!ctx.built_in) return;
    const bool listed =
        std::find(kLongItems.begin(), kLongItems.end(), ctx.item) != kLongItems.end();
    const size_t length = passive.body.size();
    if (listed && !is_long(passive))
        ctx.fail(4, "passive without its mark has " + std::to_string(length) +
                        " characters; this long item needs more than " +
                        std::to_string(kLongPassive));
    if (!listed && is_long(passive))
        ctx.fail(4, "passive without its mark has " + std::to_string(length) +
                        " characters; at most " + std::to_string(kLongPassive) +
                        " (only items 8, 50, 71, 81, 90 are long)");
}

// ---- the screen ----

int row_length(const Sentence& s) {
    int length = s.word_count > 0 ? s.word_count - 1 : 0;
    for (int i = 1; i <= s.word_count; ++i) length += static_cast<int>(s.words[i].size());
    return length;
}

std::string row_text(const Sentence& s) {
    return join(Words(s.words.begin() + 1, s.words.begin() + 1 + s.word_count)) + s.end_mark;
}

void check_fit(const ItemContext& ctx, const std::string& name, const Sentence& s, Tense tense,
               int modal, const std::string& spelling_note) {
    const int length = row_length(s);
    const int column = sentence_start_column(length + 1);  // with its end mark
    if (column >= kSentenceFirstColumn && column + length <= kSentenceLastColumn) return;
    std::string tense_name(tense_info(tense).name);
    if (tense == Tense::modal) tense_name += " (" + std::string(kModalNames[modal]) + ")";
    ctx.fail(name == "active" ? 3 : 4,
             name + " in the " + tense_name + spelling_note + " does not fit its row (columns " +
                 std::to_string(column) + " to " + std::to_string(column + length) +
                 "): " + quoted(row_text(s)));
}

// Builds every tense with the real engine, as the question screen does, and checks each row.
void check_screen_fit(const ItemContext& ctx, ContentTables& working, bool long_item,
                      const std::string& spelling_note) {
    WordLists w;
    detach_end_marks(working, w, ctx.item);
    for (Tense tense : kTenses) {
        for (int modal = 1; modal <= (tense == Tense::modal ? 3 : 1); ++modal) {
            split_sentences(working, w, ctx.item);
            build_tense(working, w, ctx.item, tense, modal);
            check_fit(ctx, "active", w.active, tense, modal, spelling_note);
            if (!long_item || is_simple_tense(tense))
                check_fit(ctx, "passive", w.rodizav, tense, modal, spelling_note);
        }
    }
}

// The verbs, persons and roles of the two sentences, each slip named once.
void check_sentence_pair(const ItemContext& ctx, const StoredSentence& active,
                         const StoredSentence& passive, bool parts_sound) {
    const ContentTables& t = ctx.tables;
    const size_t before = ctx.faults.size();
    check_active_verb(ctx, active);
    check_passive_verb(ctx, passive, parts_sound);
    const bool roles_placed = check_role_places(ctx, active, passive);
    if (ctx.faults.size() != before) {
        if (roles_placed) check_roles(ctx, active, passive, false);
        return;
    }
    const std::vector<std::string> glossary = glossary_german(ctx);
    const Words subject = active.phrase(1), agent = passive.phrase(1);
    // The agent tells which "Sie" the active subject is: "von Ihnen" the polite one.
    Persons doer = subject_persons(subject, active.positions(1).front() == 0, glossary);
    if (const Persons narrowed = common(doer, agent_persons(agent, glossary)); !narrowed.empty())
        doer = narrowed;
    bool agree = true;
    if (parts_sound) {
        const auto parts = t.principal_parts[ctx.item];
        agree = check_agreement(ctx,
                                {active, subject, doer, active.positions(2).front(),
                                 [parts, &t](int p) { return present_forms(parts, p, t.spelling); },
                                 t.active_person[ctx.item]});
    }
    const Words passive_subject = passive.phrase(3);
    const auto& werden = short_table_lines()[2];
    agree = check_agreement(
                ctx, {passive, passive_subject,
                      subject_persons(passive_subject, passive.positions(3).front() == 0, glossary),
                      passive.positions(2).front(),
                      [&werden](int p) { return Words{cp437(werden[p - 1])}; },
                      t.rodizav_person[ctx.item]}) &&
            agree;
    check_roles(ctx, active, passive, agree);
}

// The tables the screen check builds the tenses in, detaching end marks as the drill does:
// in the text's own spelling, and in the other one.
struct WorkingTables {
    ContentTables working;
    ContentTables other;
};

WorkingTables working_tables(const ContentTables& tables) {
    WorkingTables w{tables, tables};
    set_spelling(w.other, tables.spelling == Spelling::traditional ? Spelling::current
                                                                   : Spelling::traditional);
    return w;
}

void check_item(const ItemContext& ctx, WorkingTables& tables) {
    if (!check_fields(ctx) && !ctx.built_in) return;
    if (ctx.built_in) check_given(ctx);
    // A codes line "?" asks for the codes the checker reads off the sentences.
    if (!ctx.built_in && owned(ctx.lines[2]->fields) == std::vector<std::string>{"?"}) {
        const std::optional<std::string> codes = proposed_codes(ctx.tables, ctx.item);
        ctx.fail(2, codes
                        ? "codes not written yet; these would fit:\n    " + utf8(*codes)
                        : std::string("codes not written yet; the checker finds no verb form of ") +
                              quoted(ctx.part(1)) + " to propose them from");
        return;
    }
    // A line without its fields is read shifted: what is checked from it would only repeat
    // that fault.
    const bool codes_read = !has_fault_on(ctx, 2);
    if (!has_fault_on(ctx, 0)) check_principal_parts(ctx);
    const bool parts_sound = !has_fault_on(ctx, 0);
    if (!has_fault_on(ctx, 1)) check_glossary(ctx);
    if (!codes_read && !ctx.built_in) return;

    const ContentTables& t = ctx.tables;
    const int item = ctx.item;
    const StoredSentence active("active", 3, t.active_sentence[item], t.active_code[item]);
    const StoredSentence passive("passive", 4, t.rodizav_sentence[item], t.rodizav_code[item]);
    const size_t faults_before = ctx.faults.size();
    const bool active_readable = check_sentence(ctx, active, kMaxActiveWords);
    const bool passive_readable = check_sentence(ctx, passive, kMaxPassiveWords);
    // A sentence too long or short of codes is not also reported in every tense.
    const bool sentences_sound = ctx.faults.size() == faults_before;
    if (active_readable && passive_readable && active.mark != passive.mark)
        ctx.fail(4, "the two sentences end in different marks");
    check_length_class(ctx, passive);

    const bool persons_valid = t.active_person[item] >= 1 && t.active_person[item] <= 7 &&
                               t.rodizav_person[item] >= 1 && t.rodizav_person[item] <= 7;
    if (!persons_valid) ctx.fail(2, "person indices must be 1 to 7");
    if (persons_valid && active_readable && passive_readable && !active.words.empty() &&
        !passive.words.empty())
        check_sentence_pair(ctx, active, passive, parts_sound);
    // The engine looks up auxiliaries by person: it builds tenses only for valid persons.
    // Nor are sentences built from wrong principal parts checked for their rows.
    // The drill shows an item in either spelling, which the learner chooses: "muß" in one
    // is "muss", a character longer, in the other.
    if (persons_valid && ((sentences_sound && parts_sound) || ctx.built_in)) {
        const size_t before = ctx.faults.size();
        check_screen_fit(ctx, tables.working, is_long(passive), "");
        if (ctx.faults.size() == before)
            check_screen_fit(ctx, tables.other, is_long(passive),
                             " (" + std::string(spelling_info(tables.other.spelling).name) + ")");
    }
}

void check_short_tables(const std::vector<ContentLine>& lines, std::vector<std::string>& messages) {
    const auto& expected = short_table_lines();
    for (size_t k = 0; k < kShortTableLines && k < lines.size(); ++k) {
        const std::vector<std::string> fields = owned(lines[k].fields);
        if (!std::equal(fields.begin(), fields.end(), expected[k].begin(), expected[k].end()))
            messages.push_back(
                "line " + std::to_string(lines[k].line_number) + " (" +
                std::string(kShortTableNames[k]) + "): " + quoted_fields(fields) + " must be " +
                quoted_fields(std::vector<std::string>(expected[k].begin(), expected[k].end())));
    }
}

}  // namespace

std::vector<std::string> check_content(std::string_view text) {
    const std::vector<ContentLine> lines = content_lines(text);
    const ContentTables tables = parse_content(text);
    WorkingTables working = working_tables(tables);
    std::vector<std::string> messages;

    const size_t expected_lines = kShortTableLines + kLinesPerItem * kItemCount;
    if (lines.size() != expected_lines)
        messages.push_back("the text has " + std::to_string(lines.size()) +
                           " content lines; expected " + std::to_string(expected_lines) +
                           " (11 table lines and 5 per item)");
    check_short_tables(lines, messages);
    std::vector<ContentFault> faults;
    for (int item = 1; item <= kItemCount; ++item) {
        const size_t base = kShortTableLines + (item - 1) * kLinesPerItem;
        if (base + kLinesPerItem > lines.size()) break;
        ItemContext ctx{item, true, tables, {}, faults};
        for (size_t k = 0; k < kLinesPerItem; ++k) ctx.lines[k] = &lines[base + k];
        check_item(ctx, working);
    }
    for (const ContentFault& f : faults)
        messages.push_back("item " + std::to_string(f.item) + " " +
                           std::string(kItemInfinitives[f.item]) + " (line " +
                           std::to_string(f.line) + "): " + f.message);
    return messages;
}

namespace {

// Where a file's items do not come in whole blocks of five lines. Blank lines and notes
// between items (as in the shipped example) show where each block should end: the first
// run of lines between them that whole items cannot make is named. Without such breaks
// the lines left over at the end are.
std::optional<ContentFault> uneven_lines(const std::vector<ContentLine>& lines) {
    const auto item_at = [](size_t index) { return static_cast<int>(index / kLinesPerItem) + 1; };
    for (size_t start = 0, i = 1; i <= lines.size(); ++i) {
        if (i < lines.size() && lines[i].line_number == lines[i - 1].line_number + 1) continue;
        const size_t run = i - start;
        if (run % kLinesPerItem != 0 && i < lines.size()) {
            const int first = lines[start].line_number, last = lines[i - 1].line_number;
            if (run < kLinesPerItem)
                return ContentFault{first, item_at(start),
                                    "the item has " + std::to_string(run) + " of its 5 lines"};
            return ContentFault{first, item_at(start),
                                "lines " + std::to_string(first) + " to " + std::to_string(last) +
                                    " hold " + std::to_string(run) +
                                    " lines, which are no whole items of 5 lines"};
        }
        start = i;
    }
    if (const size_t rest = lines.size() % kLinesPerItem; rest != 0) {
        const size_t first = lines.size() - rest;
        return ContentFault{lines[first].line_number, item_at(first),
                            "the item has " + std::to_string(rest) + " of its 5 lines"};
    }
    return std::nullopt;
}

}  // namespace

// The first line of a text that is not UTF-8, or 0 when all are.
int first_line_not_utf8(std::string_view text) {
    int number = 1;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (!is_utf8(text.substr(0, end))) return number;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
        ++number;
    }
    return 0;
}

namespace {

// A file that writes some words in the traditional spelling and others in the current one:
// one fault naming the first word of each and its line, on the line where the second
// spelling starts.
std::optional<ContentFault> mixed_spelling(const std::vector<ContentLine>& lines) {
    struct Seen {
        std::string word;
        int line;
    };
    std::optional<Seen> traditional, current;
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t k = i % kLinesPerItem;
        if (k == 2) continue;  // the codes
        const auto& fields = lines[i].fields;
        for (size_t f = 0; f < fields.size(); ++f) {
            if (k == 1 && f % 2 == 0) continue;  // the count and the English glosses
            const std::string text = cp437(fields[f]);
            if (!traditional)
                if (const auto word = first_traditional_only_word(text))
                    traditional = Seen{*word, lines[i].line_number};
            if (!current)
                if (const auto word = first_current_only_word(text))
                    current = Seen{*word, lines[i].line_number};
        }
        if (traditional && current)
            return ContentFault{lines[i].line_number, static_cast<int>(i / kLinesPerItem) + 1,
                                "the file mixes the traditional spelling (" +
                                    quoted(traditional->word) + ", line " +
                                    std::to_string(traditional->line) + ") and the current one (" +
                                    quoted(current->word) + ", line " +
                                    std::to_string(current->line) + "): write it in one"};
    }
    return std::nullopt;
}

}  // namespace

std::vector<ContentFault> check_items(std::string_view text) {
    std::vector<ContentFault> faults;
    // A file saved in another character set has its umlauts wrong throughout: one message.
    if (const int line = first_line_not_utf8(text); line != 0) {
        faults.push_back(
            {line, 0, "the file is not UTF-8 text (from this line on): save it as UTF-8"});
        return faults;
    }
    const std::vector<ContentLine> lines = content_lines(text);
    // A missing or extra line shifts every item after it: their checks would only repeat
    // this one fault.
    if (const std::optional<ContentFault> uneven = uneven_lines(lines)) {
        faults.push_back(*uneven);
        return faults;
    }
    const size_t whole = lines.size() / kLinesPerItem;
    if (whole < kMinItems || whole > kMaxItems) {
        faults.push_back({0, 0,
                          "the file holds " + std::to_string(whole) +
                              (whole == 1 ? " item" : " items") + "; a file holds " +
                              std::to_string(kMinItems) + " to " + std::to_string(kMaxItems)});
        return faults;  // too many would take long to check, and the count alone decides
    }
    ContentTables tables;
    parse_items(lines, 0, tables);
    // A file is checked in its own spelling, which must be one.
    if (std::optional<ContentFault> mixed = mixed_spelling(lines)) {
        faults.push_back(*mixed);
        return faults;
    }
    tables.spelling = items_spelling(tables);
    WorkingTables working = working_tables(tables);
    for (int item = 1; item <= static_cast<int>(whole); ++item) {
        const size_t base = static_cast<size_t>(item - 1) * kLinesPerItem;
        ItemContext ctx{item, false, tables, {}, faults};
        for (size_t k = 0; k < kLinesPerItem; ++k) ctx.lines[k] = &lines[base + k];
        check_item(ctx, working);
    }
    return faults;
}
