/*
 * Reads German noun phrases with closed word lists, endings and the item's glossary, and builds
 * the forms that the other half of an item should show. determiner() splits a leading word into
 * stem and ending, and the choice of person as well as the declension in agent_of and
 * nominative_of rest on that split. Where the article leaves the number open, by_glossary decides.
 * The two names_same functions compare pronouns with a built form and nouns by their head noun.
 * Nothing is kept between calls. Letters are compared as single bytes, so words must already be
 * CP437.
 */
#include "checks/phrases.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"

namespace {

using cp437_letter::kCapA;
using cp437_letter::kCapO;
using cp437_letter::kCapU;
using cp437_letter::kSmallA;
using cp437_letter::kSmallO;
using cp437_letter::kSmallU;

// Every person: built when asked, not at the start of every run of the program.
Persons any_person() {
    // Stands for "cannot tell". Indices 1 to 6 run from "ich" to the plural "sie"; 7 is the polite
    // "Sie".
    return {1, 2, 3, 4, 5, 6, 7};
}

// Stems that take the endings of "ein" (mein, meine, meinem ...).
constexpr std::array<std::string_view, 9> kEinStems = {"ein", "kein",  "mein", "dein", "sein",
                                                       "ihr", "unser", "eur",  "Ihr"};
// Stems that take the endings of "der" (dieser, diese, diesem ...).
constexpr std::array<std::string_view, 3> kDerStems = {"dies", "jed", "welch"};

// The stem and ending of a determiner of these kinds, when the word is one.
struct Determiner {
    // Spelled as in the stem lists, so "euer" is held as "eur" and an ending can be added
    // directly.
    std::string stem;
    std::string ending;  // "", "e", "en", "em", "er", "es"
    bool ein_kind;       // the "ein" kind: no ending in the masculine nominative
};

// Cuts each ending in turn and looks for an exact stem in what is left: "keinen" fails with "" and
// "e", then "en" leaves "kein". Case counts, so a word that starts the sentence must go through
// lower_first before it comes here.
std::optional<Determiner> determiner(const std::string& word) {
    // "euer" loses its inner "e" before an ending ("eure", "eurem"), so the bare form cannot be
    // found by cutting and is mapped by hand.
    if (word == "euer") return Determiner{"eur", "", true};
    for (std::string_view ending : {"", "e", "en", "em", "er", "es"}) {
        if (!word.ends_with(ending)) continue;
        const std::string stem = word.substr(0, word.size() - ending.size());
        for (std::string_view s : kEinStems)
            if (stem == s && !(s == "eur" && ending.empty()))
                return Determiner{stem, std::string(ending), true};
        // These stems are no words on their own: "dies" without an ending is refused, while
        // "dieser" gives "dies" and "er".
        for (std::string_view s : kDerStems)
            if (stem == s && !ending.empty()) return Determiner{stem, std::string(ending), false};
    }
    return std::nullopt;
}

// Also true for "ihr", which is a pronoun as well; callers that must tell them apart test for a
// lone pronoun first.
bool is_article(const std::string& word) {
    return one_of(word, {"der", "die", "das", "den", "dem", "des"}) || determiner(word).has_value();
}

bool is_plural_marker(const std::string& word) {
    if (!word.empty() && word[0] >= '2' && word[0] <= '9') return true;
    // Words with an umlaut are tried again through cp437, because a phrase holds them in that
    // encoding and would not equal the literal as typed.
    return one_of(word,
                  {"zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun", "zehn", "elf",
                   "zwölf", "viele", "alle", "einige", "mehrere", "beide", "wenige", "manche"}) ||
           one_of(word, {cp437("fünf"), cp437("zwölf")});
}

// Nouns that have no singular: the glossary names them in the plural.
bool plural_only(std::string_view noun) {
    return one_of(noun, {"Eltern", "Leute", "Ferien", "Geschwister", "Großeltern", "Kosten",
                         "Lebensmittel"}) ||
           noun == cp437("Großeltern");
}

// Lower case without umlauts, so that a singular and its plural share a beginning.
std::string folded(std::string_view word) {
    std::string out;
    for (char c : word) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == kSmallA || c == kCapA) c = 'a';
        if (c == kSmallO || c == kCapO) c = 'o';
        if (c == kSmallU || c == kCapU) c = 'u';
        out.push_back(c);
    }
    return out;
}

