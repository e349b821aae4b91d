// How the window shows each engine's progress and outcome without opening its tab: broken
// engines beside healthy ones, each tab keeping its name with its state in its icon's mark,
// its tooltip and its accessible description; the combined tab counts the engines done and
// failed; the healthy engines' rows and the status bar's texts are what they always were.
#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "engines/engine_file.h"
#include "engines/engine_file_writer.h"
#include "fixed_response_server.h"
#include "gui_test_support.h"
#include "magnet_site.h"
#include "test_site.h"
#include "text/codepage.h"

using ondrel::testsite::MagnetFlavor;
using ondrel::testsite::MagnetSite;

namespace {

enum Line { name = 0, site = 1, searchPrefix = 2, countPrefix = 4, pagePrefix = 6, linkPrefix = 8, magnetPrefix = 18 };

// The GBK magnet engine with some of its lines changed (UTF-8 values).
std::string engineWith(const std::string& baseUrl, const std::vector<std::pair<Line, std::string>>& changes) {
    std::vector<ondrel::Text> lines = ondrel::splitEngineLines(MagnetSite::engineFile(MagnetFlavor::gbk, baseUrl));
    for (const auto& [line, value] : changes) lines[size_t(line)] = ondrel::utf8ToGbk(value);
    return ondrel::engineFileBytes(lines);
}

// The colour of the mark on a tab's icon, clear of the sign drawn on it.
QRgb markColour(const QTabWidget& tabs, int tab) { return tabs.tabIcon(tab).pixmap(16, 16).toImage().pixel(11, 8); }

QString accessibleDescription(QTabWidget& tabs, int tab) {
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(tabs.tabBar());
    return bar && bar->child(tab) ? bar->child(tab)->text(QAccessible::Description) : QString();
}

}  // namespace

class EngineStatesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void eachTabShowsItsEnginesOutcome();
    void stopShowsTheRunningEnginesAsStopped();

private:
    void search();

    MagnetSite magnets_;
    ondrel::testsite::TestSite site_;
    QTemporaryDir folder_;
    std::unique_ptr<MainWindow> window_;
};

void EngineStatesTest::initTestCase() {
    magnets_.addRoutes(site_.server());
    QVERIFY(site_.start());
    const std::string base = site_.baseUrl();
    const std::string refused = ondrel::testsite::refusedUrl();
    // Loaded in name order: tab i shows file i.
    const std::vector<std::pair<QString, std::string>> files = {
        {"1-healthy", engineWith(base, {{name, "健康"}})},
        {"2-refused", engineWith(base, {{name, "拒绝"}, {site, refused}, {searchPrefix, refused + "/search?q="}})},
        {"3-missing", engineWith(base, {{name, "缺页"}, {searchPrefix, base + "/status/404?q="},
                                        {pagePrefix, base + "/status/404?p="}})},
        {"4-no-count", engineWith(base, {{name, "无页数"}, {countPrefix, "总数<b>"}, {pagePrefix, base + "/status/404?p="}})},
        {"5-no-links", engineWith(base, {{name, "无链接"}, {linkPrefix, "<a class=\"gone\" href=\""}})},
        {"6-no-magnet", engineWith(base, {{name, "无磁力"}, {magnetPrefix, "<a class=\"none\" href=\""}})},
        {"7-invalid", "only one line\r\n"},
        {"8-healthy", engineWith(base, {{name, "健康二"}})},
    };
    QDir(folder_.path()).mkpath(QStringLiteral("conf"));
    for (const auto& [file, bytes] : files) {
        QFile out(folder_.filePath(QStringLiteral("conf/%1.EG").arg(file)));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(bytes));
    }
    window_ = std::make_unique<MainWindow>(folder_.path().toStdString(), ondrel::UpdateAddresses{});
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void EngineStatesTest::search() {
    auto* box = window_->findChild<QLineEdit*>(QStringLiteral("keywordBox"));
    box->clear();
    QTest::keyClicks(box, QStringLiteral("Ubuntu"));
    window_->findChild<QPushButton*>(QStringLiteral("searchButton"))->click();
}

