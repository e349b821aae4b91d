#include "engine_states.h"

#include <QTabWidget>
#include <algorithm>

#include "tab_icon_loader.h"

namespace {

TabMark markOf(const ondrel::EngineReport& report) {
    if (!report.ended()) return TabMark::searching;
    if (report.failed()) return TabMark::failed;
    return report.outcome == ondrel::EngineOutcome::stopped ? TabMark::stopped : TabMark::finished;
}

// The combined tab: searching while any engine is; then failed only when no engine found
// anything and some failed, stopped when every engine was stopped.
TabMark markOf(const ondrel::SearchSummary& summary) {
    if (summary.searching > 0) return TabMark::searching;
    if (summary.finished == 0 && summary.failed > 0) return TabMark::failed;
    if (summary.finished == 0 && summary.stopped > 0) return TabMark::stopped;
    return TabMark::finished;
}

}  // namespace

EngineStates::EngineStates(QTabWidget* tabs, TabIconLoader& icons)
    : tabs_(tabs), icons_(icons), reports_(size_t(std::max(tabs->count() - 1, 0))),
      marks_(reports_.size() + 1, TabMark::none) {}

void EngineStates::started(ondrel::SearchId search) {
    latest_ = search;
    for (int engine = 1; engine <= int(reports_.size()); ++engine) {
        reports_[size_t(engine) - 1] = {};
        showEngine(engine);
    }
    showSummary();
}

void EngineStates::show(int engine, const ondrel::EngineReport& report, ondrel::SearchId search) {
    if (search != latest_ || engine < 1 || engine > int(reports_.size())) return;
    reports_[size_t(engine) - 1] = report;
    showEngine(engine);
    showSummary();
}

void EngineStates::showEngine(int engine) {
    const ondrel::EngineReport& report = reports_[size_t(engine) - 1];
    tabs_->setTabToolTip(engine, QString::fromStdString(ondrel::reportWords(report)));
    setMark(engine, markOf(report));
}

void EngineStates::showSummary() {
    if (reports_.empty()) return;
    ondrel::SearchSummary summary;
    for (const ondrel::EngineReport& report : reports_) summary.add(report);
    tabs_->setTabToolTip(0, QString::fromStdString(ondrel::summaryWords(summary)));
    setMark(0, markOf(summary));
}

// A new icon lays the whole tab bar out again: it is set only when the mark changes, not with
// every count.
void EngineStates::setMark(int tab, TabMark mark) {
    if (marks_[size_t(tab)] == mark) return;
    marks_[size_t(tab)] = mark;
    icons_.setTabMark(tab, mark);
}
