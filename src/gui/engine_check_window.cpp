/*
 * A fixed-size dialog that lists each engine's name and site address. Its button runs checkEngines
 * over the addresses on a worker thread. Each state report crosses to the UI thread through the
 * relay and lands in column 2 of its row, but only if it belongs to the latest run.
 */
#include "engine_check_window.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "check/check_engines.h"
#include "program_text.h"
#include "ui_thread_queue.h"
#include "window_workers.h"

using namespace ondrel;

EngineCheckWindow::EngineCheckWindow(const EngineTable& engines, QWidget* parent)
    : QDialog(parent), relay_(std::make_shared<WindowRelay>(new UiThreadQueue(this))) {
    setWindowTitle(QStringLiteral("引擎检测"));
    setFixedSize(414, 429);
    move(50, 50);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("engineList"));
    list_->setAccessibleName(QStringLiteral("引擎检测结果"));
    list_->setGeometry(0, 0, 408, 369);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setHeaderLabels({QStringLiteral("名字"), QStringLiteral("网址"), QStringLiteral("状态")});
    list_->header()->setStretchLastSection(false);
    list_->setColumnWidth(0, 150);
    list_->setColumnWidth(1, 150);
    list_->setColumnWidth(2, 100);

    button_ = new QPushButton(QStringLiteral("检测"), this);
    button_->setObjectName(QStringLiteral("checkButton"));
    button_->setGeometry(156, 376, 96, 24);
    connect(button_, &QPushButton::clicked, this, &EngineCheckWindow::startCheck);

    // Engines are numbered from 1; the rows and siteUrls_ are filled in the same order.
    for (int number = 1; number <= engines.count(); ++number) {
        const EngineDefinition& engine = engines.engine(number);
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, fromProgramText(engine.name));
        item->setText(1, fromProgramText(engine.siteUrl));
        siteUrls_.push_back(engine.siteUrl);
    }
}

EngineCheckWindow::~EngineCheckWindow() { relay_->detach(); }

void EngineCheckWindow::startCheck() {
    workers_.stopAll();
    // The earlier run is stopped first, then the new number marks this run's reports.
    const unsigned run = ++currentRun_;
    // The addresses are copied into the task, so the worker never reads the window's vector.
    workers_.start([siteUrls = siteUrls_, relay = relay_, window = this, run](const std::shared_ptr<Cancellation>& stop) {
        checkEngines(
            siteUrls,
            [&](int row, const Text& state) {
                // The text is converted on the worker thread; only the finished QString is posted.
                const QString shown = fromProgramText(state);
                relay->post([window, run, row, shown] { window->showState(run, row, shown); });
            },
            stop.get());
    });
}

void EngineCheckWindow::showState(unsigned run, int row, const QString& state) {
    if (run != currentRun_) return;
    // A row outside the list gives no item and is ignored.
    if (QTreeWidgetItem* item = list_->topLevelItem(row)) item->setText(2, state);
}
