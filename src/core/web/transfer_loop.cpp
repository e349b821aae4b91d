#include "web/transfer_loop.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "web/cancellation.h"
#include "web/thread_priority.h"
#include "web/transfer_handle.h"

namespace ondrel {
namespace {

using Clock = TransferHandle::Clock;

// With nothing running after a shortage, the queue is tried again after this long.
constexpr int shortageRetryMs = 50;
// The loop sleeps at most this long when nothing is due; a submission or a cancellation wakes
// it at once.
constexpr int idleWaitMs = 60000;

unsigned long long openFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1u << 20;
    return limit.rlim_cur;
}

// One exchange from its submission to its end.
struct Job {
    TransferSettings settings;
    const Cancellation* cancel = nullptr;
    TransferDone done;
    std::unique_ptr<TransferHandle> handle;  // while it is open
    std::optional<Clock::time_point> shortSince;
    std::optional<TransferFailure> failedBeforeStart;  // nothing to send: only `done` is called
    std::list<std::unique_ptr<Job>>::iterator place;  // in the open list

    bool cancelled() const { return cancel && cancel->cancelled(); }
};

// A failure that says this machine, not the site, ran short: no descriptor, no socket, no
// local port, no thread or no memory.
bool isLocalShortage(CURLcode code, CURL* easy) {
    if (code == CURLE_OUT_OF_MEMORY) return true;
    if (code != CURLE_COULDNT_CONNECT && code != CURLE_COULDNT_RESOLVE_HOST && code != CURLE_COULDNT_RESOLVE_PROXY) {
        return false;
    }
    long error = 0;
    curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &error);
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM || error == EAGAIN ||
           error == EADDRNOTAVAIL;
}

class TransferLoop {
public:
    TransferLoop() : cap_(connectionCapFor(openFileLimit())) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        share_ = curl_share_init();
        // Only the loop's thread uses the share handle, so it needs no locks.
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        curl_multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS, long(cap_));
        curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, long(cap_));
        thread_ = std::thread([this] { run(); });
        // Only a loop that is whole may be woken by a cancellation on another thread.
        started.store(this, std::memory_order_release);
    }

    // The loop lives as long as the process: a thread may still be waiting for an exchange
    // while the program's statics are taken down.
    static TransferLoop& instance() {
        static TransferLoop* loop = new TransferLoop;
        return *loop;
    }
    static inline std::atomic<TransferLoop*> started{nullptr};

    void submit(std::unique_ptr<Job> job) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(job));
        }
        curl_multi_wakeup(multi_);
    }

    void cancellationSet() {
        cancelCheck_.store(true, std::memory_order_release);
        curl_multi_wakeup(multi_);
    }

