/*
 * Guards the lists with one packed word of current search id and row count, changed by
 * compare-and-swap, plus one mutex per list. open and close move the current search, while each
 * list method checks it under that list's lock before forwarding.
 */
#include "search/list_gate.h"

namespace ondrel {

void ListGate::open(SearchId search) {
    latest_.store(search, std::memory_order_release);
    state_.store(pack(search & 0xFFFFFFFFu, 0), std::memory_order_release);
}

void ListGate::close() {
    std::uint64_t state = state_.load(std::memory_order_acquire);
    // Retried until it lands, setting the search part to 0 but keeping the count, so a row counted
    // meanwhile is not lost.
    while (!state_.compare_exchange_weak(state, pack(0, std::uint32_t(state)), std::memory_order_acq_rel)) {
    }
}

bool ListGate::countRow(SearchId search) {
    std::uint64_t state = state_.load(std::memory_order_acquire);
    do {
        // Rechecked after every failed swap, so a row is never counted for a search replaced in
        // between.
        if (searchOf(state) != (search & 0xFFFFFFFFu)) return false;
    } while (!state_.compare_exchange_weak(state, state + 1, std::memory_order_acq_rel));
    return true;
}

void ListGate::clearList(int list, SearchId search) {
    if (list < 0 || list >= resultListCount || search == 0) return;
    std::lock_guard lock(listLocks_[size_t(list)]);
    if (current(search)) target_.clearList(list, search);
}

void ListGate::appendRow(int list, int row, const ResultRow& cells, SearchId search) {
    if (list < 0 || list >= resultListCount || search == 0) return;
    std::lock_guard lock(listLocks_[size_t(list)]);
    // A row of an engine's own list is an accepted detail page: that is what the count counts.
    const bool passes = list == 0 ? current(search) : countRow(search);
    if (passes) target_.appendRow(list, row, cells, search);
}

void ListGate::appendCombinedRow(int engine, int row, const ResultRow& cells, SearchId search) {
    if (search == 0) return;
    std::lock_guard lock(listLocks_[0]);
    if (current(search)) target_.appendCombinedRow(engine, row, cells, search);
}

void ListGate::reportEngine(int engine, const EngineReport& report, SearchId search) {
    if (engine < 1 || engine >= resultListCount || search == 0) return;
    // Checks latest_, not the packed state, so a report still passes after close.
    if (latest_.load(std::memory_order_acquire) == search) target_.reportEngine(engine, report, search);
}

}  // namespace ondrel
