#pragma once
// The live filter over a result list: the words a user types, and whether a title holds all
// of them. Letter case and full-width forms do not matter; a word is found only where it
// begins on a character, never across the middle of a double-byte character.
#include <vector>

#include "text/text.h"

namespace ondrel {

class FilterWords {
public:
    FilterWords() = default;
    // The typed text split at spaces (full-width spaces too); no words when it holds none.
    explicit FilterWords(std::string_view typed);

    bool empty() const { return words_.empty(); }
    // `foldedTitle` is the title as foldWidthAndCase gives it. With no words every title passes.
    bool allIn(std::string_view foldedTitle) const;

    bool operator==(const FilterWords&) const = default;

private:
    std::vector<Text> words_;  // folded
};

}  // namespace ondrel
