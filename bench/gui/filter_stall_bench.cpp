// How long the user-interface thread is held up while a user types into the filter box over a
// list of 10 000 rows: a word typed letter by letter, then taken back letter by letter, once on
// the list in arrival order and once sorted by title. The longest gap of a 1 ms timer on the
// user-interface thread tells; the budget for a gap is 50 ms.
//   usage: bench-filter_stall [rounds]   (run with QT_QPA_PLATFORM=offscreen without a display)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <string>

#include "list_adapter.h"
#include "main_window.h"
#include "result_list_model.h"
#include "result_list_proxy.h"
#include "stall_meter.h"

namespace {

constexpr int rows = 10000;
constexpr double stallBudgetMs = 50.0;
constexpr int keyIntervalMs = 30;  // a fast typist
const char* const typed = "ubuntu 24";

// Titles as the demo site's, in the program's text: a subject, a part number, a release name.
ondrel::ResultRow makeRow(int n) {
    static const char* const subjects[] = {"Ubuntu 24.04 \xD7\xC0\xC3\xE6\xB0\xE6", "Debian 12 netinst",
                                           "Big Buck Bunny 1080p", "\xB9\xC5\xB5\xE4\xD2\xF4\xC0\xD6 Bach",
                                           "OpenStreetMap China 2024", "Project Gutenberg audio"};
    const std::string number = std::to_string(n);
    return {std::string(subjects[n % 6]) + " \xB5\xDA" + number + "\xB2\xBF Release.Name.WEB-DL.x264",
            std::to_string(1 + n % 7) + "." + std::to_string(n % 10) + " GB", std::to_string(1 + n % 12),
            "2024-" + std::to_string(1 + n % 12) + "-" + std::to_string(1 + n % 28),
            "magnet:?xt=urn:btih:" + std::string(40 - std::min<size_t>(40, number.size()), '0') + number};
}

void sendKey(QLineEdit* box, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box, &press);
    QCoreApplication::sendEvent(box, &release);
}

struct Round {
    double maxGapMs;
    double maxCpuGapMs;
    int narrowest;  // rows shown with the whole word typed
};

// Types the word and takes it back, one key every keyIntervalMs, painting in between.
Round typeAndErase(QLineEdit* box, const ResultListProxy& shown) {
    StallMeter stalls;
    const QString word = QString::fromLatin1(typed);
    int step = 0, narrowest = shown.rowCount();
    QTimer keys;
    keys.setTimerType(Qt::PreciseTimer);
    QObject::connect(&keys, &QTimer::timeout, [&] {
        if (step < word.size()) {
            const QChar c = word[step];
            sendKey(box, c == QLatin1Char(' ') ? int(Qt::Key_Space) : int(c.toUpper().unicode()), QString(c));
        } else {
            sendKey(box, Qt::Key_Backspace, {});
        }
        narrowest = std::min(narrowest, shown.rowCount());
        ++step;
    });
    stalls.start();
    keys.start(keyIntervalMs);
    while (step < 2 * word.size()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    stalls.stop();
    keys.stop();
    return {stalls.maxGapMs(), stalls.maxCpuGapMs(), narrowest};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("conf"));
    QFile engine(folder.filePath(QStringLiteral("conf/e.EG")));
    if (!engine.open(QIODevice::WriteOnly)) return 2;
    engine.write("engine\r\nhttp://127.0.0.1:1\r\n");
    for (int line = 3; line <= 22; ++line) engine.write("\r\n");
    engine.close();

    MainWindow window(folder.path().toStdString(), {});
    window.show();
    window.findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentIndex(1);
    ListAdapter& adapter = *window.findChild<ListAdapter*>();
    for (int n = 0; n < rows; ++n) adapter.appendRow(1, n, makeRow(n), 1);
    while (window.resultModel(1)->rowCount() < rows) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("filterBox"));
    box->setFocus();
    QTreeView* view = window.resultList(1);

    double worst = 0, worstCpu = 0;
    for (const char* order : {"arrival order", "sorted by title"}) {
        if (order[0] == 's') view->sortByColumn(0, Qt::AscendingOrder);
        for (int round = 1; round <= rounds; ++round) {
            const Round r = typeAndErase(box, *window.resultView(1));
            std::printf("%s, round %d: typing \"%s\" and erasing it over %d rows (down to %d shown): longest stall "
                        "%.1f ms (%.1f ms of it the window's own work)\n",
                        order, round, typed, rows, r.narrowest, r.maxGapMs, r.maxCpuGapMs);
            worst = std::max(worst, r.maxGapMs);
            worstCpu = std::max(worstCpu, r.maxCpuGapMs);
        }
    }
    std::printf("worst stall %.1f ms = %.2f x the %.0f ms budget (own work %.1f ms = %.2f x)\n", worst,
                worst / stallBudgetMs, stallBudgetMs, worstCpu, worstCpu / stallBudgetMs);
    return worst <= stallBudgetMs ? 0 : 1;
}