private:
    void run() {
        lowerThreadPriority();
        for (;;) {
            takeIncoming();
            if (cancelCheck_.exchange(false, std::memory_order_acq_rel)) dropCancelled();
            startQueued();
            int running = 0;
            curl_multi_perform(multi_, &running);
            collectFinished();
            dropStalled();
            curl_multi_poll(multi_, nullptr, 0, waitMs(), nullptr);
        }
    }

    // Outside the lock: a caller's `done` may submit again.
    void takeIncoming() {
        std::vector<std::unique_ptr<Job>> arrived;
        {
            std::lock_guard lock(mutex_);
            arrived.swap(incoming_);
        }
        for (auto& job : arrived) {
            if (!job->failedBeforeStart) {
                queued_.push_back(std::move(job));
                continue;
            }
            TransferResult failed = failedTransfer(*job->failedBeforeStart);
            finish(std::move(job), std::move(failed));
        }
    }

    static void finish(std::unique_ptr<Job> job, TransferResult result) {
        job->handle.reset();
        try {
            job->done(std::move(result));
        } catch (...) {
            // A caller's failure must not take every other exchange down with the loop.
        }
    }

    void startQueued() {
        while (!queued_.empty() && open_.size() < cap_ && !hold_) {
            std::unique_ptr<Job> job = std::move(queued_.front());
            queued_.pop_front();
            if (job->cancelled()) {
                finish(std::move(job), failedTransfer(TransferFailure::cancelled));
                continue;
            }
            job->handle = std::make_unique<TransferHandle>(job->settings, share_);
            if (!job->handle->valid() || curl_multi_add_handle(multi_, job->handle->easy()) != CURLM_OK) {
                shortage(std::move(job));
                continue;
            }
            curl_easy_setopt(job->handle->easy(), CURLOPT_PRIVATE, job.get());
            nextStallCheck_ = std::min(nextStallCheck_, Clock::now() + stallLimit(*job));
            Job* raw = job.get();
            open_.push_back(std::move(job));
            raw->place = std::prev(open_.end());
        }
    }

    // The job goes back to the front of the queue; nothing more starts until an open exchange
    // ends (or, with none open, for a short while). A shortage that outlasts the job's own
    // connect limit fails it, as a connection that never came would.
    void shortage(std::unique_ptr<Job> job) {
        job->handle.reset();
        const Clock::time_point now = Clock::now();
        if (!job->shortSince) job->shortSince = now;
        if (now - *job->shortSince > std::chrono::milliseconds(job->settings.connectTimeoutMs)) {
            finish(std::move(job), failedTransfer(TransferFailure::timedOut));
            return;
        }
        hold_ = true;
        heldSince_ = now;
        queued_.push_front(std::move(job));
    }

    std::unique_ptr<Job> close(Job& job) {
        curl_multi_remove_handle(multi_, job.handle->easy());
        std::unique_ptr<Job> owned = std::move(*job.place);
        open_.erase(job.place);
        return owned;
    }

    void collectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            const CURLcode code = message->data.result;
            CURL* easy = message->easy_handle;
            Job* found = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &found);
            Job& job = *found;
            if (isLocalShortage(code, easy) && !job.cancelled()) {
                shortage(close(job));
                continue;
            }
            hold_ = false;
            TransferResult result = job.handle->result(code);
            finish(close(job), std::move(result));
        }
    }

    void dropCancelled() {
        for (auto it = open_.begin(); it != open_.end();) {
            Job& job = **it++;
            if (job.cancelled()) finish(close(job), failedTransfer(TransferFailure::cancelled));
        }
        std::deque<std::unique_ptr<Job>> kept;
        for (auto& job : queued_) {
            if (job->cancelled()) {
                finish(std::move(job), failedTransfer(TransferFailure::cancelled));
            } else {
                kept.push_back(std::move(job));
            }
        }
        queued_.swap(kept);
    }

    static std::chrono::milliseconds stallLimit(const Job& job) {
        return std::chrono::milliseconds(std::max(1L, job.settings.stallTimeoutMs));
    }

    // Exchanges that are connected and have moved nothing for their stall limit are ended.
    // The open list is looked through only when the earliest possible deadline has come.
    void dropStalled() {
        const Clock::time_point now = Clock::now();
        if (now < nextStallCheck_) return;
        nextStallCheck_ = Clock::time_point::max();
        for (auto it = open_.begin(); it != open_.end();) {
            Job& job = **it++;
            if (job.handle->stalled(now)) {
                finish(close(job), failedTransfer(TransferFailure::timedOut));
                continue;
            }
            // One not yet connected cannot stall before its limit has run from now.
            const Clock::time_point deadline =
                job.handle->connected() ? job.handle->stallDeadline() : now + stallLimit(job);
            nextStallCheck_ = std::min(nextStallCheck_, deadline);
        }
    }

    int waitMs() {
        const Clock::time_point now = Clock::now();
        if (hold_ && open_.empty()) {
            if (now - heldSince_ >= std::chrono::milliseconds(shortageRetryMs)) {
                hold_ = false;
                return 0;
            }
            return shortageRetryMs;
        }
        if (nextStallCheck_ == Clock::time_point::max()) return idleWaitMs;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nextStallCheck_ - now).count() + 1;
        return int(std::clamp<long long>(left, 0, idleWaitMs));
    }

    const size_t cap_;
    CURLM* multi_ = nullptr;
    CURLSH* share_ = nullptr;
    std::thread thread_;

    std::mutex mutex_;
    std::vector<std::unique_ptr<Job>> incoming_;  // guarded by mutex_
    std::atomic<bool> cancelCheck_{false};

    // The loop thread's own.
    std::deque<std::unique_ptr<Job>> queued_;
    std::list<std::unique_ptr<Job>> open_;
    bool hold_ = false;
    Clock::time_point heldSince_;
    Clock::time_point nextStallCheck_ = Clock::time_point::max();
};

}  // namespace

size_t connectionCapFor(unsigned long long openFileLimit) {
    constexpr unsigned long long reserved = 64;  // the program's own files, pipes and libraries
    constexpr unsigned long long most = 512;
    constexpr unsigned long long fewest = 4;
    const unsigned long long room = openFileLimit > reserved ? (openFileLimit - reserved) * 3 / 4 : 0;
    return size_t(std::clamp(room, fewest, most));
}

void raiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

void noticeCancellation() {
    if (TransferLoop* loop = TransferLoop::started.load(std::memory_order_acquire)) loop->cancellationSet();
}

void submitTransfer(TransferSettings settings, const Cancellation* cancel, TransferDone done) {
    auto job = std::make_unique<Job>();
    job->settings = std::move(settings);
    job->cancel = cancel;
    job->done = std::move(done);
    TransferLoop::instance().submit(std::move(job));
}

void failTransferLater(TransferFailure failure, TransferDone done) {
    auto job = std::make_unique<Job>();
    job->failedBeforeStart = failure;
    job->done = std::move(done);
    TransferLoop::instance().submit(std::move(job));
}

}  // namespace ondrel
