// What each engine of a search reports: broken engines beside a healthy one, each ending in
// its own outcome with its reason, while the healthy engine's rows stay what they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "fixed_response_server.h"
#include "search/search_dispatch.h"
#include "web/web_request.h"
#include "search_test_support.h"

namespace ondrel::searchtest {
namespace {

// Reports come in order: progress that never goes back, then one outcome, last.
void expectOrderedReports(const std::vector<EngineReport>& reports, int engine) {
    // ASSERT_FALSE returns from this helper only, so the caller's checks still run.
    ASSERT_FALSE(reports.empty()) << "engine " << engine;
    for (size_t i = 0; i < reports.size(); ++i) {
        const EngineReport& r = reports[i];
        // Only the last report has ended() true.
        EXPECT_EQ(r.ended(), i + 1 == reports.size()) << "engine " << engine << " report " << i;
        // Within each report, failed ≤ done ≤ known.
        EXPECT_LE(r.requestsDone, r.requestsKnown) << "engine " << engine;
        EXPECT_LE(r.requestsFailed, r.requestsDone) << "engine " << engine;
        // The first report has no earlier one to compare with.
        if (i == 0) continue;
        const EngineReport& before = reports[i - 1];
        EXPECT_GE(r.requestsDone, before.requestsDone) << "engine " << engine;
        EXPECT_GE(r.requestsKnown, before.requestsKnown) << "engine " << engine;
        EXPECT_GE(r.rows, before.rows) << "engine " << engine;
    }
}

TEST(SearchOutcome, EachBrokenEngineEndsWithItsOwnReasonBesideAHealthyOne) {
    MagnetServer server;
    ASSERT_TRUE(server.started());
    const EngineDefinition healthy = server.engine(MagnetFlavor::gbk);
    const std::string base = server.baseUrl();
    // Each case is a copy of the healthy engine with only the fields its change sets, so its
    // outcome comes from those alone.
    const auto broken = [&](auto change) {
        EngineDefinition engine = healthy;
        change(engine);
        return engine;
    };
    struct Case {
        // problem is the load error handed to the table for this engine; outcome and words are the
        // expected last report.
        EngineDefinition engine;
        std::string problem;
        EngineOutcome outcome;
        std::string words;
    };
    const std::vector<Case> cases = {
        {broken([](EngineDefinition& e) {
             // Both the site and the search page point at an address that refuses connections.
             e.siteUrl = testsite::refusedUrl();
             e.searchUrlPrefix = testsite::refusedUrl() + "/search?q=";
         }),
         "", EngineOutcome::noResponse, "无法连接：连接被拒绝"},
        {broken([&](EngineDefinition& e) {
             e.searchUrlPrefix = base + "/status/404?q=";
             e.pageUrlPrefix = base + "/status/404?p=";
         }),
         "", EngineOutcome::httpError, "网站出错：搜索页返回HTTP 404"},
        // The site changed: no count on its search page, and its result pages moved.
        {broken([&](EngineDefinition& e) {
             // The prefix is converted to GBK to match the GBK pages, where "总数<b>" does not
             // occur, so no page count is found.
             e.pageCountPrefix = utf8ToGbk("总数<b>");
             e.pageUrlPrefix = base + "/status/404?p=";
         }),
         "", EngineOutcome::noPageCount, "找不到总页数：总页数前缀未出现在搜索页中"},
        {broken([](EngineDefinition& e) { e.detailLinkPrefix = "<a class=\"gone\" href=\""; }), "",
         EngineOutcome::noDetailLinks, "找不到详情链接：详情链接前缀未出现在结果页中"},
        {broken([](EngineDefinition& e) { e.magnetPrefix = "<a class=\"no-magnet\" href=\""; }), "",
         EngineOutcome::noRows, "详情页没有结果：磁力链接前缀未出现在详情页中"},
        {EngineDefinition{}, "21 lines: 22 are needed", EngineOutcome::invalidEngine,
         "引擎文件无效：21 lines: 22 are needed"},
    };
    // The healthy engine first and last, the broken ones between.
    std::vector<EngineDefinition> engines = {healthy};
    // problems runs parallel to engines, with an empty problem for each healthy engine.
    std::vector<std::string> problems = {""};
    for (const Case& c : cases) {
        engines.push_back(c.engine);
        problems.push_back(c.problem);
    }
    engines.push_back(healthy);
    problems.push_back("");
    // Engines number from 1 in vector order: the healthy ones are 1 and table.count(), case i is
    // engine i + 2.
    const EngineTable table(engines, problems);

    RecordingLists lists;
    FixedKeyword keyword("ubuntu");
    {
        // The dispatcher lives in its own block so it is destroyed before the lists are read.
        SearchDispatcher search(table, lists, keyword);
        search.startSearch();
        ASSERT_TRUE(search.waitForWorkers(60000));
    }

    const std::vector<ResultRow> rows = expectedRows(server.magnets(), "ubuntu");
    for (int engine : {1, table.count()}) {
        EXPECT_EQ(lists.list(engine), rows) << "engine " << engine;
        const std::vector<EngineReport> reports = lists.reports(engine);
        expectOrderedReports(reports, engine);
        const EngineReport& end = reports.back();
        EXPECT_EQ(end.outcome, EngineOutcome::finished);
        EXPECT_EQ(end.rows, int(rows.size()));
        // The site, the search page, one result page, its links and its dead link; the dead
        // link and every tenth item answer 404.
        EXPECT_EQ(end.requestsKnown, 2 + 1 + (long long)rows.size() + 1);
        EXPECT_EQ(end.requestsDone, end.requestsKnown);
        // At least the dead link fails.
        EXPECT_GE(end.requestsFailed, 1);
        // Only the start of the words is checked, up to the comma after the failure count.
        EXPECT_EQ(reportWords(end).rfind("完成：" + std::to_string(rows.size()) + "条结果，" +
                                             std::to_string(end.requestsDone) + "个请求（" +
                                             std::to_string(end.requestsFailed) + "个失败），", 0),
                  0u)
            << reportWords(end);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        // Engine 1 is the healthy one, so case i is engine i + 2.
        const int engine = int(i) + 2;
        const std::vector<EngineReport> reports = lists.reports(engine);
        expectOrderedReports(reports, engine);
        EXPECT_EQ(reports.back().outcome, cases[i].outcome) << "engine " << engine;
        EXPECT_EQ(reportWords(reports.back()), cases[i].words) << "engine " << engine;
        EXPECT_EQ(reports.back().rows, 0) << "engine " << engine;
        // Every broken case counts as failed, unlike a stopped engine.
        EXPECT_TRUE(reports.back().failed()) << "engine " << engine;
    }
}

TEST(SearchOutcome, ProgressHeldBackByTheIntervalArrivesWhileTheLastPageIsSlow) {
    MagnetServer server;
    ASSERT_TRUE(server.started());
    const EngineDefinition engine = server.engine(MagnetFlavor::gbk);
    // The same count as in the test above: site, search page, one result page, each row's link and
    // the dead link.
    const long long requests = 2 + 1 + (long long)expectedRows(server.magnets(), "ubuntu").size() + 1;
    RecordingLists lists;
    FixedKeyword keyword("ubuntu");
    std::atomic<long long> asked{0};
    EngineRun run;
    run.engine = &engine;
    run.lists = &lists;
    run.keyword = &keyword;
    run.search = 1;
    // The others arrive in a burst, well within one report interval of each other; the last
    // request asked for takes a while.
    run.fetch = [&](const Text& url) {
        // asked counts every fetch, so only the last expected request sleeps, for 800 ms.
        if (++asked == requests) std::this_thread::sleep_for(std::chrono::milliseconds(800));
        int status = 0;
        FetchResult page;
        page.body = WebRequest(url, {.statusOut = &status});
        page.status = status;
        return page;
    };
    // searchEngine runs the one engine on this thread and returns when it has ended.
    searchEngine(run);
    const std::vector<EngineReport> reports = lists.reports(1);
    expectOrderedReports(reports, 1);
    // While the slow page was out, the burst before it was told.
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(),
                            [&](const EngineReport& r) { return r.requestsDone == requests - 1; }));
    EXPECT_EQ(reports.back().requestsDone, requests);
}

TEST(SearchOutcome, StopEndsEveryRunningEngineAsStoppedAndTheReportStillArrives) {
    MagnetServer server;
    ASSERT_TRUE(server.started());
    // Slower answers keep both engines running when stop comes 700 ms after the start.
    server.magnets().setLatency(200);
    const EngineTable table({server.engine(MagnetFlavor::gbk), server.engine(MagnetFlavor::utf8)});
    RecordingLists lists;
    FixedKeyword keyword("ubuntu");
    SearchDispatcher search(table, lists, keyword);
    search.startSearch();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    search.stop();
    // The reports are read only after the workers have ended.
    ASSERT_TRUE(search.waitForWorkers(10000));
    for (int engine : {1, 2}) {
        const std::vector<EngineReport> reports = lists.reports(engine);
        expectOrderedReports(reports, engine);
        EXPECT_EQ(reports.back().outcome, EngineOutcome::stopped) << "engine " << engine;
        EXPECT_FALSE(reports.back().failed());
        // A stopped engine's words begin with "已停止：".
        EXPECT_EQ(reportWords(reports.back()).rfind("已停止：", 0), 0u) << reportWords(reports.back());
    }
}

}  // namespace
}  // namespace ondrel::searchtest