// The number of a noun as its glossary entry tells: singular when the sentence has the
// entry's form with the entry's article (or no article at all), plural when it has
// another form of the noun or "die" for a masculine or neuter one.
Persons by_glossary(const std::string& noun, bool die_kind,
                    const std::vector<std::string>& glossary) {
    // Must come before the glossary: an entry "die Eltern" matches noun and article alike and
    // would otherwise be read as a singular.
    if (plural_only(noun)) return {6};
    // The first entry that matches decides. Entries that are not exactly an article and one noun
    // are passed over.
    for (const std::string& entry : glossary) {
        const Words words = split_words(entry);
        if (words.size() != 2 || !one_of(words[0], {"der", "die", "das"})) continue;
        // die_kind means the phrase leads with "die" or a determiner in "-e". With the entry "der
        // Lehrer", "die Lehrer" is therefore plural; with "die Frau", "die Frau" is singular.
        if (words[1] == noun) return !die_kind || words[0] == "die" ? Persons{3} : Persons{6};
        // Another form of the entry's noun counts as its plural: "Kinder" against "das Kind".
        if (same_noun(words[1], noun)) return {6};
    }
    return {3, 6};
}

// An adjective between a determiner and its noun: a small word ending in a vowel or
// "n", "m", "r", "s" as adjectives do.
bool is_adjective(const std::string& word) {
    // No ending is tested here: any small word that is neither determiner nor number passes.
    // Callers look at the ending before they change the word.
    return !word.empty() && !starts_capital(word) && !is_article(word) && !is_plural_marker(word);
}

}  // namespace

