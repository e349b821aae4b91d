#include "search/search_engine.h"

#include <atomic>
#include <chrono>
#include <compare>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "search/engine_report.h"
#include "search/page_buffer.h"
#include "search/page_count.h"
#include "search/page_workers.h"
#include "text/codepage.h"
#include "text/extract.h"
#include "text/html_strip.h"
#include "text/text_rules.h"
#include "web/web_request.h"

namespace ondrel {

bool switchOn(const Text& value) { return value == "\xCA\xC7"; }  // "是"

Text resultPageUrl(const EngineDefinition& engine, const Text& encodedKeyword, int n) {
    const std::vector<ReplacePair> keyword = {{"*", encodedKeyword}};
    return replacePairs(engine.pageUrlPrefix, keyword) + std::to_string(n) +
           replacePairs(engine.pageUrlSuffix, keyword);
}

Text detailPageUrl(const EngineDefinition& engine, const Text& link) {
    return findText(link, "://") == notFound ? engine.siteUrl + link : link;
}

ResultRow cutResultFields(const EngineDefinition& engine, std::string_view pageText) {
    const auto field = [&](const Text& prefix, const Text& suffix) {
        return stripHtml(textBetween(pageText, prefix, suffix));
    };
    ResultRow row;
    row.title = field(engine.titlePrefix, engine.titleSuffix);
    row.size = field(engine.sizePrefix, engine.sizeSuffix);
    row.fileCount = field(engine.fileCountPrefix, engine.fileCountSuffix);
    row.date = field(engine.datePrefix, engine.dateSuffix);
    row.magnetLink = field(engine.magnetPrefix, engine.magnetSuffix);
    return row;
}

bool acceptedRow(const ResultRow& row) { return !row.title.empty() && !row.magnetLink.empty(); }

namespace {

// The place of a request in the one-after-another order: the site, the search page, then each
// result page followed by its detail pages. Requests are taken lowest place first, so with one
// request in flight they go out in exactly that order, and with more the earliest pages (whose
// rows are shown first) are never kept waiting by later ones.
struct RequestPlace {
    enum Stage { site, searchPage, resultPages } stage;
    long long page = 0;  // result page from 1
    long long link = 0;  // 0: the result page itself; k: its k-th detail link
    auto operator<=>(const RequestPlace&) const = default;
};

using Clock = std::chrono::steady_clock;

// Progress is reported at most this often per engine; the outcome at once.
constexpr auto reportInterval = std::chrono::milliseconds(100);

// Why a page gave no response; none when it gave one. A caller's fetcher may not say why.
TransferFailure failureOf(const FetchResult& page) {
    if (page.status > 0) return TransferFailure::none;
    return page.failure == TransferFailure::none ? TransferFailure::other : page.failure;
}

bool failedRequest(const FetchResult& page) { return page.status <= 0 || page.status >= 400; }

class EngineRunState {
public:
    explicit EngineRunState(const EngineRun& run) : run_(run), engine_(*run.engine) {}

    void execute() {
        const Text keyword = run_.keyword ? run_.keyword->keyword() : Text{};
        encodedKeyword_ = urlEncode(keyword, true, transcodeSearch());
        if (run_.observer) run_.observer->keywordEncoded(keyword, encodedKeyword_);

        // Cancellation wakes the run's own waits at once.
        const CancellationListener listener(run_.cancel.get(), [this] {
            std::lock_guard lock(mutex_);
            changed_.notify_all();
        });
        {
            std::lock_guard lock(mutex_);
            queue_ = {{RequestPlace::site}, {RequestPlace::searchPage}};
            report_.requestsKnown = 2;
        }
        report(true);
        {
            std::lock_guard lock(mutex_);
            issueRequests();
        }
        addRows();
        // Nothing may still reach this state once the run returns: wait for the requests in
        // flight and their pages, which a cancelled run's transfers end at once.
        std::unique_lock lock(mutex_);
        finished_ = true;
        changed_.wait(lock, [&] { return unfinished_ == 0; });
        facts_.stopped = cancelled();
        facts_.problem = run_.engineProblem;
        facts_.rows = report_.rows;
        concludeRun(report_, facts_);
        lock.unlock();
        report(true);
    }

private:
    bool transcodeSearch() const { return switchOn(engine_.transcodeSearchPage); }
    bool cancelled() const { return run_.cancel && run_.cancel->cancelled(); }

