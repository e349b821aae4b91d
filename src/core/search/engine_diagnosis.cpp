/*
 * Turns a failed prefix-and-suffix cut into a plain English reason for whoever writes an engine.
 * whyNothingBetween asks traceTextBetween where the cut stopped and names that step. whyNoRow uses
 * it for the first of the title and the magnet link that came out empty.
 */
#include "search/engine_diagnosis.h"

#include "search/engine_trial.h"

namespace ondrel {

std::string whyNothingBetween(std::string_view page, std::string_view prefix, std::string_view suffix) {
    const CutTrace trace = traceTextBetween(page, prefix, suffix);
    switch (trace.miss) {
        // The pair did cut something, so there is no reason to give and the empty string is
        // returned.
        case CutMiss::none: break;
        case CutMiss::emptyPage: return "the page is empty";
        case CutMiss::emptyPair: return "the prefix and the suffix are empty";
        case CutMiss::noPrefix: return "the prefix \"" + trace.prefix + "\" is not in the page";
        case CutMiss::emptySuffix: return "the suffix is empty";
        case CutMiss::noSuffix: return "no suffix \"" + trace.suffix + "\" after the prefix";
        case CutMiss::nothingBetween: return "nothing stands between the prefix and the suffix";
    }
    return {};
}

std::string whyNoRow(std::string_view page, const Text& title, const Text& magnetLink, const Text& titlePrefix,
                     const Text& titleSuffix, const Text& magnetPrefix, const Text& magnetSuffix) {
    const auto why = [&](const char* field, const Text& prefix, const Text& suffix) {
        std::string reason = whyNothingBetween(page, prefix, suffix);
        // An empty reason means the pair found text and the field was still empty, which is put
        // down to markup.
        if (reason.empty()) reason = "it is only markup";
        return std::string("no ") + field + ": " + reason;
    };
    // The title is checked before the magnet link, so only one reason is given even when both are
    // empty.
    if (title.empty()) return why("title", titlePrefix, titleSuffix);
    if (magnetLink.empty()) return why("magnet link", magnetPrefix, magnetSuffix);
    // With both fields present there is nothing to explain.
    return {};
}

}  // namespace ondrel
