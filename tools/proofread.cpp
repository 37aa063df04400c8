// Proofreading view of the exercise content: every item in all seven tenses, active and
// passive, with each modal verb in the modal tense, exactly as the grammar engine builds
// them, in UTF-8.
//
//   proofread                 the built-in content
//   proofread FILE            a content text in the source format (for example a draft)
//   proofread --check [FILE]  the content rules' violations instead, one per line
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "checks/content_rules.h"
#include "console/cp437.h"
#include "content/content.h"
#include "content/content_text.h"
#include "grammar/words.h"

namespace {

constexpr const char* kTenseLabels[kTenseCount + 1] = {
    "", "Present", "Imperfect", "Future", "Pres. Perf.", "Past Perf.", "Future Perf.", "Modal"};
constexpr const char* kModalNames[] = {"", "sollen", "können", "müssen"};

std::string sentence(const Sentence& s) {
    std::string out;
    for (int i = 1; i <= s.word_count; ++i) out += (i > 1 ? " " : "") + s.words[i];
    return utf8(out + s.end_mark);
}

void print_item(ContentTables& content, int item, std::ostream& out) {
    out << "# " << item << " " << utf8(content.principal_parts[item][1]) << "\n";
    WordLists w;
    detach_end_marks(content, w, item);
    for (Tense tense : kTenses) {
        for (int modal = 1; modal <= (tense == Tense::modal ? 3 : 1); ++modal) {
            split_sentences(content, w, item);
            build_tense(content, w, item, tense, modal);
            std::string label = cp437(kTenseLabels[tense_number(tense)]);
            if (tense == Tense::modal) label += " " + cp437(kModalNames[modal]);
            label.resize(16, ' ');  // padded in CP437, where a character is one byte
            out << "  " << utf8(label) << "  " << sentence(w.active) << "\n  "
                << std::string(16, ' ') << "  " << sentence(w.rodizav) << "\n";
        }
    }
    out << "\n";
}

bool read_file(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

extern const char kExercisesText[];

int main(int argc, char** argv) {
    int arg = 1;
    const bool check = argc > arg && std::string(argv[arg]) == "--check";
    if (check) ++arg;
    std::string text = kExercisesText;
    if (argc > arg && !read_file(argv[arg], text)) {
        std::cerr << "File not found: " << argv[arg] << "\n";
        return 1;
    }
    if (check) {
        const auto violations = check_content(text);
        for (const auto& v : violations) std::cout << v << "\n";
        std::cout << violations.size() << " violation(s)\n";
        return violations.empty() ? 0 : 1;
    }
    ContentTables content = parse_content(text);
    for (int item = 1; item <= kItemCount; ++item) print_item(content, item, std::cout);
    return 0;
}
