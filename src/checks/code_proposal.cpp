#include "checks/code_proposal.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "base/cp437.h"
#include "checks/content_reference.h"
#include "checks/phrases.h"
#include "grammar/present.h"
#include "grammar/words.h"

namespace {

// Words that open a phrase of their own: the noun after one is no subject or object.
bool is_preposition(const std::string& word) {
    const std::string w = utf8(lower_first(word));
    return one_of(w, {"in",   "im",     "ins",   "an",    "am",    "ans",     "auf",  "aus",
                      "mit",  "nach",   "bei",   "beim",  "zu",    "zum",     "zur",  "um",
                      "vor",  "hinter", "neben", "unter", "für",   "gegen",   "ohne", "durch",
                      "seit", "bis",    "von",   "vom",   "wegen", "während", "über", "zwischen"});
}

// A word that may start a sentence without being a noun: a question word or an adverb.
bool is_sentence_opener(const std::string& word) {
    return is_preposition(word) ||
           one_of(utf8(lower_first(word)),
                  {"wann",    "wo",       "warum",    "wie",     "was",     "wer",
                   "wen",     "wem",      "woher",    "wohin",   "weshalb", "wieso",
                   "welche",  "welchen",  "welches",  "welcher", "heute",   "morgen",
                   "gestern", "jetzt",    "hier",     "dort",    "oft",     "immer",
                   "bald",    "manchmal", "abends",   "morgens", "nachts",  "dann",
                   "danach",  "zuerst",   "sonntags", "nie",     "gern",    "gerne"});
}

// A quantity word that leads a noun in the singular: "viel Tee", "so viele Fische".
bool is_quantity(const std::string& word) {
    return one_of(lower_first(word), {"viel", "wenig", "etwas", "mehr", "so", "zu", "sehr"});
}

// A determiner in the dative ("dem", "meiner", "einem"): its noun is no object. `passive`: in the
// passive "den" is a dative too, as its subject is in the nominative.
bool is_dative_determiner(const std::string& word, bool passive) {
    const std::string w = lower_first(word);
    if (w == "dem" || (passive && w == "den")) return true;
    // "meiner" is a dative; "jeder" and "dieser" are also nominatives.
    for (std::string_view stem : {"ein", "kein", "mein", "dein", "sein", "ihr", "unser", "eur"})
        if (w == std::string(stem) + "em" || w == std::string(stem) + "er") return true;
    for (std::string_view stem : {"dies", "jed", "welch"})
        if (w == std::string(stem) + "em") return true;
    return false;
}

// A small word between a determiner and its noun: an adjective has one of these endings.
bool adjective_before_noun(const std::string& word) {
    if (word.empty() || starts_capital(word) || is_preposition(word)) return false;
    for (std::string_view end : {"e", "en", "er", "es", "em"})
        if (word.ends_with(end))
            return !one_of(
                utf8(word),
                {"gerne",  "heute",   "gestern", "morgen",  "immer",   "oder",     "aber",
                 "sehr",   "wieder",  "schon",   "nie",     "hier",    "später",   "früher",
                 "lieber", "oben",    "unten",   "draußen", "drinnen", "zusammen", "selten",
                 "vorher", "nachher", "sofort",  "gleich",  "alleine"});
    return false;
}

// A sentence's words and the codes found for them so far.
struct Coded {
    Words words;
    std::vector<int> codes;  // -1 while no role is found

