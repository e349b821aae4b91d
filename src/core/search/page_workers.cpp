#include "search/page_workers.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "web/thread_priority.h"

namespace ondrel {
namespace {

class PageWorkers {
public:
    // The threads live as long as the process, like the transfer loop they take pages from.
    static PageWorkers& instance() {
        static PageWorkers* workers = new PageWorkers;
        return *workers;
    }

    void post(std::function<void()> work) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
            if (idle_ == 0 && started_ < wanted_) startOne();
        }
        ready_.notify_one();
    }

private:
    PageWorkers() : wanted_(std::max(1u, std::thread::hardware_concurrency())) {}

    // Called with the lock held. Threads start as work first needs them; a thread that cannot
    // be started leaves the work to those that run (there is always one to come back to,
    // since the first start is tried again with the next post).
    void startOne() {
        try {
            std::thread([this] { serve(); }).detach();
            ++started_;
        } catch (const std::system_error&) {
        }
    }

    void serve() {
        lowerThreadPriority();
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            ready_.wait(lock, [&] { return !queue_.empty(); });
            --idle_;
            std::function<void()> work = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            work();
            lock.lock();
        }
    }

    const unsigned wanted_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    unsigned started_ = 0;
    unsigned idle_ = 0;
};

}  // namespace

void postPageWork(std::function<void()> work) { PageWorkers::instance().post(std::move(work)); }

}  // namespace ondrel
