// One row per resource on the combined tab, against the demo's three sites, which list the
// same items: the option is off at first and only on the combined tab; turned on, each item
// shows once, with the engines that list it, and sorting and filtering still apply.
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>

#include "gui_test_support.h"
#include "magnet_site.h"
#include "result_list_proxy.h"
#include "test_site.h"

using ondrel::testsite::MagnetFlavor;
using ondrel::testsite::MagnetSite;

class CombinedGroupingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void showsEachResourceOnceWithTheEnginesThatListIt();

private:
    MagnetSite magnets_;
    ondrel::testsite::TestSite site_;
    QTemporaryDir folder_;
};

void CombinedGroupingTest::initTestCase() {
    magnets_.addRoutes(site_.server());
    QVERIFY(site_.start());
    QDir(folder_.path()).mkpath(QStringLiteral("conf"));
    for (MagnetFlavor flavor : {MagnetFlavor::gbk, MagnetFlavor::utf8, MagnetFlavor::mixed}) {
        QFile out(folder_.filePath(QStringLiteral("conf/demo-%1.EG").arg(QString::fromStdString(MagnetSite::flavorName(flavor)))));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(MagnetSite::engineFile(flavor, site_.baseUrl())));
    }
}

void CombinedGroupingTest::showsEachResourceOnceWithTheEnginesThatListIt() {
    MainWindow window(folder_.path().toStdString(), {});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* option = window.findChild<QCheckBox*>(QStringLiteral("groupOption"));
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabs"));
    QVERIFY(!option->isChecked());
    QVERIFY(option->isVisible());

    QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("keywordBox")), QStringLiteral("Ubuntu"));
    window.findChild<QPushButton*>(QStringLiteral("searchButton"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(window.resultModel(0)->rowCount(), 18, 30000);
    ResultListProxy* combined = window.resultView(0);
    QCOMPARE(combined->rowCount(), 18);

    option->setChecked(true);
    QCOMPARE(combined->rowCount(), 6);
    const QStringList engines = {QStringLiteral("演示GBK站"), QStringLiteral("演示UTF-8站"), QStringLiteral("演示混合站")};
    QSet<QString> titles;
    for (int row = 0; row < combined->rowCount(); ++row) {
        titles << combined->index(row, 0).data().toString();
        const QString tip = combined->index(row, 0).data(Qt::ToolTipRole).toString();
        const QString sources = tip.section(QLatin1Char('\n'), -1);
        QVERIFY2(sources.startsWith(QStringLiteral("来源：")), qPrintable(tip));
        QStringList names = sources.mid(3).split(QStringLiteral("、"));
        names.sort();
        QCOMPARE(names, engines);
    }
    QCOMPARE(titles.size(), 6);
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("shownCount"))->text(), QStringLiteral("显示 6 / 18 条"));

    // Sorted by title and filtered, still one row per resource.
    QTreeView* view = window.resultList(0);
    view->header()->setSortIndicator(0, Qt::DescendingOrder);
    auto* filter = window.findChild<QLineEdit*>(QStringLiteral("filterBox"));
    filter->insert(QStringLiteral("桌面"));  // as an input method commits it
    QCOMPARE(combined->rowCount(), 6);
    QTest::keyClicks(filter, QStringLiteral(" "));
    filter->insert(QStringLiteral("第"));
    QTest::keyClicks(filter, QStringLiteral("1"));
    // 第13部 and 第1部; the first's title runs over two lines.
    QCOMPARE(combined->rowCount(), 2);
    QVERIFY(combined->index(0, 0).data(Qt::ToolTipRole).toString().contains(QStringLiteral("桌面版\r\n第13部\n来源：")));
    QVERIFY(combined->index(1, 0).data().toString().endsWith(QStringLiteral("桌面版 第1部")));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("shownCount"))->text(), QStringLiteral("显示 2 / 18 条"));

    // An engine's own list merges nothing, and the option is not on its tab.
    tabs->setCurrentIndex(1);
    QVERIFY(!option->isVisible());
    filter->clear();
    QCOMPARE(window.resultView(1)->rowCount(), int(magnets_.matches("Ubuntu").size()));
    tabs->setCurrentIndex(0);
    QVERIFY(option->isVisible());
    option->setChecked(false);
    QCOMPARE(combined->rowCount(), 18);
}

QTEST_MAIN(CombinedGroupingTest)
#include "combined_grouping_test.moc"