    explicit Coded(std::string_view text) {
        for (size_t start = 0; start <= text.size();) {
            const size_t blank = std::min(text.find(' ', start), text.size());
            words.emplace_back(text.substr(start, blank - start));
            start = blank + 1;
        }
        codes.assign(words.size(), -1);
    }
    bool open(size_t i) const { return i < codes.size() && codes[i] < 0; }
    // Where the phrase of the noun at `at` starts: its determiner and adjectives before it.
    size_t phrase_start(size_t at) const {
        size_t start = at;
        while (start > 0 && open(start - 1)) {
            // At the start of the sentence an adjective has a capital: "Neue Vorhänge".
            const std::string w = start - 1 == 0 ? lower_first(words[0]) : words[start - 1];
            if (is_determiner_word(w)) {
                --start;
                // Only "so" stands before a determiner: "so viele Fische".
                if (start > 0 && open(start - 1) && lower_first(words[start - 1]) == "so") --start;
                break;
            }
            if (!adjective_before_noun(w) && !is_quantity(w)) break;
            --start;
        }
        return start;
    }
    bool after_preposition(size_t start) const {
        return start > 0 && is_preposition(words[start - 1]);
    }
    void mark(size_t from, size_t to, int code) {
        for (size_t i = from; i <= to && i < codes.size(); ++i) codes[i] = code;
    }
    // The words of a role and where the first of them stands.
    std::pair<Words, size_t> phrase(int code) const {
        Words out;
        size_t first = words.size();
        for (size_t i = 0; i < words.size(); ++i)
            if (codes[i] == code) {
                out.push_back(words[i]);
                first = std::min(first, i);
            }
        return {out, first};
    }
    std::string digits() const {
        std::string out;
        for (int c : codes) out += static_cast<char>('0' + std::max(c, 0));
        return out;
    }
};

// "jeden Tag", "jeden Abend": a time, not an object.
bool is_time(const Coded& s, size_t start, size_t noun) {
    return lower_first(s.words[start]) == "jeden" &&
           one_of(s.words[noun], {"Tag", "Abend", "Morgen", "Mittag", "Monat", "Jahr", "Sonntag",
                                  "Samstag", "Sommer", "Winter", "Herbst", "Nachmittag"});
}

// The first word that is a form of `forms` for some person; the persons it is for.
Persons find_verb(const Coded& s, const std::function<Words(int)>& forms, size_t& found) {
    for (size_t i = 0; i < s.words.size(); ++i) {
        Persons persons;
        for (int p = 1; p <= 7; ++p)
            for (const std::string& form : forms(p))
                if (s.words[i] == as_at(form, i) &&
                    std::find(persons.begin(), persons.end(), p) == persons.end())
                    persons.push_back(p);
        if (!persons.empty()) {
            found = i;
            return persons;
        }
    }
    return {};
}

// Marks the von phrase of the passive as the agent: "von" or "vom" and a pronoun, or the
// words up to and with the noun.
Words find_agent(Coded& passive) {
    for (size_t k = 0; k + 1 < passive.words.size(); ++k) {
        if (!passive.open(k) || (passive.words[k] != "von" && passive.words[k] != "vom")) continue;
        size_t end = k + 1;
        while (end + 1 < passive.words.size() && passive.open(end + 1) &&
               !starts_capital(passive.words[end]) && !is_pronoun(passive.words[end]) &&
               !one_of(passive.words[end], {"mir", "dir", "ihm", "ihnen", "ihr"}))
            ++end;
        passive.mark(k, end, 1);
        return passive.phrase(1).first;
    }
    return {};
}

// Marks the active subject the agent names, or "man" where there is no agent.
void find_doer(Coded& active, const Words& agent) {
    for (size_t i = 0; i < active.words.size(); ++i) {
        if (!active.open(i)) continue;
        const std::string& w = active.words[i];
        if (agent.empty()) {
            if (lower_first(w) == "man") return active.mark(i, i, 1);
            continue;
        }
        if (is_pronoun(w)) {
            for (int p = 1; p <= 7; ++p)
                if (join(agent) == agent_of({w}, p)) return active.mark(i, i, 1);
            continue;
        }
        const std::string noun = head_noun(agent);
        if (!noun.empty() && starts_capital(w) && !is_determiner_word(lower_first(w)) &&
            same_noun(w, noun))
            return active.mark(active.phrase_start(i), i, 1);
    }
}

// Marks the active object and the passive subject: the same pronoun in its two cases, or
// the same noun, neither in a prepositional phrase nor, in the passive, in the dative.
void find_object(Coded& active, Coded& passive) {
    for (size_t i = 0; i < active.words.size(); ++i) {
        if (!active.open(i)) continue;
        const std::string& w = active.words[i];
        // "Was" asks for the object in both voices.
        if (lower_first(w) == "was") {
            for (size_t j = 0; j < passive.words.size(); ++j)
                if (passive.open(j) && lower_first(passive.words[j]) == "was")
                    return active.mark(i, i, 3), passive.mark(j, j, 3);
            continue;
        }
        if (is_pronoun(w)) {
            const std::string nominative = nominative_of({w});
            for (size_t j = 0; j < passive.words.size(); ++j)
                if (passive.open(j) && (w == "Sie" ? passive.words[j] == "Sie"
                                                   : lower_first(passive.words[j]) == nominative))
                    return active.mark(i, i, 3), passive.mark(j, j, 3);
            continue;
        }
        if (!starts_capital(w) || is_determiner_word(lower_first(w)) ||
            (i == 0 && is_sentence_opener(w)))
            continue;
        const size_t a_start = active.phrase_start(i);
        if (active.after_preposition(a_start) ||
            is_dative_determiner(active.words[a_start], false) || is_time(active, a_start, i))
            continue;
        for (size_t j = 0; j < passive.words.size(); ++j) {
            if (!passive.open(j) || !starts_capital(passive.words[j]) ||
                is_determiner_word(lower_first(passive.words[j])) ||
                !same_noun(passive.words[j], w))
                continue;
            const size_t p_start = passive.phrase_start(j);
            if (passive.after_preposition(p_start) ||
                is_dative_determiner(passive.words[p_start], true))
                continue;
            return active.mark(a_start, i, 3), passive.mark(p_start, j, 3);
        }
    }
}

int pick(const Persons& preferred, const Persons& possible) {
    for (int p : possible)
        if (std::find(preferred.begin(), preferred.end(), p) != preferred.end()) return p;
    return possible.front();
}

}  // namespace