    // Waits on the run's state until `ready` holds or the run is cancelled; true when ready.
    // Progress held back by the report interval goes out once the interval is over, so a
    // count never stays behind while the run waits for a slow page.
    template <class Ready>
    bool waitFor(std::unique_lock<std::mutex>& lock, Ready ready) {
        while (!cancelled() && !ready()) {
            if (!progressHeld_.load(std::memory_order_acquire)) {
                changed_.wait(lock);
            } else if (changed_.wait_for(lock, reportInterval) == std::cv_status::timeout) {
                lock.unlock();
                report(false);
                lock.lock();
            }
        }
        return !cancelled();
    }

    // --- requests: started with the lock held, finished on the page threads ---

    // Starts requests, earliest place first, while fewer than `jobs` are in flight.
    void issueRequests() {
        const int jobs = std::max(run_.jobs, 1);
        while (!finished_ && !cancelled() && inFlight_ < jobs) {
            const std::optional<RequestPlace> next = takeNextRequest();
            if (!next) return;
            ++inFlight_;
            ++unfinished_;
            startFetch(*next);
        }
    }

    std::optional<RequestPlace> takeNextRequest() {
        std::optional<RequestPlace> nextPage;
        if (pageCount_ && nextPage_ <= *pageCount_) nextPage = RequestPlace{RequestPlace::resultPages, nextPage_, 0};
        if (!queue_.empty() && (!nextPage || *queue_.begin() < *nextPage)) {
            RequestPlace place = *queue_.begin();
            queue_.erase(queue_.begin());
            return place;
        }
        if (nextPage) ++nextPage_;
        return nextPage;
    }

    static RequestKind kindOf(const RequestPlace& place) {
        switch (place.stage) {
            case RequestPlace::site: return RequestKind::site;
            case RequestPlace::searchPage: return RequestKind::searchPage;
            case RequestPlace::resultPages: break;
        }
        return place.link == 0 ? RequestKind::resultPage : RequestKind::detailPage;
    }

    Text urlOf(const RequestPlace& place) const {
        switch (kindOf(place)) {
            case RequestKind::site: return engine_.siteUrl;
            case RequestKind::searchPage: return engine_.searchUrlPrefix + encodedKeyword_ + engine_.searchUrlSuffix;
            case RequestKind::resultPage: return resultPageUrl(engine_, encodedKeyword_, int(place.page));
            case RequestKind::detailPage: break;
        }
        return links_.at(place.page)[size_t(place.link - 1)];
    }

    // A page whose reading adds no request (the site, a detail page) gives its place among the
    // requests in flight up as soon as it arrives, when several may be in flight: the next
    // request need not wait for the page threads. With one in flight every page is read
    // before the next request, which keeps the strict order and the observer's calls in it.
    bool freesSlotOnArrival(const RequestPlace& place) const {
        const RequestKind kind = kindOf(place);
        return run_.jobs > 1 && (kind == RequestKind::site || kind == RequestKind::detailPage);
    }

    // The page is fetched by the caller's fetcher on a page thread, or by the general request
    // path on the transfer loop, which hands it to a page thread.
    void startFetch(const RequestPlace& place) {
        const Text url = urlOf(place);
        auto arrived = [this, place, url](const FetchResult& page, bool slotFreedAlready) {
            pageArrived(place, url, page, slotFreedAlready);
        };
        if (run_.fetch) {
            postPageWork([this, url, arrived] { arrived(run_.fetch(url), false); });
            return;
        }
        const Clock::time_point started = Clock::now();
        const bool freesEarly = freesSlotOnArrival(place);
        WebRequestAsync(url, run_.cancel.get(), [this, started, arrived, freesEarly](WebResponse response) {
            if (freesEarly) slotFreed();
            FetchResult page{std::move(response.body), response.status,
                             std::chrono::duration<double>(Clock::now() - started).count(), response.failure};
            postPageWork([arrived, freesEarly, page = std::move(page)] { arrived(page, freesEarly); });
        });
    }

