#pragma once
// How each engine of the latest search stands, shown on the tabs without opening one: a mark
// on the engine's tab icon, its progress or outcome in plain words in the tab's tooltip (which
// the accessibility bus reads as the tab's description), and on the combined tab how many
// engines are done and how many failed. The captions stay the engines' names. Before the
// first search the tabs look as they always did. User-interface thread only.
#include <optional>
#include <vector>

#include "app/result_lists.h"
#include "search/engine_report.h"
#include "tab_state_mark.h"

class QTabWidget;
class TabIconLoader;

class EngineStates {
public:
    // Tab i is engine i's for i from 1; tab 0 is the combined tab.
    EngineStates(QTabWidget* tabs, TabIconLoader& icons);

    // A new search started: every engine is searching, and reports of older searches are
    // dropped from now on.
    void started(ondrel::SearchId search);
    void show(int engine, const ondrel::EngineReport& report, ondrel::SearchId search);

private:
    void showEngine(int engine);
    void showSummary();
    void setMark(int tab, TabMark mark);

    QTabWidget* tabs_;
    TabIconLoader& icons_;
    ondrel::SearchId latest_ = 0;
    std::vector<ondrel::EngineReport> reports_;  // slot i - 1 for engine i, of the latest search
    std::vector<TabMark> marks_;                 // per tab, as shown
};
