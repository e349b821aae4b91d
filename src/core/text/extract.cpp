/*
 * Finds a literal prefix and the first suffix after it and cuts the value between them.
 * textBetween takes one value, with quote markers turned into double quotes. allTextsBetween walks
 * the page for every value, and replacePairs chains literal replacements. Positions count from 1.
 */
#include "text/extract.h"

#include <algorithm>

#include "app/event_pump.h"
#include "text/text_rules.h"

namespace ondrel {

BetweenPlace findBetween(std::string_view text, std::string_view prefix, std::string_view suffix, int start,
                         bool ignoreCase) {
    BetweenPlace place;
    place.prefixAt = findText(text, prefix, start, ignoreCase);
    if (place.prefixAt == notFound) return place;
    // The value starts right after the prefix: prefix "a=" found at 1 in "a=5;" gives valueAt 3,
    // and suffix ";" is then sought from 3 and found at 4.
    place.valueAt = place.prefixAt + int(prefix.size());
    place.suffixAt = findText(text, suffix, place.valueAt, ignoreCase);
    return place;
}

Text withQuotes(std::string_view pairPart) { return replaceText(pairPart, quoteMarker, "\"", 1, -1, true); }

Text textBetween(std::string_view text, std::string_view prefix, std::string_view suffix,
                 int start, bool ignoreCase) {
    const BetweenPlace place = findBetween(text, withQuotes(prefix), withQuotes(suffix), start, ignoreCase);
    // A missing prefix returns early with suffixAt still notFound, so this one test covers both
    // misses.
    if (place.suffixAt == notFound) return Text();
    return midText(text, place.valueAt, place.suffixAt - place.valueAt);
}

int allTextsBetween(std::string_view text, std::string_view prefix, std::string_view suffix,
                    std::vector<Text>& out, const AllTextsOptions& options) {
    out.clear();
    // An empty prefix would be found at position 1 in every pass and never end; it yields
    // the one piece from the start of the text to the first suffix.
    const bool once = prefix.empty();
    int pos = options.start;
    size_t cut = 0;
    for (;;) {
        const BetweenPlace place = findBetween(text, prefix, suffix, pos, options.ignoreCase);
        if (place.prefixAt == notFound) break;
        // The next pass searches from the value's start, not past the suffix, which is why pieces
        // can overlap.
        pos = place.valueAt;
        const int end = place.suffixAt;
        if (end == notFound) break;
        // Only the value bytes count here, not the before/after texts or a kept prefix or suffix;
        // pieces already taken stay in out when the bound stops the loop.
        cut += size_t(std::max(end - pos, 0));
        if (cut > maxCutBytes) break;
        Text piece = options.before + midText(text, pos, end - pos) + options.after;
        if (options.keepPrefix) piece.insert(0, prefix);
        if (options.keepSuffix) piece.append(suffix);
        if (options.maxLength == 0 || int(piece.size()) < options.maxLength) out.push_back(std::move(piece));
        for (int i = 0; i < 3; ++i) pumpPendingMessages();
        if (once) break;
    }
    return int(out.size());
}

Text replacePairs(std::string_view text, const std::vector<ReplacePair>& pairs, int count, int start,
                  bool caseSensitive) {
    // A start of 0 counts as the first position.
    if (start == 0) start = 1;
    Text result(text);
    // Pairs past the fifth are ignored, and a pair with an empty search is skipped.
    const size_t used = pairs.size() < 5 ? pairs.size() : 5;
    for (size_t i = 0; i < used; ++i) {
        if (pairs[i].search.empty()) continue;
        result = replaceText(result, pairs[i].search, pairs[i].replacement, start, count, caseSensitive);
    }
    return result;
}

}  // namespace ondrel
