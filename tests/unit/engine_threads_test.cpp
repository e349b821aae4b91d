// Starting threads, and the gate through which the runs of a search change the result lists.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/event_pump.h"
#include "search/engine_report.h"
#include "search/list_gate.h"
#include "search/start_thread.h"

namespace ondrel {
namespace {

using namespace std::chrono_literals;

// Cases: 0 stays 0, anything below 8192 becomes 8192, and larger sizes fall to a multiple of 4096.
// For example, 12287 gives 8192 and 12288 stays 12288.
TEST(StartThread, StackSizeRule) {
    struct Case {
        std::size_t requested, reserved;
    } cases[] = {{0, 0}, {1, 8192}, {8191, 8192}, {8192, 8192}, {12287, 8192}, {12288, 12288}, {1 << 20, 1 << 20}};
    for (const Case& c : cases) EXPECT_EQ(reservedStackSize(c.requested), c.reserved) << c.requested;
}

TEST(StartThread, KeepsTheHandleAfterTheThreadEnds) {
    ThreadHandle slot;
    StartThreadOptions options;
    options.parameter = 41;
    options.handleSlot = &slot;
    std::atomic<int> seen{0};
    // Without wait, startThread returns at once. The parameter 41 reaches the function, and its
    // return value becomes the exit code, 42.
    ASSERT_TRUE(startThread([&](std::int32_t p) { seen = p; return std::uint32_t(p + 1); }, options));
    ASSERT_TRUE(slot);
    EXPECT_TRUE(slot.wait(5000));
    EXPECT_EQ(seen.load(), 41);
    EXPECT_TRUE(slot);  // still filled: the count of started workers does not fall
    EXPECT_EQ(slot.exitCode(), 42u);
}

// With wait set, startThread blocks until the thread ends, stores its exit code through
// exitCodeSlot and empties the handle slot. Both event modes are tried.
TEST(StartThread, WaitingStoresTheExitCodeAndClosesTheHandle) {
    for (const bool processEvents : {false, true}) {
        ThreadHandle slot;
        std::uint32_t code = 0;
        StartThreadOptions options;
        options.handleSlot = &slot;
        options.wait = true;
        options.exitCodeSlot = &code;
        options.processEvents = processEvents;
        options.stackSize = 100;  // below the floor: 8192 asked for, the system's floor used
        ASSERT_TRUE(startThread([](std::int32_t) { std::this_thread::sleep_for(40ms); return 7u; }, options));
        EXPECT_EQ(code, 7u) << processEvents;
        EXPECT_FALSE(slot) << processEvents;
    }
}

// Counts calls of the pump installed below; it is a global because the pump lambda captures
// nothing.
std::atomic<int> pumped{0};

// The wait limit runs out while the worker is still looping. The handle stays in the slot, and
// exitCodeSlot keeps its earlier 99.
TEST(StartThread, TimedWaitWithEventsRunsOutAndHandsOverTheHandle) {
    setPendingEventPump([] { ++pumped; });
    ThreadHandle slot;
    std::uint32_t code = 99;
    StartThreadOptions options;
    options.handleSlot = &slot;
    options.wait = true;
    options.waitMilliseconds = 50;  // 5 ms, then 3 slices of 15 ms, with events before each
    options.processEvents = true;
    options.exitCodeSlot = &code;
    std::atomic<bool> release{false};
    ASSERT_TRUE(startThread([&](std::int32_t) { while (!release) std::this_thread::sleep_for(1ms); return 1u; }, options));
    // The pump is removed before the checks, so later tests never call it.
    setPendingEventPump(nullptr);
    EXPECT_EQ(pumped.load(), 3);
    EXPECT_TRUE(slot);
    EXPECT_EQ(code, 99u);
    // Releasing the worker and waiting for it keeps it from outliving `release`, which it captures
    // by reference.
    release = true;
    EXPECT_TRUE(slot.wait(5000));
}

// A suspended thread runs nothing until resume, and startThread does not wait for it. threadIdSlot
// receives a non-zero id equal to the handle's own id.
TEST(StartThread, SuspendedRunsOnlyOnResumeAndIsNotWaitedFor) {
    ThreadHandle slot;
    std::uint64_t id = 0;
    StartThreadOptions options;
    options.handleSlot = &slot;
    options.suspended = true;
    options.wait = true;  // ignored for a suspended thread
    options.threadIdSlot = &id;
    std::atomic<bool> ran{false};
    ASSERT_TRUE(startThread([&](std::int32_t) { ran = true; return 0u; }, options));
    ASSERT_TRUE(slot);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(slot.id(), id);
    // The 30 ms give a thread that was not held back time to run, so `ran` still being false shows
    // the suspension.
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(ran.load());
    slot.resume();
    EXPECT_TRUE(slot.wait(5000));
    EXPECT_TRUE(ran.load());
}

// Records one call: the list or engine, the row (-1 for a clear) and the search id. The defaulted
// == lets whole vectors be compared.
struct Change {
    int list, row;
    SearchId search;
    bool operator==(const Change&) const = default;
};

// A ResultLists that records, in call order, every clear and row append that reaches it.
class RecordedLists : public ResultLists {
public:
    void clearList(int list, SearchId search) override { changes.push_back({list, -1, search}); }
    void appendRow(int list, int row, const ResultRow&, SearchId search) override { changes.push_back({list, row, search}); }
    std::vector<Change> changes;
};

// The gate forwards only changes tagged with the most recently opened search, and nothing after
// close. rowCount counts that search's rows in lists other than 0 and starts again at 0 on each
// open.
TEST(ListGate, PassesOnlyTheCurrentSearchAndCountsItsOwnListRows) {
    RecordedLists target;
    ListGate gate(target);
    gate.open(1);
    gate.clearList(2, 1);
    gate.appendRow(2, 0, {}, 1);
    gate.appendRow(0, 0, {}, 1);  // the combined list: not counted again
    EXPECT_EQ(gate.rowCount(), 1);
    gate.open(2);
    EXPECT_EQ(gate.rowCount(), 0);
    gate.appendRow(2, 1, {}, 1);  // the old search: dropped, not counted
    gate.appendRow(0, 1, {}, 1);
    gate.clearList(2, 2);
    gate.appendRow(2, 0, {}, 2);
    gate.close();
    gate.appendRow(2, 1, {}, 2);  // stopped
    EXPECT_EQ(gate.rowCount(), 1);
    // After close, even an unknown list number passes nothing.
    gate.appendRow(99, 0, {}, 2);
    const std::vector<Change> expected = {{2, -1, 1}, {2, 0, 1}, {0, 0, 1}, {2, -1, 2}, {2, 0, 2}};
    EXPECT_EQ(target.changes, expected);
}

// Combined rows follow the same search rule, do not raise rowCount and leave the ordinary change
// record empty.
TEST(ListGate, CombinedRowsKeepTheirEngineAndPassOnlyForTheCurrentSearch) {
    struct CombinedRows : RecordedLists {
        void appendCombinedRow(int engine, int row, const ResultRow&, SearchId search) override {
            combined.push_back({engine, row, search});
        }
        std::vector<Change> combined;  // `list` holds the engine
    } target;
    ListGate gate(target);
    gate.open(1);
    gate.appendCombinedRow(3, 0, {}, 1);
    gate.open(2);
    gate.appendCombinedRow(3, 1, {}, 1);  // the old search: dropped
    gate.appendCombinedRow(2, 0, {}, 2);
    gate.close();
    gate.appendCombinedRow(2, 1, {}, 2);  // stopped
    EXPECT_EQ(target.combined, (std::vector<Change>{{3, 0, 1}, {2, 0, 2}}));
    EXPECT_EQ(gate.rowCount(), 0);
    EXPECT_TRUE(target.changes.empty());
    // A list that does not tell engines apart takes a combined row as a row of list 0.
    RecordedLists plain;
    // Called directly, with no gate, so the base class's default handling is what is recorded: the
    // engine is dropped and the row goes to list 0.
    plain.appendCombinedRow(3, 4, {}, 1);
    EXPECT_EQ(plain.changes, (std::vector<Change>{{0, 4, 1}}));
}

// Reports for the latest search still pass after close, while reports for an older search and for
// engine 0 are dropped.
TEST(ListGate, ReportsPassForTheLatestSearchEvenAfterStop) {
    struct Reports : RecordedLists {
        void reportEngine(int engine, const EngineReport&, SearchId search) override {
            reports.push_back({engine, 0, search});
        }
        std::vector<Change> reports;  // `list` holds the engine
    } target;
    ListGate gate(target);
    const EngineReport report;
    gate.open(1);
    gate.reportEngine(1, report, 1);
    gate.open(2);
    gate.reportEngine(1, report, 1);  // the old search: dropped
    gate.reportEngine(2, report, 2);
    gate.close();
    gate.reportEngine(2, report, 2);  // a stopped run says so
    gate.reportEngine(0, report, 2);  // no engine has list 0
    EXPECT_EQ(target.reports, (std::vector<Change>{{1, 0, 1}, {2, 0, 2}, {2, 0, 2}}));
}

}  // namespace
}  // namespace ondrel
