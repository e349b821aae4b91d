/*
 * Cancellation sets its flag and then wakes each listener under its mutex. A listener registers
 * and unregisters under that same mutex and wakes itself at once if the flag is already set.
 * Scopes form a per-thread stack through outer_, so they must close in reverse order on the thread
 * that opened them.
 */
#include "web/cancellation.h"

#include <algorithm>

#include "web/transfer_loop.h"

namespace ondrel {
namespace {
thread_local const Cancellation* innermost = nullptr;
}

void Cancellation::cancel() {
    cancelled_.store(true, std::memory_order_release);
    noticeCancellation();
    std::lock_guard lock(mutex_);
    for (const CancellationListener* listener : listeners_) listener->wake_();
}

CancellationListener::CancellationListener(const Cancellation* cancellation, std::function<void()> wake)
    : cancellation_(cancellation), wake_(std::move(wake)) {
    if (!cancellation_) return;
    std::lock_guard lock(cancellation_->mutex_);
    cancellation_->listeners_.push_back(this);
    if (cancellation_->cancelled()) wake_();
}

CancellationListener::~CancellationListener() {
    if (!cancellation_) return;
    std::lock_guard lock(cancellation_->mutex_);
    std::erase(cancellation_->listeners_, this);
}

const Cancellation* currentCancellation() { return innermost; }

bool currentlyCancelled() { return innermost && innermost->cancelled(); }

CancellationScope::CancellationScope(CancellationToken token) : token_(std::move(token)), outer_(innermost) {
    // token_ keeps the Cancellation alive while innermost points at it.
    innermost = token_.get();
}

CancellationScope::~CancellationScope() { innermost = outer_; }

}  // namespace ondrel
