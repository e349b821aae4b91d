// The rule that decides an engine's outcome from the facts of its run, the words it is shown
// in, and the transfer failures those words start from.
#include <gtest/gtest.h>

#include <cerrno>

#include "search/engine_report.h"
#include "web/transfer_handle.h"

namespace ondrel {
namespace {

// A run that went through every step: a search page with a count, links, rows.
RunFacts sound() {
    // Every step succeeded: status 200, a page count of 1, 21 detail links and 20 rows. The cases
    // start from this and break one step.
    RunFacts facts;
    facts.rows = 20;
    facts.searchStatus = 200;
    facts.pageCount = 1;
    facts.links = 21;
    return facts;
}

TEST(EngineReport, OutcomeAndWordsFollowTheFirstStepThatFailed) {
    struct Case {
        const char* what;
        RunFacts facts;
        EngineOutcome outcome;
        std::string words;
    };
    // Builds a failing run: the sound facts with rows set to 0, then one change, so the outcome
    // comes from that change alone.
    const auto with = [](auto change) {
        RunFacts facts = sound();
        facts.rows = 0;
        change(facts);
        return facts;
    };
    // The search page got no response: status 0, the given transfer failure, and a count cut that
    // missed because the page was empty.
    const auto noResponse = [&](TransferFailure failure) {
        return with([failure](RunFacts& f) {
            f.searchStatus = 0;
            f.searchFailure = failure;
            f.countMiss = CutMiss::emptyPage;
        });
    };
    // Each case pairs its facts with the expected outcome and the exact words shown for it.
    const std::vector<Case> cases = {
        {"name", noResponse(TransferFailure::nameNotFound), EngineOutcome::noResponse, "无法连接：找不到域名"},
        {"refused", noResponse(TransferFailure::refused), EngineOutcome::noResponse, "无法连接：连接被拒绝"},
        {"timed out", noResponse(TransferFailure::timedOut), EngineOutcome::noResponse, "无法连接：连接超时"},
        {"tls", noResponse(TransferFailure::tls), EngineOutcome::noResponse, "无法连接：安全连接(TLS)失败"},
        {"a fetcher that says nothing", noResponse(TransferFailure::none), EngineOutcome::noResponse,
         "无法连接：没有回应"},
        {"404", with([](RunFacts& f) { f.searchStatus = 404; }), EngineOutcome::httpError,
         "网站出错：搜索页返回HTTP 404"},
        {"no count prefix", with([](RunFacts& f) { f.countMiss = CutMiss::noPrefix; }), EngineOutcome::noPageCount,
         "找不到总页数：总页数前缀未出现在搜索页中"},
        {"no count suffix", with([](RunFacts& f) { f.countMiss = CutMiss::noSuffix; }), EngineOutcome::noPageCount,
         "找不到总页数：总页数后缀未出现在前缀之后"},
        {"count is no number", with([](RunFacts& f) { f.pageCount = 0; }), EngineOutcome::noPageCount,
         "找不到总页数：搜索页上的总页数不是正数"},
        {"no link prefix", with([](RunFacts& f) {
             f.links = 0;
             f.noLinks.miss = CutMiss::noPrefix;
         }),
         EngineOutcome::noDetailLinks, "找不到详情链接：详情链接前缀未出现在结果页中"},
        {"result pages unanswered", with([](RunFacts& f) {
             // When the result pages failed to answer, that transfer failure appears in
             // parentheses after the reason.
             f.links = 0;
             f.noLinks.failure = TransferFailure::timedOut;
             f.noLinks.miss = CutMiss::emptyPage;
         }),
         EngineOutcome::noDetailLinks, "找不到详情链接：结果页无回应（连接超时）"},
        {"no magnet", with([](RunFacts& f) {
             f.noRow.field = ResultField::magnetLink;
             f.noRow.miss = CutMiss::noPrefix;
         }),
         EngineOutcome::noRows, "详情页没有结果：磁力链接前缀未出现在详情页中"},
        {"title only markup", with([](RunFacts& f) { f.noRow.field = ResultField::title; }), EngineOutcome::noRows,
         "详情页没有结果：详情页中的标题只有HTML标记"},
        {"detail pages unanswered", with([](RunFacts& f) { f.noRow.failure = TransferFailure::connectionLost; }),
         EngineOutcome::noRows, "详情页没有结果：详情页无回应（连接中断）"},
        // A count missing while rows came anyway, or no count pair at all: the run went through.
        {"rows despite a missing count", [] {
             // Rows arrived, so a missing count prefix does not fail the run.
             RunFacts f = sound();
             f.countMiss = CutMiss::noPrefix;
             return f;
         }(),
         EngineOutcome::finished, "完成：20条结果，23个请求，1.5秒"},
        {"no count pair", with([](RunFacts& f) { f.countMiss = CutMiss::emptyPair; }), EngineOutcome::finished,
         "完成：0条结果，23个请求，1.5秒"},
        {"stopped", with([](RunFacts& f) { f.stopped = true; }), EngineOutcome::stopped, "已停止：0条结果，23/23个请求"},
        {"invalid file, whatever else", with([](RunFacts& f) {
             // A problem with the engine file decides the outcome even over a stop, and its text
             // is shown as given.
             f.problem = "the file is empty";
             f.stopped = true;
         }),
         EngineOutcome::invalidEngine, "引擎文件无效：the file is empty"},
    };
    for (const Case& c : cases) {
        EngineReport report;
        // Each report has 23 requests known and done and 1.46 s; the words show the time with one
        // decimal, as 1.5.
        report.requestsKnown = report.requestsDone = 23;
        report.seconds = 1.46;
        report.rows = c.facts.rows;
        concludeRun(report, c.facts);
        EXPECT_EQ(report.outcome, c.outcome) << c.what;
        EXPECT_EQ(reportWords(report), c.words) << c.what;
        // failed() is true for every outcome except finished and stopped.
        EXPECT_EQ(report.failed(), c.outcome != EngineOutcome::finished && c.outcome != EngineOutcome::stopped)
            << c.what;
    }
}

// While the run goes on, the words show done/known requests, and the row count only once rows are
// above zero.
TEST(EngineReport, ProgressAndFinishedCounts) {
    EngineReport report;
    report.requestsKnown = 107;
    report.requestsDone = 45;
    EXPECT_EQ(reportWords(report), "搜索中：45/107");
    EXPECT_FALSE(report.ended());
    report.rows = 12;
    EXPECT_EQ(reportWords(report), "搜索中：45/107，12条结果");
    report.requestsDone = 107;
    // Three failed requests appear in parentheses after the request total, and 3.21 s is shown as
    // 3.2.
    report.requestsFailed = 3;
    report.rows = 20;
    report.seconds = 3.21;
    concludeRun(report, sound());
    EXPECT_EQ(reportWords(report), "完成：20条结果，107个请求（3个失败），3.2秒");
    // A finished run has no reason words, and its outcome's name is "finished".
    EXPECT_EQ(reasonWords(report), "");
    EXPECT_EQ(outcomeName(report.outcome), "finished");
}

// Five engines, one still searching: four have ended, two finished and two failed (noResponse and
// invalidEngine).
TEST(EngineReport, TheSearchSummaryCountsEachEngineOnce) {
    const auto ended = [](EngineOutcome outcome) {
        EngineReport report;
        report.outcome = outcome;
        return report;
    };
    SearchSummary summary;
    for (EngineOutcome outcome : {EngineOutcome::finished, EngineOutcome::noResponse, EngineOutcome::invalidEngine,
                                  EngineOutcome::searching, EngineOutcome::finished})
        summary.add(ended(outcome));
    EXPECT_EQ(summaryWords(summary), "搜索中：已结束4/5个引擎，完成2个，失败2个");
    SearchSummary done;
    for (EngineOutcome outcome : {EngineOutcome::finished, EngineOutcome::noRows, EngineOutcome::stopped})
        done.add(ended(outcome));
    // Once every engine has ended, the words take their final form and stopped engines get a count
    // of their own.
    EXPECT_EQ(summaryWords(done), "搜索结束：3个引擎，完成1个，失败1个，停止1个");
}

// failureOf maps a libcurl code plus the OS error number to a TransferFailure.
// CURLE_COULDNT_CONNECT is split by errno into refused and unreachable, and CURLE_FAILED_INIT maps
// to other.
TEST(EngineReport, TransferFailuresFromLibcurl) {
    const std::vector<std::tuple<CURLcode, long, TransferFailure>> cases = {
        {CURLE_OK, 0, TransferFailure::none},
        {CURLE_COULDNT_RESOLVE_HOST, 0, TransferFailure::nameNotFound},
        {CURLE_COULDNT_RESOLVE_PROXY, 0, TransferFailure::nameNotFound},
        {CURLE_COULDNT_CONNECT, ECONNREFUSED, TransferFailure::refused},
        {CURLE_COULDNT_CONNECT, ENETUNREACH, TransferFailure::unreachable},
        {CURLE_OPERATION_TIMEDOUT, 0, TransferFailure::timedOut},
        {CURLE_SSL_CONNECT_ERROR, 0, TransferFailure::tls},
        {CURLE_PEER_FAILED_VERIFICATION, 0, TransferFailure::tls},
        {CURLE_RECV_ERROR, ECONNRESET, TransferFailure::connectionLost},
        {CURLE_GOT_NOTHING, 0, TransferFailure::connectionLost},
        {CURLE_WRITE_ERROR, 0, TransferFailure::tooLarge},
        {CURLE_TOO_MANY_REDIRECTS, 0, TransferFailure::badResponse},
        {CURLE_UNSUPPORTED_PROTOCOL, 0, TransferFailure::badAddress},
        {CURLE_FAILED_INIT, 0, TransferFailure::other},
    };
    for (const auto& [code, osError, failure] : cases) EXPECT_EQ(failureOf(code, osError), failure) << code;
}

}  // namespace
}  // namespace ondrel
