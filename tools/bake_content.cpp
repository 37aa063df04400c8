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

// A C++ string literal of CP437 bytes: other than printable ASCII as three-digit octal
// escapes, which never run into the character that follows.
std::string literal(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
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

template <typename Table>
std::string list(const Table& table, size_t first) {
    std::string out = "{";
    for (size_t i = first; i < table.size(); ++i)
        out += (i > first ? ", " : "") + literal(table[i]);
    return out + "}";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bake_content OUTPUT\n");
        return 2;
    }
    const ContentTables c = parse_content(kExercisesText);
    std::string out =
        "// Generated from exercises.txt at build time by bake_content; do not edit.\n"
        "#include \"content/baked_content.h\"\n\n"
        "#include <string_view>\n\n"
        "namespace {\n\n"
        "struct BakedItem {\n"
        "    std::string_view principal_parts[4];\n"
        "    int glossary_count;\n"
        "    std::string_view glossary[12];\n"
        "    std::string_view active_code, rodizav_code;\n"
        "    int active_person, rodizav_person;\n"
        "    std::string_view active_sentence, rodizav_sentence;\n"
        "};\n\n";
    out += "constexpr std::string_view kPraiseWords[] = " + list(c.praise_words, 1) + ";\n";
    out += "constexpr std::string_view kTenseNames[] = " + list(c.tense_names, 1) + ";\n";
    out += "constexpr std::string_view kAuxiliaryForms[3][2][7] = {";
    for (size_t aux = 1; aux <= 3; ++aux) {
        out += aux > 1 ? ", {" : "{";
        for (size_t time = 1; time <= 2; ++time)
            out += (time > 1 ? ", " : "") + list(c.auxiliary_forms[aux][time], 1);
        out += "}";
    }
    out += "};\n";
    out += "constexpr std::string_view kModalForms[3][7] = {";
    for (size_t modal = 1; modal <= 3; ++modal)
        out += (modal > 1 ? ", " : "") + list(c.modal_forms[modal], 1);
    out += "};\n\n";
    out += "constexpr BakedItem kItems[" + std::to_string(c.item_count) + "] = {\n";
    for (int item = 1; item <= c.item_count; ++item) {
        const size_t i = static_cast<size_t>(item);
        out += "    {" + list(c.principal_parts[i], 1) + ", " +
               std::to_string(c.glossary_count[i]) + ", " + list(c.glossary[i], 1) + ", " +
               literal(c.active_code[i]) + ", " + literal(c.rodizav_code[i]) + ", " +
               std::to_string(c.active_person[i]) + ", " + std::to_string(c.rodizav_person[i]) +
               ",\n     " + literal(c.active_sentence[i]) + ",\n     " +
               literal(c.rodizav_sentence[i]) + "},\n";
    }
    out += "};\n\n}  // namespace\n\n";
    out +=
        "void fill_baked_content(ContentTables& c) {\n"
        "    for (size_t k = 0; k < std::size(kPraiseWords); ++k) c.praise_words[k + 1] = "
        "kPraiseWords[k];\n"
        "    for (size_t k = 0; k < std::size(kTenseNames); ++k) c.tense_names[k + 1] = "
        "kTenseNames[k];\n"
        "    for (size_t aux = 0; aux < 3; ++aux)\n"
        "        for (size_t time = 0; time < 2; ++time)\n"
        "            for (size_t person = 0; person < 7; ++person)\n"
        "                c.auxiliary_forms[aux + 1][time + 1][person + 1] =\n"
        "                    kAuxiliaryForms[aux][time][person];\n"
        "    for (size_t modal = 0; modal < 3; ++modal)\n"
        "        for (size_t person = 0; person < 7; ++person)\n"
        "            c.modal_forms[modal + 1][person + 1] = kModalForms[modal][person];\n"
        "    if (c.item_count != static_cast<int>(std::size(kItems)))\n"
        "        set_item_count(c, static_cast<int>(std::size(kItems)));\n"
        "    for (size_t i = 1; i <= std::size(kItems); ++i) {\n"
        "        const BakedItem& item = kItems[i - 1];\n"
        "        for (size_t part = 1; part <= 4; ++part)\n"
        "            c.principal_parts[i][part] = item.principal_parts[part - 1];\n"
        "        c.glossary_count[i] = item.glossary_count;\n"
        "        for (size_t e = 1; e <= 12; ++e) c.glossary[i][e] = item.glossary[e - 1];\n"
        "        c.active_code[i] = item.active_code;\n"
        "        c.rodizav_code[i] = item.rodizav_code;\n"
        "        c.active_person[i] = item.active_person;\n"
        "        c.rodizav_person[i] = item.rodizav_person;\n"
        "        c.active_sentence[i] = item.active_sentence;\n"
        "        c.rodizav_sentence[i] = item.rodizav_sentence;\n"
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