std::string join(const Words& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

Words split_words(std::string_view text) {
    Words words;
    // Without this, an empty text would give one empty word instead of none.
    if (text.empty()) return words;
    // Every blank ends a word: two blanks in a row, or one at the end, leave an empty one.
    for (;;) {
        const size_t blank = text.find(' ');
        words.emplace_back(text.substr(0, blank));
        if (blank == std::string_view::npos) return words;
        text.remove_prefix(blank + 1);
    }
}

bool one_of(std::string_view word, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Datives such as "mir" and "ihm" are not in the list; agent_persons reads those itself.
bool is_pronoun(const std::string& word) {
    return word == "Sie" ||
           one_of(lower_first(word), {"ich", "du", "er", "sie", "es", "man", "wir", "ihr", "mich",
                                      "dich", "ihn", "uns", "euch"});
}

bool is_determiner_word(const std::string& word) {
    return is_article(word) || is_plural_marker(word);
}

std::string lower_first(std::string word) {
    if (word.empty()) return word;
    char& c = word[0];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == kCapA) c = kSmallA;
    if (c == kCapO) c = kSmallO;
    if (c == kCapU) c = kSmallU;
    return word;
}

bool starts_capital(std::string_view word) {
    return !word.empty() && ((word[0] >= 'A' && word[0] <= 'Z') || word[0] == kCapA ||
                             word[0] == kCapO || word[0] == kCapU);
}

std::string head_noun(const Words& phrase) {
    if (phrase.size() == 1 && is_pronoun(phrase[0])) return {};
    for (size_t i = phrase.size(); i-- > 0;) {
        const std::string& w = phrase[i];
        // The polite pronouns keep their capital anywhere in a sentence, so a capital alone does
        // not make them nouns.
        if (!starts_capital(w) || w == "Sie" || w == "Ihnen") continue;
        // The first word may owe its capital to the start of the sentence: "Diese" alone names no
        // noun, while in "Der alte Mann" the search from the end stops at "Mann" first.
        if (i == 0 &&
            (is_article(lower_first(w)) || is_plural_marker(lower_first(w)) || is_pronoun(w)))
            return {};
        return w;
    }
    return {};
}

bool same_noun(std::string_view a, std::string_view b) {
    std::string fa = folded(a), fb = folded(b);
    if (fa.size() > fb.size()) std::swap(fa, fb);
    // Very short nouns must be equal, or "Ei" would pass as a form of "Eis".
    if (fa.size() < 3) return fa == fb;
    // Three letters are enough for the plural ending and the dative "n": "kind" and "kindern"
    // differ by exactly three.
    return fb.starts_with(fa) && fb.size() - fa.size() <= 3;
}

Persons subject_persons(const Words& phrase, bool at_start,
                        const std::vector<std::string>& glossary) {
    if (phrase.empty()) return any_person();
    // Comes before the article tests, or "der Vater und die Mutter" would be taken as singular for
    // its "der".
    if (std::find(phrase.begin(), phrase.end(), "und") != phrase.end()) return {6};
    if (phrase.size() == 1) {
        if (phrase[0] == "Sie") return at_start ? Persons{3, 6, 7} : Persons{7};
        const std::string w = lower_first(phrase[0]);
        if (w == "ich") return {1};
        if (w == "du") return {2};
        if (w == "er" || w == "es" || w == "man") return {3};
        if (w == "wir") return {4};
        if (w == "ihr") return {5};
        if (w == "sie") return {3, 6};
        return by_glossary(phrase[0], false, glossary);
    }
    const std::string first = lower_first(phrase[0]);
    const std::string noun = head_noun(phrase);
    if (is_plural_marker(first)) return {6};
    // "eine" is settled here because the rule for "-e" below would ask the glossary about a word
    // that has no plural.
    if (one_of(first, {"der", "das", "ein", "eine"})) return {3};
    if (const auto d = determiner(first)) {
        // "mein", "dieser", "jede": singular; "meine", "diese" may be plural.
        if (d->ending.empty() || d->ending == "er" || d->ending == "es" || d->stem == "jed")
            return {3};
        if (d->ending == "e")
            return noun.empty() ? Persons{3, 6} : by_glossary(noun, true, glossary);
        // "-en" and "-em" mark no subject, so the phrase gives no evidence about the person.
        return any_person();  // no nominative
    }
    if (first == "die") return noun.empty() ? Persons{3, 6} : by_glossary(noun, true, glossary);
    if (!noun.empty()) return by_glossary(noun, false, glossary);
    return any_person();
}

Persons agent_persons(const Words& agent, const std::vector<std::string>& glossary) {
    if (agent.size() < 2) return any_person();
    if (agent[0] == "vom") return {3};
    const std::string& w = agent[1];
    if (w == "Ihnen") return {7};
    if (w == "mir") return {1};
    if (w == "dir") return {2};
    // "ihr" has to be caught before determiner(), which would see a stem without an ending and
    // give up.
    if (w == "ihm" || w == "ihr") return {3};
    if (w == "uns") return {4};
    if (w == "euch") return {5};
    if (w == "ihnen") return {6};
    if (is_plural_marker(w) || w == "den") return {6};
    if (w == "dem" || w == "der") return {3};
    if (const auto d = determiner(w)) {
        // Read as dative endings: "von meinem" and "von meiner" are singular, "von meinen" is
        // plural.
        if (d->ending == "em" || d->ending == "er") return {3};
        if (d->ending == "en") return {6};
        return any_person();
    }
    const std::string noun = head_noun(Words(agent.begin() + 1, agent.end()));
    // Just a bare noun is looked up, as in "von Kindern"; with more words and no determiner the
    // answer stays open.
    if (!noun.empty() && agent.size() == 2) {
        const Persons p = by_glossary(noun, false, glossary);
        // A noun in the dative plural ends in "n": "von Kindern".
        return p;
    }
    return any_person();
}

std::optional<std::string> not_dative_after_von(const Words& agent) {
    if (agent.size() < 2 || agent[0] != "von") return std::nullopt;
    const std::string& w = agent[1];
    // "der" and "den" are absent since both can be datives, feminine and plural. A bare noun is
    // not judged.
    if (one_of(w, {"die", "das", "des", "ich", "du", "er", "sie", "es", "wir", "mich", "dich",
                   "ihn", "Sie", "man"}))
        return w;
    // "von ihr" is the dative of "sie"; every other determiner needs a dative ending.
    if (const auto d = determiner(w);
        d && w != "ihr" && d->ending != "em" && d->ending != "er" && d->ending != "en")
        return w;
    return std::nullopt;
}

std::string agent_of(const Words& subject, int person) {
    if (subject.size() == 1 && is_pronoun(subject[0])) {
        const std::string w = lower_first(subject[0]);
        if (w == "ich") return "von mir";
        if (w == "du") return "von dir";
        if (w == "er" || w == "es") return "von ihm";
        if (w == "wir") return "von uns";
        if (w == "ihr") return "von euch";
        // The word alone is ambiguous at the start of a sentence, so `person` picks the form: 7
        // "von Ihnen", 6 "von ihnen", otherwise "von ihr".
        if (w == "sie" || subject[0] == "Sie")
            return person == 7 ? "von Ihnen" : person == 6 ? "von ihnen" : "von ihr";
        // "man" ends here. The empty result equals the join of an absent agent, so names_same_doer
        // accepts a passive without one.
        return {};
    }
    const bool plural = person == 6;
    Words out = {"von"};
    size_t i = 0;
    const std::string first = subject.empty() ? std::string() : lower_first(subject[0]);
    if (first == "der" || first == "das") {
        out[0] = plural ? "von" : "vom";
        if (plural) out.push_back("den");
        i = 1;
    } else if (first == "die") {
        out.push_back(plural ? "den" : "der");
        i = 1;
    } else if (is_plural_marker(first)) {
        // "viele" declines to "vielen"; "zwei" stays as it is.
        const bool declines = !first.empty() && first.back() == 'e';
        out.push_back(declines ? first + "n" : first);
        i = 1;
    } else if (const auto d = determiner(first)) {
        // Covers the neuter too ("dieses"). "mein" gives "meinem"; "meine" gives "meinen" for
        // person 6 and "meiner" otherwise.
        const bool masculine = d->ending.empty() || d->ending == "er" || d->ending == "es";
        out.push_back(d->stem + (masculine ? "em" : plural ? "en" : "er"));
        i = 1;
    }
    // The search stops at `i`, so a capital determiner already handled is not taken for the noun.
    // Without a noun the index is the size, and all remaining words may be adjectives.
    const size_t noun_at = [&] {
        for (size_t k = subject.size(); k-- > i;)
            if (starts_capital(subject[k])) return k;
        return subject.size();
    }();
    for (; i < subject.size(); ++i) {
        std::string w = subject[i];
        if (i < noun_at && is_adjective(w)) {
            // After the dative determiner an adjective ends in "-en": "kleine" gains an "n",
            // "alter" and "altes" swap their last letter. Thus "ein alter Mann" becomes "von einem
            // alten Mann".
            if (w.ends_with('e'))
                w += "n";
            else if (w.ends_with("er") || w.ends_with("es"))
                w.back() = 'n';
        } else if (i == noun_at && plural && !w.ends_with('n') && !w.ends_with('s')) {
            // The dative plural adds "n" to "Kinder", but not to "Frauen" or "Autos".
            w += "n";
        }
        out.push_back(w);
    }
    return join(out);
}

std::string nominative_of(const Words& object) {
    if (object.size() == 1 && is_pronoun(object[0])) {
        if (object[0] == "Sie") return "Sie";
        const std::string w = lower_first(object[0]);
        if (w == "mich") return "ich";
        if (w == "dich") return "du";
        if (w == "ihn") return "er";
        if (w == "uns") return "wir";
        if (w == "euch") return "ihr";
        // "sie", "es" and "man" are the same in both cases.
        return w;
    }
    Words out = object;
    if (out.empty()) return {};
    const std::string first = lower_first(out[0]);
    std::string adjective_end;  // what an adjective's "-en" becomes
    // The masculine singular is where the accusative shows: "den alten Ball" becomes "der alte
    // Ball", "einen alten Ball" "ein alter Ball". Phrases led by other words are returned
    // unchanged, and so is the noun itself.
    if (first == "den") {
        out[0] = "der", adjective_end = "e";
    } else if (const auto d = determiner(first); d && d->ending == "en") {
        out[0] = d->ein_kind ? d->stem : d->stem + "er";
        adjective_end = d->ein_kind ? "er" : "e";
    }
    if (!adjective_end.empty())
        for (size_t i = 1; i < out.size(); ++i)
            if (is_adjective(out[i]) && out[i].ends_with("en"))
                out[i] = out[i].substr(0, out[i].size() - 2) + adjective_end;
    return join(out);
}

bool names_same_thing(const Words& object, const Words& passive_subject) {
    if (object.size() == 1 && is_pronoun(object[0]))
        return passive_subject.size() == 1 &&
               (object[0] == "Sie" ? passive_subject[0] == "Sie"
                                   : lower_first(passive_subject[0]) == nominative_of(object));
    const std::string a = head_noun(object), b = head_noun(passive_subject);
    // With a noun on one side alone the phrases differ. With none on either, the text decides,
    // ignoring the first letter's case: "diese" matches "Diese".
    if (a.empty() || b.empty())
        return a.empty() == b.empty() &&
               lower_first(join(object)) == lower_first(join(passive_subject));
    return same_noun(a, b);
}

bool names_same_doer(const Words& subject, int person, const Words& agent) {
    if (subject.size() == 1 && is_pronoun(subject[0]))
        return join(agent) == agent_of(subject, person);
    // Articles and endings play no part here, so a wrong case after "von" goes unnoticed;
    // not_dative_after_von looks for that.
    const std::string a = head_noun(subject), b = head_noun(agent);
    if (a.empty() || b.empty()) return true;  // words the checker cannot read as a noun
    return same_noun(a, b);
}
