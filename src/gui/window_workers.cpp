/*
 * Runs a window's background work on threads and lets that work post back to the window only while
 * the window exists. WindowRelay guards its queue pointer with a mutex, so a post never overlaps a
 * detach. WindowWorkers keeps each thread with its own cancellation and finished flag, joins
 * finished threads before starting a new one, and on destruction cancels them all, waits, then
 * joins or detaches each.
 */
#include "window_workers.h"

#include <chrono>

#include "ui_thread_queue.h"

void WindowRelay::post(std::function<void()> work) {
    const std::lock_guard lock(mutex_);
    // Queued to the window's own queue: dropped if the window is gone before it runs.
    if (queue_) queue_->post(std::move(work));
}

void WindowRelay::detach() {
    const std::lock_guard lock(mutex_);
    queue_ = nullptr;
}

WindowWorkers::~WindowWorkers() {
    stopAll();
    // A cancelled request ends within moments.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (Worker& worker : workers_) {
        while (!worker.finished->load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (worker.finished->load())
            worker.thread.join();
        else
            worker.thread.detach();
    }
}

void WindowWorkers::start(std::function<void(const std::shared_ptr<ondrel::Cancellation>&)> work) {
    joinFinished();
    Worker worker{{}, std::make_shared<ondrel::Cancellation>(), std::make_shared<std::atomic<bool>>(false)};
    worker.thread = std::thread([work = std::move(work), stop = worker.stop, finished = worker.finished] {
        work(stop);
        finished->store(true);
    });
    workers_.push_back(std::move(worker));
}

void WindowWorkers::stopAll() {
    for (Worker& worker : workers_) worker.stop->cancel();
}

void WindowWorkers::joinFinished() {
    std::erase_if(workers_, [](Worker& worker) {
        if (!worker.finished->load()) return false;
        worker.thread.join();
        return true;
    });
}
