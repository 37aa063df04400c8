// What the checker can tell about a German noun phrase from its words alone: its person,
// its noun, and its forms after "von" and as a subject. All words are CP437. Where the
// words cannot tell (the article "die" is singular and plural), the item's glossary,
// which names each noun in the nominative singular with its article, decides.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using Words = std::vector<std::string>;
using Persons = std::vector<int>;  // person indices 1..7, in rising order

// The words joined by single blanks, and a text cut at every blank into words (two blanks
// in a row give an empty word).
std::string join(const Words& words);
Words split_words(std::string_view text);

// The word with its first letter made small (A-Z, Ä, Ö, Ü).
std::string lower_first(std::string word);

// Whether a word starts with a capital letter, A-Z or a capital umlaut.
bool starts_capital(std::string_view word);

// Whether a word is one of `words`.
bool one_of(std::string_view word, std::initializer_list<std::string_view> words);

// Whether a word is a personal pronoun of a subject or object ("ich", "mich", "Sie", "man").
bool is_pronoun(const std::string& word);

// Whether a word in small letters is an article, a determiner or a number that leads a
// noun ("der", "einen", "meine", "diese", "zwei", "viele").
bool is_determiner_word(const std::string& word);

// The noun a phrase names: its last word with a capital letter, past a determiner that
// starts the sentence; empty for a pronoun or a phrase without a noun.
std::string head_noun(const Words& phrase);

// Whether two nouns are forms of one word: the same letters, or one the other with an
// ending ("Kind", "Kinder", "Kindern"; "Gast", "Gäste").
bool same_noun(std::string_view a, std::string_view b);

// Persons a subject can have; all seven when its words cannot tell. `at_start`: the phrase
// starts the sentence, where "Sie" may also be she or they. `glossary`: the German entries.
Persons subject_persons(const Words& phrase, bool at_start,
                        const std::vector<std::string>& glossary);

// Persons the subject of the active sentence can have, told by its agent ("von mir" 1,
// "vom Lehrer" 3, "von Ihnen" 7); all seven when it cannot tell.
Persons agent_persons(const Words& agent, const std::vector<std::string>& glossary);

// The word after "von" when it is not in the dative ("die" in "von die Kinder").
std::optional<std::string> not_dative_after_von(const Words& agent);

// The agent phrase an active subject becomes: "von" and the dative ("der Lehrer" gives
// "vom Lehrer", "die Kinder" "von den Kindern", "ich" "von mir"). `person`: the subject's.
// A best guess for the rare noun that declines otherwise.
std::string agent_of(const Words& subject, int person);

// A phrase in the nominative, as the passive's subject names the active's object
// ("den Ball" gives "der Ball", "mich" "ich"); a best guess, as agent_of.
std::string nominative_of(const Words& object);

// Whether the passive's subject names the active's object: the same pronoun in the
// nominative, or the same noun.
bool names_same_thing(const Words& object, const Words& passive_subject);

// Whether the agent names the active's subject: the pronoun's von-phrase, or the same noun.
bool names_same_doer(const Words& subject, int person, const Words& agent);
