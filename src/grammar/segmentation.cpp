// Cutting the current item's sentences into word lists with a category per word.
#include <algorithm>
#include <string_view>

#include "grammar/words.h"

namespace {

// Moves the last character of a stored sentence into `mark` and writes the shortened
// sentence back, blank-filled to the field width.
void detach_one(std::string& sentence, std::string& mark) {
    std::string_view text = sentence_text(sentence);
    if (text.empty()) {
        mark.clear();
        return;
    }
    mark.assign(1, text.back());
    std::string shortened(text.substr(0, text.size() - 1));
    shortened.resize(std::max<size_t>(shortened.size(), kSentenceField), ' ');
    sentence = std::move(shortened);
}

void split_one(const std::string& sentence, const std::string& code, Sentence& out) {
    auto& words = out.words;
    auto& categories = out.categories;
    int& count = out.word_count;
    const int digits = std::min<int>(static_cast<int>(code.size()), kMaxCategories);
    for (int i = 1; i <= digits; ++i) {
        const char c = code[i - 1];
        categories[i] = (c >= '0' && c <= '9') ? c - '0' : 0;
    }
    std::string_view text = sentence_text(sentence);
    count = 0;
    if (text.empty()) return;
    // Every blank ends a word; the text after the last blank is the last word.
    for (;;) {
        const size_t blank = text.find(' ');
        if (count == kMaxWords) return;
        words[++count] = std::string(text.substr(0, blank));
        if (blank == std::string_view::npos) return;
        text.remove_prefix(blank + 1);
    }
}

}  // namespace

void detach_end_marks(ContentTables& content, WordLists& words, int item) {
    detach_one(content.active_sentence[item], words.active.end_mark);
    detach_one(content.rodizav_sentence[item], words.rodizav.end_mark);
}

void split_sentences(const ContentTables& content, WordLists& words, int item) {
    split_one(content.active_sentence[item], content.active_code[item], words.active);
    split_one(content.rodizav_sentence[item], content.rodizav_code[item], words.rodizav);
}
