/*
 * Shows where each prefix and suffix pair of an engine matched in a page, and why it cut nothing,
 * next to the value the search's own cutting functions give. The trace functions turn
 * findBetween's places into 0-based CutPlace offsets and let missOf judge the first one. The try
 * functions pair such a trace with the real cut, so a value shown is what a search would get.
 * trySavedPage runs every trial on one saved page.
 */
#include "search/engine_trial.h"

#include <algorithm>

#include "search/page_buffer.h"
#include "search/page_count.h"
#include "search/search_engine.h"
#include "text/extract.h"

namespace ondrel {
namespace {

// findBetween counts from 1, hence the minus one; when no suffix followed, both suffix offsets
// stay noSuffixAt.
CutPlace placeOf(const BetweenPlace& found, size_t suffixLength) {
    CutPlace place;
    place.prefixAt = size_t(found.prefixAt - 1);
    place.valueAt = size_t(found.valueAt - 1);
    if (found.suffixAt != notFound) {
        // An empty suffix is found at the start of the text, before the value: the cut's value
        // is empty then, as if the suffix stood right after the prefix.
        place.suffixAt = std::max(size_t(found.suffixAt - 1), place.valueAt);
        place.suffixEnd = place.suffixAt + suffixLength;
    }
    return place;
}

// The first check that holds names the miss, so an empty suffix is named even when the prefix was
// found. E.g. prefix <b>, suffix </b> and page <b></b>: valueAt 3 equals suffixAt 3, which gives
// nothingBetween.
CutMiss missOf(std::string_view page, const CutTrace& trace) {
    if (page.empty()) return CutMiss::emptyPage;
    if (trace.prefix.empty() && trace.suffix.empty()) return CutMiss::emptyPair;
    if (trace.places.empty()) return CutMiss::noPrefix;
    if (trace.suffix.empty()) return CutMiss::emptySuffix;
    const CutPlace& first = trace.places.front();
    if (first.suffixAt == CutPlace::noSuffixAt) return CutMiss::noSuffix;
    return first.suffixAt == first.valueAt ? CutMiss::nothingBetween : CutMiss::none;
}

// The text between the pair before stripping, or empty when no suffix followed.
Text valueAt(std::string_view page, const CutPlace& place) {
    if (place.suffixAt == CutPlace::noSuffixAt) return Text();
    return Text(page.substr(place.valueAt, place.suffixAt - place.valueAt));
}

struct FieldPair {
    Text EngineDefinition::*prefix;
    Text EngineDefinition::*suffix;
    Text ResultRow::*value;
};

// Indexed by ResultField, so the entries must keep that enum's order for fields[i] in
// tryDetailPage to be field i.
constexpr std::array<FieldPair, resultFieldCount> fieldPairs = {{
    {&EngineDefinition::titlePrefix, &EngineDefinition::titleSuffix, &ResultRow::title},
    {&EngineDefinition::sizePrefix, &EngineDefinition::sizeSuffix, &ResultRow::size},
    {&EngineDefinition::fileCountPrefix, &EngineDefinition::fileCountSuffix, &ResultRow::fileCount},
    {&EngineDefinition::datePrefix, &EngineDefinition::dateSuffix, &ResultRow::date},
    {&EngineDefinition::magnetPrefix, &EngineDefinition::magnetSuffix, &ResultRow::magnetLink},
}};

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool isUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // 0xC0, 0xC1, 0xF5 upward and stray continuation bytes get length 0 and fail.
        const size_t length = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3
                            : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        // The second byte excludes overlong forms (after 0xE0 and 0xF0), surrogates (after 0xED)
        // and code points past U+10FFFF (after 0xF4).
        if (length >= 3) {
            const unsigned char next = static_cast<unsigned char>(text[i + 1]);
            if ((b == 0xE0 && next < 0xA0) || (b == 0xED && next > 0x9F) || (b == 0xF0 && next < 0x90) ||
                (b == 0xF4 && next > 0x8F))
                return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

CutTrace traceTextBetween(std::string_view page, std::string_view prefix, std::string_view suffix) {
    CutTrace trace{withQuotes(prefix), withQuotes(suffix), {}, CutMiss::none};
    const BetweenPlace found = findBetween(page, trace.prefix, trace.suffix);
    if (found.prefixAt != notFound) trace.places.push_back(placeOf(found, trace.suffix.size()));
    trace.miss = missOf(page, trace);
    return trace;
}

CutTrace traceAllTextsBetween(std::string_view page, std::string_view prefix, std::string_view suffix,
                              size_t maxPlaces) {
    CutTrace trace{Text(prefix), Text(suffix), {}, CutMiss::none};
    // The same steps as allTextsBetween: each search starts right after the prefix found last,
    // and an empty prefix matches once.
    for (int from = 1; trace.places.size() < maxPlaces;) {
        const BetweenPlace found = findBetween(page, prefix, suffix, from);
        if (found.prefixAt == notFound) break;
        trace.places.push_back(placeOf(found, suffix.size()));
        // A prefix without its suffix is kept as the last place; an empty prefix would match at
        // the same place again, so the trace stops after one.
        if (found.suffixAt == notFound || prefix.empty()) break;
        from = found.valueAt;
    }
    trace.miss = missOf(page, trace);
    return trace;
}

CountTrial tryPageCount(const EngineDefinition& engine, std::string_view pageText) {
    CountTrial trial;
    trial.cut = traceTextBetween(pageText, engine.pageCountPrefix, engine.pageCountSuffix);
    // Cut by textBetween itself, not taken from the traced place, so it is exactly what a search
    // gets.
    trial.countText = textBetween(pageText, engine.pageCountPrefix, engine.pageCountSuffix);
    trial.pages = pageCountFromText(trial.countText);
    return trial;
}

LinksTrial tryDetailLinks(const EngineDefinition& engine, std::string_view pageText) {
    LinksTrial trial;
    trial.cut = traceAllTextsBetween(pageText, engine.detailLinkPrefix, engine.detailLinkSuffix, maxTracedLinks);
    // maxTracedLinks limits only the trace, not the links.
    allTextsBetween(pageText, engine.detailLinkPrefix, engine.detailLinkSuffix, trial.links);
    for (const Text& link : trial.links) trial.urls.push_back(detailPageUrl(engine, link));
    return trial;
}

DetailTrial tryDetailPage(const EngineDefinition& engine, std::string_view pageText) {
    DetailTrial trial;
    trial.row = cutResultFields(engine, pageText);
    trial.accepted = acceptedRow(trial.row);
    for (size_t i = 0; i < resultFieldCount; ++i) {
        FieldTrial& field = trial.fields[i];
        // The row was cut once above; each pair is traced again only to show where it matched and
        // the raw text.
        field.cut = traceTextBetween(pageText, engine.*fieldPairs[i].prefix, engine.*fieldPairs[i].suffix);
        if (!field.cut.places.empty()) field.raw = valueAt(pageText, field.cut.places.front());
        field.value = trial.row.*fieldPairs[i].value;
    }
    // Title is checked first, so a page lacking both fields reports the title.
    if (trial.row.title.empty()) {
        trial.missing = ResultField::title;
    } else if (trial.row.magnetLink.empty()) {
        trial.missing = ResultField::magnetLink;
    }
    return trial;
}

EncodingHint encodingHint(std::string_view body, bool convertedFromUtf8) {
    // Judged only up to the first NUL, as pageText cuts the page.
    const std::string_view text = std::string_view(body).substr(0, body.find('\0'));
    const bool beyondAscii = std::any_of(text.begin(), text.end(), [](char c) { return isLeadByte(static_cast<unsigned char>(c)); });
    if (!beyondAscii) return EncodingHint::none;
    // Only text with a byte that isLeadByte accepts can get a hint: one naming the switch that
    // disagrees with whether the text is strict UTF-8.
    const bool utf8 = isUtf8(text);
    if (utf8 && !convertedFromUtf8) return EncodingHint::utf8ButSwitchOff;
    if (!utf8 && convertedFromUtf8) return EncodingHint::notUtf8ButSwitchOn;
    return EncodingHint::none;
}

SavedPageTrial trySavedPage(const EngineDefinition& engine, std::string_view bytes) {
    SavedPageTrial trial;
    const bool listFromUtf8 = switchOn(engine.transcodeSearchPage);
    const bool detailFromUtf8 = switchOn(engine.transcodeDetailPage);
    // The same bytes are read under each switch, since a saved page may be of either kind.
    trial.listText = pageText(bytes, listFromUtf8);
    trial.detailText = pageText(bytes, detailFromUtf8);
    trial.listHint = encodingHint(bytes, listFromUtf8);
    trial.detailHint = encodingHint(bytes, detailFromUtf8);
    trial.count = tryPageCount(engine, trial.listText);
    trial.links = tryDetailLinks(engine, trial.listText);
    trial.detail = tryDetailPage(engine, trial.detailText);
    return trial;
}

}  // namespace ondrel
