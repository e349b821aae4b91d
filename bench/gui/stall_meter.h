#pragma once
// The longest time the user-interface thread went without running a 1 ms timer, from start()
// on: in wall time, and in the thread's own CPU time. On a busy machine the wall-time gap also
// holds the time the system gave other threads; the CPU time is what the window's own work took.
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <ctime>

class StallMeter {
public:
    StallMeter() {
        ticker_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker_, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        clock_.start();
        lastCpu_ = threadCpuMs();
        ticker_.start(1);
    }
    void stop() { ticker_.stop(); }
    double elapsedMs() const { return double(clock_.nsecsElapsed()) / 1e6; }
    double maxGapMs() const { return maxGap_; }
    double maxCpuGapMs() const { return maxCpuGap_; }

private:
    static double threadCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }
    void tick() {
        const double now = elapsedMs();
        const double cpu = threadCpuMs();
        maxGap_ = std::max(maxGap_, now - lastTick_);
        maxCpuGap_ = std::max(maxCpuGap_, cpu - lastCpu_);
        lastTick_ = now;
        lastCpu_ = cpu;
    }

    QTimer ticker_;
    QElapsedTimer clock_;
    double lastTick_ = 0, maxGap_ = 0, lastCpu_ = 0, maxCpuGap_ = 0;
};
