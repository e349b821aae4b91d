#pragma once
// The engine workbench, opened from the engine settings window: tries the engine as its values
// stand in that window (saved or not) against its site, one request after another on a worker
// thread, and lists every step with what each pair cut and why not; or reads a saved page and
// shows what each pair cuts from it, without any request. Selecting a step shows the page text
// it cut from, the matches of the prefix, the value and the suffix marked. It never writes the
// engine file; a try stops with the stop button, when the workbench is closed, or after the
// first few detail pages.
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "text/text.h"
#include "trial_steps.h"
#include "window_workers.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class EngineWorkbench : public QDialog {
    Q_OBJECT

public:
    // The 22 values as the settings window holds them; empty when no engine is chosen.
    using ValuesSource = std::function<std::vector<ondrel::Text>()>;
    static constexpr int detailPageLimit = 5;

    EngineWorkbench(ValuesSource values, QWidget* parent);
    ~EngineWorkbench() override;

public slots:
    // Tries the engine with the keyword in the box; a try still running is stopped first.
    void startTrial();
    void stopTrial();
    // Asks for a saved page and shows it.
    void chooseSavedPage();
    void showSavedPage(const QString& path);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    friend class TrialObserver;
    // The engine the settings window shows, named in the title; none (and a word why) when no
    // engine is chosen.
    std::optional<ondrel::EngineDefinition> shownEngine();
    void beginRun(const QString& status);
    void addSteps(unsigned run, const std::vector<TrialStep>& steps);
    void finishRun(unsigned run, const QString& status);
    void showStep(QTreeWidgetItem* item);

    ValuesSource values_;
    QLineEdit* keyword_ = nullptr;
    QPushButton* trialButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QTreeWidget* steps_ = nullptr;
    QPlainTextEdit* page_ = nullptr;
    QLabel* status_ = nullptr;
    std::vector<TrialStep> shown_;           // the steps of the current run, by index
    std::vector<QTreeWidgetItem*> items_;    // their items, by the same index
    std::shared_ptr<WindowRelay> relay_;     // carries a worker's steps to this window's thread
    unsigned currentRun_ = 0;                // steps of earlier runs are dropped
    WindowWorkers workers_;                  // declared last: stopped and waited for first
};
