// The learner's record read from arbitrary files: the summary and the review choice never
// crash, and what they give stays within the bounds the Progress page, --history and a
// review session rely on.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "fuzz_folder.h"
#include "invariant.h"
#include "record/record_read.h"

namespace {

bool share_holds(const Share& share) {
    return share.part >= 0 && share.part <= share.whole;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::filesystem::path file = input_file("passlog", data, size);
    // A moment after the seed corpus's sessions, so that its days are summed.
    const std::time_t now = 1797400000;
    const RecordSummary summary = summarize_record(file, now);
    check(summary.read.skipped >= 0, "a count of skipped lines");
    check(summary.sessions.size() <= static_cast<size_t>(kSessionsSummed), "at most 20 sessions");
    check(summary.most_missed.size() <= static_cast<size_t>(kMostMissedItems), "at most ten items");
    for (const PracticeShares& s : summary.by_tense)
        check(share_holds(s.right_keys) && share_holds(s.perfect_items), "a tense's shares");
    for (const PracticeShares& s : summary.by_direction)
        check(share_holds(s.right_keys) && share_holds(s.perfect_items), "a direction's shares");
    for (const MissedItem& m : summary.most_missed) check(m.wrong_keys > 0, "missed items");

    // Three items whose sentences the seed corpus names.
    const std::vector<std::string> sentences = {
        "", "Ich wasche den Salat.", "Der Lehrer erkl\x84rt die Regel.", "Man wirft den Ball."};
    for (const char* items : {"built-in",
                              "k\xc3\xbc"
                              "che.txt"}) {
        const ReviewChoice review = choose_review(file, items, sentences);
        check(review.items.size() <= static_cast<size_t>(kReviewItemsAtMost), "at most 20");
        for (const ReviewItem& r : review.items)
            check(r.item >= 1 && r.item < static_cast<int>(sentences.size()),
                  "an item of the sentences given");
    }
    return 0;
}