    void slotFreed() {
        std::lock_guard lock(mutex_);
        --inFlight_;
        issueRequests();
    }

    void pageArrived(const RequestPlace& place, const Text& url, const FetchResult& page, bool slotFreedAlready) {
        if (!cancelled()) {
            const RequestKind kind = kindOf(place);
            if (run_.observer) run_.observer->fetched(kind, url, page);
            switch (kind) {
                case RequestKind::site: siteArrived(); break;
                case RequestKind::searchPage: searchPageArrived(page); break;
                case RequestKind::resultPage: resultPageArrived(place.page, page); break;
                case RequestKind::detailPage: detailPageArrived(place.page, place.link, url, page); break;
            }
        }
        {
            std::lock_guard lock(mutex_);
            ++report_.requestsDone;
            if (failedRequest(page)) ++report_.requestsFailed;
        }
        // Still counted in flight, so the state cannot go meanwhile.
        report(false);
        // Notified under the lock: once it is released the run may end and this state go.
        std::lock_guard lock(mutex_);
        --unfinished_;
        if (!slotFreedAlready) --inFlight_;
        issueRequests();
        changed_.notify_all();
    }

    void siteArrived() {
        // Nothing of the site's page is used; the request itself is part of a search.
        std::lock_guard lock(mutex_);
        siteFetched_ = true;
    }

    void searchPageArrived(const FetchResult& page) {
        const Text text = pageText(page.body, transcodeSearch());
        const Text countText = textBetween(text, engine_.pageCountPrefix, engine_.pageCountSuffix);
        const int pages = pageCountFromText(countText);
        if (run_.observer) run_.observer->pageCount(text, countText, pages);
        const CutMiss miss =
            countText.empty() ? traceTextBetween(text, engine_.pageCountPrefix, engine_.pageCountSuffix).miss : CutMiss::none;
        std::lock_guard lock(mutex_);
        pageCount_ = pages;
        facts_.searchStatus = page.status;
        facts_.searchFailure = failureOf(page);
        facts_.countMiss = miss;
        facts_.pageCount = pages;
        report_.requestsKnown += std::max(pages, 0);
    }

    void resultPageArrived(long long n, const FetchResult& page) {
        const Text text = pageText(page.body, transcodeSearch());
        std::vector<Text> links;
        allTextsBetween(text, engine_.detailLinkPrefix, engine_.detailLinkSuffix, links);
        if (run_.observer) run_.observer->links(int(n), text, links);
        for (Text& link : links) link = detailPageUrl(engine_, link);
        OutcomeReason noLinks;
        if (links.empty()) {
            noLinks.failure = failureOf(page);
            noLinks.miss = traceAllTextsBetween(text, engine_.detailLinkPrefix, engine_.detailLinkSuffix, 1).miss;
        }
        std::lock_guard lock(mutex_);
        for (size_t k = 1; k <= links.size(); ++k) queue_.insert({RequestPlace::resultPages, n, (long long)k});
        facts_.links += (long long)links.size();
        report_.requestsKnown += (long long)links.size();
        if (links.empty()) keepEarliest(facts_.noLinks, noLinksAt_, {n, 0}, std::move(noLinks));
        links_[n] = std::move(links);
    }

    // The reason of the earliest page in request order is the one kept: it does not depend on
    // which page happened to arrive first.
    static void keepEarliest(OutcomeReason& kept, std::optional<std::pair<long long, long long>>& keptAt,
                             std::pair<long long, long long> at, OutcomeReason reason) {
        if (keptAt && *keptAt < at) return;
        keptAt = at;
        kept = std::move(reason);
    }

    void detailPageArrived(long long n, long long k, const Text& url, const FetchResult& page) {
        const Text text = pageText(page.body, switchOn(engine_.transcodeDetailPage));
        const ResultRow row = cutResultFields(engine_, text);
        const bool accepted = acceptedRow(row);
        if (run_.observer && !cancelled()) run_.observer->detail(int(n), int(k - 1), url, text, row, accepted);
        const OutcomeReason why = accepted ? OutcomeReason{} : whyNoRow(page, text, row);
        std::lock_guard lock(mutex_);
        outcomes_[{n, k}] = accepted ? std::optional<ResultRow>(row) : std::nullopt;
        if (!accepted) keepEarliest(facts_.noRow, noRowAt_, {n, k}, why);
    }

