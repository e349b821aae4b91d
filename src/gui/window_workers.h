#pragma once
// What a window needs to run work off its own thread: a relay that posts to the window's queue
// for as long as the window lives, and worker threads that stop when the window goes.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "web/cancellation.h"

class UiThreadQueue;

// Shared by the window and its workers; a worker that outlives its window posts into nothing.
class WindowRelay {
public:
    explicit WindowRelay(UiThreadQueue* queue) : queue_(queue) {}

    // Any thread.
    void post(std::function<void()> work);
    // The window's thread, before the window goes.
    void detach();

private:
    std::mutex mutex_;
    UiThreadQueue* queue_;
};

// Worker threads of one window, each with its own stop. The destructor stops them all and waits
// a moment; a worker that is not done by then is left to finish on its own rather than holding
// the window's thread, so a worker must own everything it uses.
class WindowWorkers {
public:
    WindowWorkers() = default;
    WindowWorkers(const WindowWorkers&) = delete;
    WindowWorkers& operator=(const WindowWorkers&) = delete;
    ~WindowWorkers();

    // Starts `work` on a thread of its own, with the stop that ends it (the work may set it too).
    void start(std::function<void(const std::shared_ptr<ondrel::Cancellation>&)> work);
    // Stops every worker; each ends at its next step.
    void stopAll();

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<ondrel::Cancellation> stop;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void joinFinished();

    std::vector<Worker> workers_;
};
