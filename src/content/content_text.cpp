/*
 * Turns comma-separated UTF-8 text into the content tables. The text is cut once into trimmed
 * fields, which stay views, and the tables get their own CP437 strings only when a field is
 * stored. From there on everything is found by position among the kept lines: the short tables
 * first, then blocks of five lines per item. Blank lines and notes can therefore stand anywhere,
 * but leaving out a content line shifts all that follow it.
 */
#include "content/content_text.h"

#include <algorithm>
#include <charconv>

#include "base/cp437.h"

namespace {

// Also the index of the first item line, since kept lines count from 0; the row numbers in
// parse_content must add up to it.
constexpr int kShortTableLines = 11;  // praise, tense names, 6 auxiliary rows, 3 modal rows
// In order: principal parts, glossary, codes with persons, active sentence, rodizav sentence.
constexpr int kLinesPerItem = 5;

std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The line's fields, the first kMaxFieldsKept of them: no line of the format has as many,
// and a line of a thousand commas must not cost a thousand fields' memory.
std::vector<std::string_view> split_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    fields.reserve(std::min<size_t>(
        static_cast<size_t>(std::count(line.begin(), line.end(), ',')) + 1, kMaxFieldsKept));
    for (;;) {
        size_t comma = line.find(',');
        fields.emplace_back(trim(line.substr(0, comma)));
        // The field is stored before this test, so an empty line still gives one field and a
        // trailing comma gives a last empty one.
        if (comma == std::string_view::npos || fields.size() == kMaxFieldsKept) return fields;
        line.remove_prefix(comma + 1);
    }
}

int to_int(std::string_view s) {
    int value = 0;
    // from_chars leaves value alone when it finds no digits or the number overflows, so both give
    // 0; "12x" gives 12.
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

// Field access that reads past the end as empty, so a short line cannot derail the load.
struct Fields {
    const std::vector<ContentLine>& lines;
    std::string_view raw(size_t line, size_t field) const {
        if (line >= lines.size() || field >= lines[line].fields.size()) return {};
        return lines[line].fields[field];
    }
    std::string text(size_t line, size_t field) const { return cp437(raw(line, field)); }
    int number(size_t line, size_t field) const { return to_int(raw(line, field)); }
};

// Runs after the conversion to CP437, where a letter such as ü is one byte, so size counts
// characters. A longer sentence is kept whole.
std::string padded_sentence(std::string sentence) {
    if (sentence.size() < static_cast<size_t>(kSentenceField)) sentence.resize(kSentenceField, ' ');
    return sentence;
}

}  // namespace

// assign replaces old entries too, so no earlier item survives a second load.
void set_item_count(ContentTables& c, int count) {
    const size_t entries = static_cast<size_t>(count) + 1;
    c.item_count = count;
    c.principal_parts.assign(entries, {});
    c.glossary_count.assign(entries, 0);
    c.glossary.assign(entries, {});
    c.active_code.assign(entries, {});
    c.rodizav_code.assign(entries, {});
    c.active_person.assign(entries, 0);
    c.rodizav_person.assign(entries, 0);
    c.active_sentence.assign(entries, {});
    c.rodizav_sentence.assign(entries, {});
}

std::vector<ContentLine> content_lines(std::string_view text) {
    std::vector<ContentLine> lines;
    lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before the skip below, so notes and blank lines still advance the number.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        lines.push_back({number, split_fields(line),
                         static_cast<size_t>(std::count(line.begin(), line.end(), ',')) + 1});
    }
    return lines;
}

void parse_items(const std::vector<ContentLine>& lines, size_t first, ContentTables& c,
                 size_t at_least) {
    const Fields in{lines};
    // Rounds up, so a block cut short still counts: 7 lines after first give (7 + 4) / 5 = 2
    // items. The test before it keeps the unsigned subtraction from wrapping.
    const size_t held =
        lines.size() > first ? (lines.size() - first + kLinesPerItem - 1) / kLinesPerItem : 0;
    const size_t count = std::max(held, at_least);
    set_item_count(c, static_cast<int>(count));
    for (size_t item = 1; item <= count; ++item) {
        const size_t base = first + (item - 1) * kLinesPerItem;
        for (size_t part = 1; part <= 4; ++part)
            c.principal_parts[item][part] = in.text(base, part - 1);
        // The count takes field 0, so field e goes straight to entry e: a count of 2 fills entries
        // 1 to 4. A negative count reads no entries.
        c.glossary_count[item] = in.number(base + 1, 0);
        // The glossary has room for 6 pairs; entries beyond that are not kept.
        const size_t entries = static_cast<size_t>(std::max(0, c.glossary_count[item])) * 2;
        for (size_t e = 1; e <= entries && e <= 12; ++e) c.glossary[item][e] = in.text(base + 1, e);
        c.active_code[item] = in.text(base + 2, 0);
        c.rodizav_code[item] = in.text(base + 2, 1);
        c.active_person[item] = in.number(base + 2, 2);
        c.rodizav_person[item] = in.number(base + 2, 3);
        c.active_sentence[item] = padded_sentence(in.text(base + 3, 0));
        c.rodizav_sentence[item] = padded_sentence(in.text(base + 4, 0));
    }
}

ContentTables parse_content(std::string_view text) {
    const std::vector<ContentLine> lines = content_lines(text);
    const Fields in{lines};
    ContentTables c;

    for (size_t k = 1; k <= kPraiseWordCount; ++k) c.praise_words[k] = in.text(0, k - 1);
    for (Tense tense : kTenses) {
        const size_t k = tense_number(tense);
        c.tense_names[k] = in.text(1, k - 1);
    }
    // Two rows per auxiliary, from row 2: auxiliary 2 in time 2 is row 2 + 2 + 1 = 5.
    for (size_t aux = 1; aux <= 3; ++aux)
        for (size_t time = 1; time <= 2; ++time)
            for (size_t person = 1; person <= 7; ++person)
                c.auxiliary_forms[aux][time][person] =
                    in.text(2 + (aux - 1) * 2 + (time - 1), person - 1);
    for (size_t modal = 1; modal <= 3; ++modal)
        for (size_t person = 1; person <= 7; ++person)
            c.modal_forms[modal][person] = in.text(8 + (modal - 1), person - 1);

    // The full content always has room for the built-in items: a text cut short reads
    // its missing items as empty, like any other missing field.
    parse_items(lines, kShortTableLines, c, kItemCount);
    return c;
}