    OutcomeReason whyNoRow(const FetchResult& page, std::string_view text, const ResultRow& row) const {
        OutcomeReason why;
        why.failure = failureOf(page);
        if (why.failure != TransferFailure::none) return why;
        const bool noTitle = row.title.empty();
        why.field = noTitle ? ResultField::title : ResultField::magnetLink;
        why.miss = noTitle ? traceTextBetween(text, engine_.titlePrefix, engine_.titleSuffix).miss
                           : traceTextBetween(text, engine_.magnetPrefix, engine_.magnetSuffix).miss;
        return why;
    }

    // --- the report: progress at most every reportInterval, the outcome always ---

    void report(bool always) {
        std::lock_guard order(reportMutex_);
        const Clock::time_point now = Clock::now();
        const bool held = !always && now - lastReport_ < reportInterval;
        progressHeld_.store(held, std::memory_order_release);
        if (held) return;
        lastReport_ = now;
        EngineReport snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = report_;
        }
        snapshot.seconds = std::chrono::duration<double>(now - started_).count();
        run_.lists->reportEngine(run_.engineNumber, snapshot, run_.search);
    }

    // --- the run's own thread: the list changes, in the one-after-another order ---

    void addRows() {
        std::unique_lock lock(mutex_);
        if (!waitFor(lock, [&] { return siteFetched_; })) return;
        lock.unlock();
        run_.lists->clearList(run_.engineNumber, run_.search);
        lock.lock();

        int row = 0;
        for (long long page = 1;; ++page) {
            if (!waitFor(lock, [&] { return pageCount_ && (page > *pageCount_ || links_.count(page)); })) return;
            if (page > *pageCount_) return;
            const size_t linkCount = links_[page].size();
            for (size_t k = 1; k <= linkCount; ++k) {
                const std::pair<long long, long long> place{page, (long long)k};
                if (!waitFor(lock, [&] { return outcomes_.count(place) > 0; })) return;
                std::optional<ResultRow> outcome = std::move(outcomes_[place]);
                outcomes_.erase(place);
                if (!outcome) continue;
                lock.unlock();
                const bool added = addRow(row++, *outcome);
                lock.lock();
                if (!added) continue;
                ++report_.rows;
                lock.unlock();
                report(false);
                lock.lock();
            }
            links_.erase(page);
        }
    }

    bool addRow(int row, const ResultRow& cells) {
        if (cancelled()) return false;
        run_.lists->appendRow(run_.engineNumber, row, cells, run_.search);
        // Each engine's first six rows of a run also go to the combined list.
        if (row <= 5) run_.lists->appendCombinedRow(run_.engineNumber, row, cells, run_.search);
        return true;
    }

    const EngineRun& run_;
    const EngineDefinition& engine_;
    Text encodedKeyword_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<RequestPlace> queue_;
    long long nextPage_ = 1;
    std::optional<int> pageCount_;
    bool siteFetched_ = false;
    int inFlight_ = 0;    // requests holding a place among the `jobs` in flight
    int unfinished_ = 0;  // requests whose page has not yet been read
    bool finished_ = false;
    std::map<long long, std::vector<Text>> links_;  // detail addresses of the result pages not yet done
    std::map<std::pair<long long, long long>, std::optional<ResultRow>> outcomes_;  // rows not yet added
    // What the report tells, kept with the rest of the run's state under mutex_.
    EngineReport report_;
    RunFacts facts_;
    std::optional<std::pair<long long, long long>> noLinksAt_;  // the places of the reasons kept
    std::optional<std::pair<long long, long long>> noRowAt_;

    const Clock::time_point started_ = Clock::now();
    std::mutex reportMutex_;  // reports go out one at a time, in the order of their snapshots
    Clock::time_point lastReport_;  // guarded by reportMutex_
    std::atomic<bool> progressHeld_{false};  // a report was held back by the interval
};

}  // namespace

void searchEngine(const EngineRun& run) {
    if (!run.engine || !run.lists) return;
    EngineRunState(run).execute();
}

}  // namespace ondrel
