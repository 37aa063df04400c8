// Bakes the built-in exercise text into C++ at build time: the tables the program would
// fill by reading the text (fields split, texts converted to CP437, sentences padded) are
// written out as constants, so that a start fills them with plain copies instead of
// reading 25 KB of text. Writes the source to the file named by its one argument.
#include <cstdio>
#include <string>
#include <string_view>

#include "content/content.h"
#include "content/content_text.h"

extern const char kExercisesText[];

namespace {

// Every text of the tables in one array, each table entry its place in it: the tables hold
// no pointers, so the program's start has nothing to relocate in them.
struct Baker {
    std::string text;  // all the texts, one after another

    // A text's place, as "{at, size}"; a text met before is found again.
    std::string span(std::string_view piece) {
        size_t at = piece.empty() ? 0 : text.find(piece);
        if (at == std::string::npos) {
            at = text.size();
            text += piece;
        }
        return "{" + std::to_string(at) + ", " + std::to_string(piece.size()) + "}";
    }

    template <typename Table>
    std::string spans(const Table& table, size_t first) {
        std::string out = "{";
        for (size_t i = first; i < table.size(); ++i)
            out += (i > first ? ", " : "") + span(table[i]);
        return out + "}";
    }
};

// A C++ string literal of CP437 bytes: other than printable ASCII as three-digit octal
// escapes, which never run into the character that follows; 64 bytes to a source line.
std::string literal(std::string_view text) {
    std::string out = "\"";
    size_t on_line = 0;
    for (unsigned char c : text) {
        if (on_line++ == 64) {
            out += "\"\n    \"";
            on_line = 1;
        }
        if (c == '"' || c == '\\' || c == '?') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            out += escape;
        }
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bake_content OUTPUT\n");
        return 2;
    }
    const ContentTables c = parse_content(kExercisesText);
    Baker b;
    std::string tables;
    tables += "constexpr Span kPraiseWords[] = " + b.spans(c.praise_words, 1) + ";\n";
    tables += "constexpr Span kTenseNames[] = " + b.spans(c.tense_names, 1) + ";\n";
    tables += "constexpr Span kAuxiliaryForms[3][2][7] = {";
    for (size_t aux = 1; aux <= 3; ++aux) {
        tables += aux > 1 ? ", {" : "{";
        for (size_t time = 1; time <= 2; ++time)
            tables += (time > 1 ? ", " : "") + b.spans(c.auxiliary_forms[aux][time], 1);
        tables += "}";
    }
    tables += "};\n";
    tables += "constexpr Span kModalForms[3][7] = {";
    for (size_t modal = 1; modal <= 3; ++modal)
        tables += (modal > 1 ? ", " : "") + b.spans(c.modal_forms[modal], 1);
    tables += "};\n\n";
    tables += "constexpr BakedItem kItems[" + std::to_string(c.item_count) + "] = {\n";
    for (int item = 1; item <= c.item_count; ++item) {
        const size_t i = static_cast<size_t>(item);
        tables += "    {" + b.spans(c.principal_parts[i], 1) + ", " +
                  std::to_string(c.glossary_count[i]) + ", " + b.spans(c.glossary[i], 1) + ", " +
                  b.span(c.active_code[i]) + ", " + b.span(c.rodizav_code[i]) + ", " +
                  std::to_string(c.active_person[i]) + ", " + std::to_string(c.rodizav_person[i]) +
                  ", " + b.span(c.active_sentence[i]) + ", " + b.span(c.rodizav_sentence[i]) +
                  "},\n";
    }
    tables += "};\n\n";
    std::string out =
        "// Generated from exercises.txt at build time by bake_content; do not edit.\n"
        "#include \"content/baked_content.h\"\n\n"
        "#include <string_view>\n\n"
        "namespace {\n\n"
        "struct Span {\n"
        "    unsigned at, size;\n"
        "};\n\n"
        "struct BakedItem {\n"
        "    Span principal_parts[4];\n"
        "    int glossary_count;\n"
        "    Span glossary[12];\n"
        "    Span active_code, rodizav_code;\n"
        "    int active_person, rodizav_person;\n"
        "    Span active_sentence, rodizav_sentence;\n"
        "};\n\n"
        "constexpr char kText[] =\n    " +
        literal(b.text) + ";\n\n" + tables +
        "std::string_view text(Span s) {\n"
        "    return {kText + s.at, s.size};\n"
        "}\n\n"
        "}  // namespace\n\n"
        "void fill_baked_content(ContentTables& c) {\n"
        "    for (size_t k = 0; k < std::size(kPraiseWords); ++k)\n"
        "        c.praise_words[k + 1] = text(kPraiseWords[k]);\n"
        "    for (size_t k = 0; k < std::size(kTenseNames); ++k)\n"
        "        c.tense_names[k + 1] = text(kTenseNames[k]);\n"
        "    for (size_t aux = 0; aux < 3; ++aux)\n"
        "        for (size_t time = 0; time < 2; ++time)\n"
        "            for (size_t person = 0; person < 7; ++person)\n"
        "                c.auxiliary_forms[aux + 1][time + 1][person + 1] =\n"
        "                    text(kAuxiliaryForms[aux][time][person]);\n"
        "    for (size_t modal = 0; modal < 3; ++modal)\n"
        "        for (size_t person = 0; person < 7; ++person)\n"
        "            c.modal_forms[modal + 1][person + 1] = text(kModalForms[modal][person]);\n"
        "    if (c.item_count != static_cast<int>(std::size(kItems)))\n"
        "        set_item_count(c, static_cast<int>(std::size(kItems)));\n"
        "    for (size_t i = 1; i <= std::size(kItems); ++i) {\n"
        "        const BakedItem& item = kItems[i - 1];\n"
        "        for (size_t part = 1; part <= 4; ++part)\n"
        "            c.principal_parts[i][part] = text(item.principal_parts[part - 1]);\n"
        "        c.glossary_count[i] = item.glossary_count;\n"
        "        for (size_t e = 1; e <= 12; ++e) c.glossary[i][e] = text(item.glossary[e - 1]);\n"
        "        c.active_code[i] = text(item.active_code);\n"
        "        c.rodizav_code[i] = text(item.rodizav_code);\n"
        "        c.active_person[i] = item.active_person;\n"
        "        c.rodizav_person[i] = item.rodizav_person;\n"
        "        c.active_sentence[i] = text(item.active_sentence);\n"
        "        c.rodizav_sentence[i] = text(item.rodizav_sentence);\n"
        "    }\n"
        "}\n";
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr || std::fwrite(out.data(), 1, out.size(), file) != out.size() ||
        std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
