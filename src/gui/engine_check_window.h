#pragma once
// The engine check window: every engine of the table with its site address, and "检测", which
// tests the sites one after another on a worker thread and writes each row's state as its
// answer comes.
#include <QDialog>
#include <memory>
#include <vector>

#include "engines/engine_definition.h"
#include "window_workers.h"

class QPushButton;
class QTreeWidget;

class EngineCheckWindow : public QDialog {
    Q_OBJECT

public:
    EngineCheckWindow(const ondrel::EngineTable& engines, QWidget* parent);
    // Stops the running check; its remaining reports go nowhere.
    ~EngineCheckWindow() override;

public slots:
    // Starts a check of every row; a check still running is stopped first.
    void startCheck();

private:
    void showState(unsigned run, int row, const QString& state);

    QTreeWidget* list_ = nullptr;
    QPushButton* button_ = nullptr;
    std::vector<ondrel::Text> siteUrls_;
    std::shared_ptr<WindowRelay> relay_;  // carries the workers' reports to this window's thread
    unsigned currentRun_ = 0;             // reports of earlier runs are dropped
    WindowWorkers workers_;               // declared last: stopped and waited for first
};
