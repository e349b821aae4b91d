#pragma once
// Cancelling the requests of a search that has been replaced or stopped. A worker opens a
// CancellationScope for its run; every request made on that thread while the scope lives
// watches the token and is aborted (a failed exchange) as soon as cancel() is called. Nothing
// polls the flag: cancel() wakes the transfer loop and every listener registered on it.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace ondrel {

class CancellationListener;

class Cancellation {
public:
    void cancel();
    bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }

private:
    friend class CancellationListener;
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    mutable std::vector<const CancellationListener*> listeners_;  // guarded by mutex_
};

using CancellationToken = std::shared_ptr<const Cancellation>;

// Calls `wake` when the cancellation is set while the listener lives (at once when it is set
// already). `wake` runs on the cancelling thread and must not wait for the listener's owner.
class CancellationListener {
public:
    CancellationListener(const Cancellation* cancellation, std::function<void()> wake);
    ~CancellationListener();
    CancellationListener(const CancellationListener&) = delete;
    CancellationListener& operator=(const CancellationListener&) = delete;

private:
    friend class Cancellation;
    const Cancellation* cancellation_;
    std::function<void()> wake_;
};

// The token of the innermost scope open on the calling thread, or null.
const Cancellation* currentCancellation();
bool currentlyCancelled();

class CancellationScope {
public:
    explicit CancellationScope(CancellationToken token);
    ~CancellationScope();
    CancellationScope(const CancellationScope&) = delete;
    CancellationScope& operator=(const CancellationScope&) = delete;

private:
    CancellationToken token_;
    const Cancellation* outer_;
};

}  // namespace ondrel
