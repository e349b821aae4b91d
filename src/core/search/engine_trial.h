#pragma once
// What each prefix and suffix pair of an engine cuts from one page, and where in the page's text
// it matched, for the engine author's tools: the page count, the detail links and the five
// fields, each with the reason when it cut nothing. The values are cut by the search's own
// functions; the places only say where.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "app/result_lists.h"
#include "engines/engine_definition.h"

namespace ondrel {

// Why a pair cut nothing from a page. An empty pair is a field the engine does not cut.
enum class CutMiss { none, emptyPage, emptyPair, noPrefix, emptySuffix, noSuffix, nothingBetween };

// One match of a pair, as byte offsets from 0 into the page's text: the prefix from prefixAt to
// valueAt, the value up to suffixAt, the suffix up to suffixEnd. When no suffix follows the
// prefix, suffixAt and suffixEnd are both noSuffixAt; an empty suffix stands right at valueAt.
struct CutPlace {
    static constexpr size_t noSuffixAt = size_t(-1);
    size_t prefixAt = 0;
    size_t valueAt = 0;
    size_t suffixAt = noSuffixAt;
    size_t suffixEnd = noSuffixAt;
};

struct CutTrace {
    Text prefix;                   // as looked for (the quote marker a double quote where the cut honours it)
    Text suffix;
    std::vector<CutPlace> places;  // in page order; the last may be a prefix without its suffix
    CutMiss miss = CutMiss::none;  // why the first match gave nothing
};

// The first match, as textBetween cuts it (the quote marker honoured).
CutTrace traceTextBetween(std::string_view page, std::string_view prefix, std::string_view suffix);
// Every match, as allTextsBetween cuts them (prefix and suffix literal), at most `maxPlaces`.
CutTrace traceAllTextsBetween(std::string_view page, std::string_view prefix, std::string_view suffix,
                              size_t maxPlaces);

// The search page's count: the text cut, the result pages it gives, where the pair matched.
struct CountTrial {
    CutTrace cut;
    Text countText;
    int pages = 0;
};
CountTrial tryPageCount(const EngineDefinition& engine, std::string_view pageText);

// A result page's detail links as cut, and the addresses they are fetched at.
struct LinksTrial {
    CutTrace cut;
    std::vector<Text> links;
    std::vector<Text> urls;
};
inline constexpr size_t maxTracedLinks = 1000;
LinksTrial tryDetailLinks(const EngineDefinition& engine, std::string_view pageText);

enum class ResultField { title, size, fileCount, date, magnetLink };
inline constexpr size_t resultFieldCount = 5;

// One field of a detail page: the text between its pair and what stripping HTML leaves of it.
struct FieldTrial {
    CutTrace cut;
    Text raw;
    Text value;
    bool onlyMarkup() const { return !raw.empty() && value.empty(); }
};

// A detail page's five fields in ResultField order, the row they make, and which of the two
// fields a row needs kept the page out when it gave none.
struct DetailTrial {
    std::array<FieldTrial, resultFieldCount> fields;
    ResultRow row;
    bool accepted = false;
    std::optional<ResultField> missing;
};
DetailTrial tryDetailPage(const EngineDefinition& engine, std::string_view pageText);

// A page whose bytes do not fit the engine's conversion switch: valid UTF-8 with characters
// beyond ASCII while the switch is off, or bytes that are no UTF-8 while it is on.
enum class EncodingHint { none, utf8ButSwitchOff, notUtf8ButSwitchOn };
EncodingHint encodingHint(std::string_view body, bool convertedFromUtf8);

// A saved page (its bytes as a site sent them) read as each kind of page the engine cuts: as a
// search or result page under the first switch, as a detail page under the second.
struct SavedPageTrial {
    Text listText;
    Text detailText;
    EncodingHint listHint = EncodingHint::none;
    EncodingHint detailHint = EncodingHint::none;
    CountTrial count;
    LinksTrial links;
    DetailTrial detail;
};
SavedPageTrial trySavedPage(const EngineDefinition& engine, std::string_view bytes);

}  // namespace ondrel
