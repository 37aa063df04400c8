// The present tense, built from the infinitive and the third person singular: the third
// person carries any change of the stem vowel ("wirft", "hält", "liest"), which the second
// person shares; the plural and the first person come from the infinitive.
#include "grammar/present.h"

#include <string_view>

#include "base/cp437.h"

namespace {

bool ends_in_hiss(std::string_view word) {
    for (std::string_view end : {"s", "z", "x"})
        if (word.ends_with(end)) return true;
    return word.ends_with(cp437_letter::kSharpSText);
}

// The second person singular from the third and the infinitive's stem.
std::string second_person(const std::string& third, std::string_view stem) {
    // A form without the ending "t" ("weiß", "will", "kann") adds "st", or "t" after a
    // hissing sound: "weißt", "willst".
    if (!third.ends_with('t')) return third + (ends_in_hiss(third) ? "t" : "st");
    // After a hissing sound the two persons are one: "liest", "isst", "tanzt", "heißt".
    if (ends_in_hiss(std::string_view(third).substr(0, third.size() - 1))) return third;
    // A stem ending in "t" whose third person has no ending of its own keeps its "t" and
    // adds "st": "hält" - "hältst", "tritt" - "trittst", "rät" - "rätst", "gilt" - "giltst".
    if (stem.ends_with('t') && !third.ends_with("et")) return third + "st";
    // Otherwise the "t" of the ending gives way to "st": "spielt" - "spielst",
    // "wirft" - "wirfst", "arbeitet" - "arbeitest", "lädt" - "lädst".
    return third.substr(0, third.size() - 1) + "st";
}

}  // namespace

std::vector<std::string> present_forms(const std::array<std::string, 5>& parts, int person) {
    std::string third = parts[2];
    std::string base = parts[1];
    if (const size_t blank = third.find(' '); blank != std::string::npos) {
        const std::string particle = third.substr(blank + 1);
        third.resize(blank);
        if (base.starts_with(particle)) base.erase(0, particle.size());
    }
    if (base.size() < 3 || third.empty()) return {};
    const bool el_er = base.ends_with("eln") || base.ends_with("ern");
    const std::string stem = base.substr(0, base.size() - (el_er ? 1 : 2));
    switch (person) {
        case 1:
            // A verb whose third person has no "t" ("weiß") has the same first person.
            if (!third.ends_with('t')) return {third};
            if (base.ends_with("eln"))
                return {base.substr(0, base.size() - 3) + "le",
                        base.substr(0, base.size() - 1) + "e"};
            if (base.ends_with("ern"))
                return {base.substr(0, base.size() - 1) + "e",
                        base.substr(0, base.size() - 3) + "re"};
            return {base.substr(0, base.size() - 2) + "e"};
        case 2:
            return {second_person(third, stem)};
        case 3:
            return {third};
        case 5: {
            const char last = stem.back();
            const char before = stem.size() >= 2 ? stem[stem.size() - 2] : ' ';
            const bool needs_e =
                last == 'd' || last == 't' ||
                ((last == 'n' || last == 'm') &&
                 std::string_view("aeioulrhmn").find(before) == std::string_view::npos &&
                 static_cast<unsigned char>(before) < 128);
            std::string form = stem + (needs_e ? "et" : "t");
            // "ss" before a consonant is written "ß": "ihr wißt", "ihr eßt".
            if (form.ends_with("sst")) form.replace(form.size() - 3, 2, cp437_letter::kSharpSText);
            return {form};
        }
        case 4:
        case 6:
        case 7:
            return {base};
        default:
            return {};
    }
}

std::vector<std::string> present_forms(const std::array<std::string, 5>& parts, int person,
                                       Spelling spelling) {
    std::vector<std::string> forms = present_forms(parts, person);
    for (std::string& form : forms) form = spelled(form, spelling);
    return forms;
}