std::optional<std::string> proposed_codes(const ContentTables& content, int item) {
    const auto& parts = content.principal_parts[item];
    std::string active_text(sentence_text(content.active_sentence[item]));
    std::string passive_text(sentence_text(content.rodizav_sentence[item]));
    if (active_text.size() < 2 || passive_text.size() < 2) return std::nullopt;
    active_text.pop_back(), passive_text.pop_back();  // the end marks
    Coded active(active_text), passive(passive_text);
    std::vector<std::string> glossary;
    for (int k = 1; k <= std::clamp(content.glossary_count[item], 0, 6); ++k)
        glossary.push_back(content.glossary[item][2 * k - 1]);

    // The verbs: the active's finite form and a separable particle at its end; werden and
    // the participle at the passive's end.
    size_t finite = 0, werden = 0;
    const Persons active_verb = find_verb(
        active, [&](int p) { return present_forms(parts, p, content.spelling); }, finite);
    const Persons passive_verb = find_verb(
        passive,
        [](int p) { return Words{cp437(short_table_lines()[2][static_cast<size_t>(p) - 1])}; },
        werden);
    if (active_verb.empty() || passive_verb.empty() || passive.words.back() != parts[4])
        return std::nullopt;
    active.mark(finite, finite, 2);
    if (const size_t blank = parts[2].find(' ');
        blank != std::string::npos && active.words.back() == parts[2].substr(blank + 1))
        active.mark(active.words.size() - 1, active.words.size() - 1, 2);
    passive.mark(werden, werden, 2);
    passive.mark(passive.words.size() - 1, passive.words.size() - 1, 2);

    // A "man" sentence has no agent: a von phrase of its passive says where from.
    const bool man = std::any_of(active.words.begin(), active.words.end(),
                                 [](const std::string& w) { return lower_first(w) == "man"; });
    const Words agent = man ? Words() : find_agent(passive);
    find_doer(active, agent);
    find_object(active, passive);

    // The persons: what subject and verb agree on, the agent telling which "Sie".
    const auto [subject, subject_at] = active.phrase(1);
    const auto [passive_subject, passive_subject_at] = passive.phrase(3);
    Persons doer = subject_persons(subject, subject_at == 0, glossary);
    const Persons by_agent = agent_persons(agent, glossary);
    Persons narrowed;
    for (int p : doer)
        if (std::find(by_agent.begin(), by_agent.end(), p) != by_agent.end()) narrowed.push_back(p);
    if (!narrowed.empty()) doer = narrowed;
    const int active_person = pick(doer, active_verb);
    // "Sie" inside the active is the polite one; at the passive's start it could be any.
    const auto [object, object_at] = active.phrase(3);
    const bool polite = object == Words{"Sie"} && object_at != 0;
    const int passive_person =
        polite ? 7
               : pick(subject_persons(passive_subject, passive_subject_at == 0, glossary),
                      passive_verb);
    return active.digits() + ", " + passive.digits() + ", " + std::to_string(active_person) + ", " +
           std::to_string(passive_person);
}
