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
#include "checks/item_forms.h"
#include "content/content.h"
#include "content/content_text.h"

namespace {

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
    for (int item = 1; item <= content.item_count; ++item) std::cout << item_forms(content, item);
    return 0;
}
