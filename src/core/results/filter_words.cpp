/*
 * Splits the typed filter into folded words at ASCII whitespace and tells whether a folded title
 * contains every word. Folding comes before the split, so the words are in the same form as the
 * titles they are compared against.
 */
#include "results/filter_words.h"

#include <algorithm>

#include "text/text_rules.h"
#include "text/width_fold.h"

namespace ondrel {

FilterWords::FilterWords(std::string_view typed) {
    const Text folded = foldWidthAndCase(typed);
    size_t at = 0;
    while (at < folded.size()) {
        const size_t begin = folded.find_first_not_of(" \t\r\n", at);
        if (begin == Text::npos) break;
        const size_t end = std::min(folded.find_first_of(" \t\r\n", begin), folded.size());
        // Runs of whitespace give no empty words, and input made only of whitespace gives none at
        // all.
        words_.push_back(folded.substr(begin, end - begin));
        at = end;
    }
}

bool FilterWords::allIn(std::string_view foldedTitle) const {
    // all_of over no words is true, so an empty filter passes every title.
    return std::all_of(words_.begin(), words_.end(),
                       [&](const Text& word) { return findText(foldedTitle, word) != notFound; });
}

}  // namespace ondrel
