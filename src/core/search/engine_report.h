#pragma once
// What one engine's run tells about itself: its requests and rows so far and, once it has
// ended, one outcome with its reason. Reporting is beside the search: it changes no request
// and no row. The rule that picks the outcome from the facts of a run, and the plain words a
// report is shown in, live here.
#include <optional>
#include <string>

#include "search/engine_trial.h"
#include "web/transfer.h"

namespace ondrel {

enum class EngineOutcome {
    searching,      // the run has not ended
    finished,       // it ran through: rows, or a site that had nothing for the keyword
    noResponse,     // the search page gave no response
    httpError,      // the search page came with an error status
    noPageCount,    // the page count's pair cut nothing (or no number) from the search page
    noDetailLinks,  // no result page gave a detail link
    noRows,         // detail pages came, none gave a row
    stopped,        // Stop or a newer search ended it
    invalidEngine,  // the engine file did not load
};

// Why a run ended as it did; only what its outcome needs is set.
struct OutcomeReason {
    TransferFailure failure = TransferFailure::none;  // the page that gave no response
    int status = 0;                                  // the search page's error status
    CutMiss miss = CutMiss::none;                    // why the pair cut nothing
    std::optional<ResultField> field;                // the field a detail page lacked
    std::string problem;                             // the loader's words for the engine file
};

struct EngineReport {
    long long requestsKnown = 0;   // asked for, and known to be asked for, so far
    long long requestsDone = 0;
    long long requestsFailed = 0;  // no response, or an error status
    int rows = 0;
    double seconds = 0;            // from the run's start to its end (or to now)
    EngineOutcome outcome = EngineOutcome::searching;
    OutcomeReason reason;

    bool ended() const { return outcome != EngineOutcome::searching; }
    bool failed() const;  // ended without running through (stopped is neither)
};

// The facts of an ended run that decide its outcome.
struct RunFacts {
    bool stopped = false;
    std::string problem;  // not empty for an invalid engine file
    int rows = 0;
    int searchStatus = 0;
    TransferFailure searchFailure = TransferFailure::none;
    CutMiss countMiss = CutMiss::none;  // of the page count's pair on the search page
    int pageCount = 0;
    long long links = 0;        // detail links over every result page
    OutcomeReason noLinks;      // why the first result page without links gave none
    OutcomeReason noRow;        // why the first detail page without a row gave none
};

// Sets the report's outcome and reason from the facts of its ended run.
void concludeRun(EngineReport& report, const RunFacts& facts);

// The report in plain Chinese (UTF-8), e.g. "完成：20条结果，107个请求，3.2秒",
// "搜索中：45/107", "无法连接：连接被拒绝".
std::string reportWords(const EngineReport& report);
// Only the reason of a failed outcome, e.g. "连接被拒绝"; empty for the others.
std::string reasonWords(const EngineReport& report);
// How the engines of one search stand, for the combined tab.
struct SearchSummary {
    int engines = 0;
    int searching = 0;
    int finished = 0;
    int failed = 0;
    int stopped = 0;
    void add(const EngineReport& report);
};
// e.g. "搜索中：已结束3/5个引擎，完成2个，失败1个", "搜索结束：5个引擎，完成4个，失败1个".
std::string summaryWords(const SearchSummary& summary);

// A fixed English name of the outcome for scripts: "finished", "noResponse", ...
std::string outcomeName(EngineOutcome outcome);

}  // namespace ondrel
