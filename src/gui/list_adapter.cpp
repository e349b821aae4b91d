#include "list_adapter.h"

#include "ui_thread_queue.h"

namespace {
// Bounds the work of one pass of the event loop; the rest waits for the next pass.
constexpr size_t changesPerBatch = 250;
}  // namespace

ListAdapter::ListAdapter(Models models, QObject* parent) : QObject(parent), models_(models), uiThread_(new UiThreadQueue(this)) {}

void ListAdapter::clearList(int list, ondrel::SearchId search) { enqueue({list, search, true, {}}); }

// Rows are made here, on the worker, to keep the user-interface thread's share small.
void ListAdapter::appendRow(int list, int, const ondrel::ResultRow& cells, ondrel::SearchId search) {
    // A row of an engine's own list comes from that engine; one of the combined list's, not known.
    enqueue({list, search, false, ResultListModel::makeRow(cells, list)});
}

void ListAdapter::appendCombinedRow(int engine, int, const ondrel::ResultRow& cells, ondrel::SearchId search) {
    enqueue({0, search, false, ResultListModel::makeRow(cells, engine)});
}

void ListAdapter::reportEngine(int engine, const ondrel::EngineReport& report, ondrel::SearchId search) {
    std::lock_guard lock(mutex_);
    const auto [it, added] = pendingReports_.try_emplace(engine, Report{search, report});
    // A late report of an older search must not replace a newer one still waiting.
    if (!added && it->second.search <= search) it->second = {search, report};
    if (!reportsPosted_) {
        reportsPosted_ = true;
        uiThread_->post([this] { applyReports(); });
    }
}

void ListAdapter::applyReports() {
    std::map<int, Report> reports;
    {
        std::lock_guard lock(mutex_);
        reports.swap(pendingReports_);
        reportsPosted_ = false;
    }
    if (!reportView_) return;
    for (const auto& [engine, pending] : reports) reportView_(engine, pending.report, pending.search);
}

void ListAdapter::enqueue(Change change) {
    if (change.list < 0 || change.list >= ondrel::resultListCount) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(change));
    if (!applyPosted_) {
        applyPosted_ = true;
        uiThread_->post([this] { applyPending(); });
    }
}

void ListAdapter::applyPending() {
    std::vector<Change> batch;
    {
        std::lock_guard lock(mutex_);
        if (pending_.size() <= changesPerBatch) {
            batch.swap(pending_);
            applyPosted_ = false;
        } else {
            auto end = pending_.begin() + changesPerBatch;
            batch.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(end));
            pending_.erase(pending_.begin(), end);
            uiThread_->post([this] { applyPending(); });
        }
    }
    // Lists are independent of each other, so each list's changes can be applied together, in
    // their own order.
    std::array<std::vector<const Change*>, ondrel::resultListCount> byList;
    for (const Change& change : batch) byList[size_t(change.list)].push_back(&change);
    for (int list = 0; list < ondrel::resultListCount; ++list)
        if (!byList[size_t(list)].empty()) applyToList(list, byList[size_t(list)]);
}

void ListAdapter::applyToList(int list, const std::vector<const Change*>& changes) {
    ondrel::SearchId& clearedBy = clearedBy_[size_t(list)];
    bool clears = false;
    std::vector<ResultListModel::Row> rows;
    for (const Change* change : changes) {
        if (change->search < clearedBy) continue;
        if (change->clears) {
            clearedBy = change->search;
            clears = true;
            rows.clear();
        } else {
            rows.push_back(change->row);
        }
    }
    ResultListModel& model = *models_[size_t(list)];
    if (clears) model.clear();
    model.appendRows(std::move(rows));
}
