// How long the user-interface thread is held up while the window runs a real search of many
// engines (see stall_meter.h): the window opened on FOLDER, whose conf/ holds the engines, the
// keyword typed and the search button pressed, until the status bar counts every row. The
// many-engine benchmark (bench/many_engines/run.py) runs it against its own web server.
//   usage: bench-ui_stall_search FOLDER ROWS   (QT_QPA_PLATFORM=offscreen without a display)
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "main_window.h"
#include "stall_meter.h"

namespace {
constexpr double stallBudgetMs = 50.0;
constexpr double giveUpMs = 120000.0;
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench-ui_stall_search FOLDER ROWS\n");
        return 2;
    }
    const int rows = std::atoi(argv[2]);
    MainWindow window(argv[1], {});
    window.show();
    QCoreApplication::processEvents();
    window.findChild<QLineEdit*>(QStringLiteral("keywordBox"))->setText(QStringLiteral("x"));
    const QString allRows = QStringLiteral("搜索结果:%1条结果").arg(rows);
    auto* found = window.findChild<QLabel*>(QStringLiteral("statusPart1"));

    StallMeter stalls;
    stalls.start();
    window.findChild<QPushButton*>(QStringLiteral("searchButton"))->click();
    while (found->text() != allRows && stalls.elapsedMs() < giveUpMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    stalls.stop();
    std::printf("window: longest stall %.1f ms = %.2fx the %.0f ms budget (%.1f ms of it the window's own work); "
                "\"%s\" after %.2f s\n",
                stalls.maxGapMs(), stalls.maxGapMs() / stallBudgetMs, stallBudgetMs, stalls.maxCpuGapMs(),
                found->text().toUtf8().constData(), stalls.elapsedMs() / 1000);
    return found->text() == allRows ? 0 : 1;
}