void EngineStatesTest::eachTabShowsItsEnginesOutcome() {
    auto* tabs = window_->findChild<QTabWidget*>(QStringLiteral("tabs"));
    const QStringList captions = {"综合搜索", "健康", "拒绝", "缺页", "无页数", "无链接", "无磁力", "", "健康二"};
    // Before a search the tabs look as they always did.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        QCOMPARE(tabs->tabText(tab), captions[tab]);
        QVERIFY(tabs->tabToolTip(tab).isEmpty());
    }

    search();
    // Visibly running at once: every engine's tab and the combined tab are searching.
    QVERIFY(tabs->tabToolTip(0).startsWith(QStringLiteral("搜索中：")));
    QCOMPARE(markColour(*tabs, 1), markColour(*tabs, 0));

    QTRY_VERIFY_WITH_TIMEOUT(tabs->tabToolTip(0).startsWith(QStringLiteral("搜索结束：")), 30000);
    QCOMPARE(tabs->tabToolTip(0), QStringLiteral("搜索结束：8个引擎，完成2个，失败6个"));
    QCOMPARE(accessibleDescription(*tabs, 0), tabs->tabToolTip(0));

    int rows = 0;
    const int expectedRows = int(magnets_.matches("Ubuntu").size());
    const QString finished = QStringLiteral("完成：%1条结果，").arg(expectedRows);
    const QStringList failures = {
        "无法连接：连接被拒绝",
        "网站出错：搜索页返回HTTP 404",
        "找不到总页数：总页数前缀未出现在搜索页中",
        "找不到详情链接：详情链接前缀未出现在结果页中",
        "详情页没有结果：磁力链接前缀未出现在详情页中",
        "引擎文件无效：1 line: 22 are needed",
    };
    for (int tab : {1, 8}) {
        QVERIFY2(tabs->tabToolTip(tab).startsWith(finished), qPrintable(tabs->tabToolTip(tab)));
        QCOMPARE(window_->resultModel(tab)->rowCount(), expectedRows);
        rows += window_->resultModel(tab)->rowCount();
    }
    for (int i = 0; i < failures.size(); ++i) {
        const int tab = i + 2;
        QCOMPARE(tabs->tabToolTip(tab), failures[i]);
        QCOMPARE(accessibleDescription(*tabs, tab), failures[i]);
        QCOMPARE(window_->resultModel(tab)->rowCount(), 0);
        // Failed and finished marks differ, and both differ from the running one.
        QVERIFY(markColour(*tabs, tab) != markColour(*tabs, 1));
        QCOMPARE(markColour(*tabs, tab), markColour(*tabs, 2));
    }
    for (int tab = 0; tab < tabs->count(); ++tab) QCOMPARE(tabs->tabText(tab), captions[tab]);

    window_->showSearchCounts();
    QCOMPARE(statusPart(*window_, 0)->text(), QStringLiteral("搜索状态:8条线程"));
    QCOMPARE(statusPart(*window_, 1)->text(), QStringLiteral("搜索结果:%1条结果").arg(rows));
}

void EngineStatesTest::stopShowsTheRunningEnginesAsStopped() {
    auto* tabs = window_->findChild<QTabWidget*>(QStringLiteral("tabs"));
    magnets_.setLatency(300);
    search();
    QTRY_VERIFY_WITH_TIMEOUT(tabs->tabToolTip(1).startsWith(QStringLiteral("搜索中：")), 10000);
    window_->findChild<QPushButton*>(QStringLiteral("stopButton"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(tabs->tabToolTip(0).startsWith(QStringLiteral("搜索结束：")), 10000);
    QVERIFY(tabs->tabToolTip(0).contains(QStringLiteral("，停止")));
    for (int tab : {1, 8}) QVERIFY(tabs->tabToolTip(tab).startsWith(QStringLiteral("已停止：")));
    magnets_.setLatency(0);
}

QTEST_MAIN(EngineStatesTest)
#include "engine_states_test.moc"
