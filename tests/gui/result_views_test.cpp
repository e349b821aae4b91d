// What a user does with a result list beyond the designed commands: sorting by a heading and
// back to arrival order, the live filter, one row per resource on the combined tab, and the
// commands on several rows, always on the rows the list shows.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "gui_test_support.h"
#include "list_adapter.h"
#include "magnet_site.h"
#include "program_text.h"
#include "result_list_proxy.h"
#include "scripted_prompts.h"
#include "test_site.h"

namespace {

// A row's cells, written as UTF-8 literals.
struct Sample {
    const char* title;
    const char* size;
    const char* fileCount;
    const char* date;
};
// In arrival order: A, B, C, D.
const Sample samples[] = {
    {"A 第10集", "700 MB", "3", "2024-02-02"},
    {"A 第2集", "1.5 GB", "12", "2023/12/1 08:00"},
    {"A 第1集", "未知", "-", "3天前"},
    {"B 特别篇", "1,024 KB", "1", "2024年3月5日"},
};

// The number is padded to 40 digits with zeros. Sample 3 gives "magnet:?xt=urn:btih:" followed by
// 39 zeros and a 3.
QString magnetOf(int sample) { return QStringLiteral("magnet:?xt=urn:btih:%1").arg(sample, 40, 10, QLatin1Char('0')); }

// The cell order is title, size, file count, date, magnet. Without samples, the middle three cells
// are empty.
ondrel::ResultRow rowOf(const QString& title, const QString& magnet, const Sample& cells = {"", "", "", ""}) {
    return {toProgramText(title), toProgramText(QString::fromUtf8(cells.size)),
            toProgramText(QString::fromUtf8(cells.fileCount)), toProgramText(QString::fromUtf8(cells.date)),
            toProgramText(magnet)};
}

// The titles the view shows, top to bottom.
QStringList shownTitles(const QTreeView* view) {
    QStringList titles;
    // Reads through the view's own model, so the titles come in the shown sorted and filtered
    // order.
    for (int row = 0; row < view->model()->rowCount(); ++row)
        titles << view->model()->index(row, ResultListModel::titleColumn).data().toString();
    return titles;
}

QStringList titlesOf(std::initializer_list<int> order) {
    QStringList titles;
    for (int sample : order) titles << QString::fromUtf8(samples[sample].title);
    return titles;
}

void clickHeading(QTreeView* view, int column) {
    QHeaderView* header = view->header();
    // The click lands in the middle of the column's heading section.
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

// Row numbers are positions in the view's model, as shown, not arrival order.
void selectShown(QTreeView* view, std::initializer_list<int> rows) {
    view->selectionModel()->clearSelection();
    for (int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

}  // namespace

// Each test gets a window with the engines "one" and "two" and scripted prompts. cleanup requires
// that every scripted answer was used.
class ResultViewsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sortsByEachHeadingAndBackToArrivalOrder_data();
    void sortsByEachHeadingAndBackToArrivalOrder();
    void commandsActOnTheRowsShownInASortedFilteredList();
    void filtersEveryListAlsoRowsThatArriveLater();
    void downloadingManyRowsAsksOnce();

private:
    void addSamples();
    void triggerMenuItem(const QString& caption);
    QTreeView* showTab(int list);

    QTemporaryDir folder_;
    ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;
    ListAdapter* adapter_ = nullptr;
};

void ResultViewsTest::init() {
    writeEngineFile(folder_, QStringLiteral("one"), engineLines("one", "http://127.0.0.1:1"));
    writeEngineFile(folder_, QStringLiteral("two"), engineLines("two", "http://127.0.0.1:1"));
    window_ = std::make_unique<MainWindow>(folder_.path().toStdString(), ondrel::UpdateAddresses{}, prompts_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    adapter_ = window_->findChild<ListAdapter*>();
}

void ResultViewsTest::cleanup() {
    window_.reset();
    // Leftover calls are thrown away so the next test starts with none recorded.
    QVERIFY(prompts_.allAnswered());
    prompts_.takeCalls();
}

// The four samples go into list 1 in arrival order, as rows 0 to 3.
void ResultViewsTest::addSamples() {
    for (int i = 0; i < 4; ++i)
        adapter_->appendRow(1, i, rowOf(QString::fromUtf8(samples[i].title), magnetOf(i), samples[i]), 1);
    QTRY_COMPARE(window_->resultModel(1)->rowCount(), 4);
}

QTreeView* ResultViewsTest::showTab(int list) {
    window_->findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentIndex(list);
    return window_->resultList(list);
}

// Triggers the first menu action whose text equals the caption. If none matches, the failure
// returns from this helper only.
void ResultViewsTest::triggerMenuItem(const QString& caption) {
    for (QAction* action : window_->findChild<QMenu*>(QStringLiteral("resultMenu"))->actions())
        if (action->text() == caption) return action->trigger();
    QFAIL(qPrintable(QStringLiteral("no menu item ") + caption));
}

void ResultViewsTest::sortsByEachHeadingAndBackToArrivalOrder_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending");
    QTest::addColumn<QStringList>("descending");
    QTest::addColumn<int>("placed");  // where "A 第3集" (800 MB, 5 files, 2024-02-10) lands, descending
    // Titles in natural order; sizes, counts and dates by value; what cannot be read goes last.
    QTest::newRow("title") << 0 << titlesOf({2, 1, 0, 3}) << titlesOf({3, 0, 1, 2}) << 2;
    // For size: 1,024 KB, 700 MB, 1.5 GB ascending, with "未知" last both ways; 800 MB lands after
    // 1.5 GB when descending. For titles, natural order puts 第2集 before 第10集, and 第3集 lands
    // between 第10集 and 第2集.
    QTest::newRow("size") << 1 << titlesOf({3, 0, 1, 2}) << titlesOf({1, 0, 3, 2}) << 1;
    QTest::newRow("file count") << 2 << titlesOf({3, 0, 1, 2}) << titlesOf({1, 0, 3, 2}) << 1;
    // "3天前" counts as unreadable: it is last both ascending and descending. The date 2024-02-10
    // lands after 2024年3月5日.
    QTest::newRow("date") << 3 << titlesOf({1, 0, 3, 2}) << titlesOf({3, 0, 1, 2}) << 1;
}

void ResultViewsTest::sortsByEachHeadingAndBackToArrivalOrder() {
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    QFETCH(QStringList, descending);
    QFETCH(int, placed);
    addSamples();
    QTreeView* view = showTab(1);
    const QStringList arrival = titlesOf({0, 1, 2, 3});
    QCOMPARE(shownTitles(view), arrival);
    clickHeading(view, column);
    QCOMPARE(shownTitles(view), ascending);
    clickHeading(view, column);
    QCOMPARE(shownTitles(view), descending);
    // A row that arrives in a sorted list takes its place in the order.
    adapter_->appendRow(1, 4, rowOf(QStringLiteral("A 第3集"), magnetOf(4), {"", "800 MB", "5", "2024-02-10"}), 1);
    QTRY_COMPARE(view->model()->rowCount(), 5);
    descending.insert(placed, QStringLiteral("A 第3集"));
    QCOMPARE(shownTitles(view), descending);
    clickHeading(view, column);
    // A third click removes the sort (section -1), and the new row returns to last place, by
    // arrival.
    QCOMPARE(view->header()->sortIndicatorSection(), -1);
    QCOMPARE(shownTitles(view), arrival + QStringList{QStringLiteral("A 第3集")});
}

void ResultViewsTest::commandsActOnTheRowsShownInASortedFilteredList() {
    addSamples();
    QTreeView* view = showTab(1);
    // Chinese and full-width text comes from an input method, whole.
    window_->findChild<QLineEdit*>(QStringLiteral("filterBox"))->insert(QStringLiteral("ａ"));
    clickHeading(view, 1);
    clickHeading(view, 1);
    // Size descending, B 特别篇 filtered out: 1.5 GB, 700 MB, unknown.
    QCOMPARE(shownTitles(view), titlesOf({1, 0, 2}));
    // Shown row 1 is A 第10集, sample 0, so its magnet is magnetOf(0).
    selectShown(view, {1});
    triggerMenuItem(QStringLiteral("复制磁力链"));
    QCOMPARE(QGuiApplication::clipboard()->text(), magnetOf(0));
    // The rows are selected as 2 then 0, but the copy follows the shown order: sample 1, then
    // sample 2, joined by newlines.
    selectShown(view, {2, 0});
    triggerMenuItem(QStringLiteral("复制资源名"));
    QCOMPARE(QGuiApplication::clipboard()->text(), titlesOf({1, 2}).join(QLatin1Char('\n')));
    triggerMenuItem(QStringLiteral("复制磁力链"));
    QCOMPARE(QGuiApplication::clipboard()->text(), magnetOf(1) + QLatin1Char('\n') + magnetOf(2));

    OpenRecorder recorder({QStringLiteral("magnet")});
    triggerMenuItem(QStringLiteral("下载"));
    QCOMPARE(recorder.opened, (QStringList{magnetOf(1), magnetOf(2)}));
    recorder.opened.clear();
    // A double click downloads the row under the cursor alone.
    const QPoint middle = view->visualRect(view->model()->index(1, 0)).center();
    // Two rows were selected before, but the double click opens only the row it lands on, shown
    // row 1.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, middle);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, middle);
    QCOMPARE(recorder.opened, QStringList{magnetOf(0)});
}

void ResultViewsTest::filtersEveryListAlsoRowsThatArriveLater() {
    auto* box = window_->findChild<QLineEdit*>(QStringLiteral("filterBox"));
    auto* count = window_->findChild<QLabel*>(QStringLiteral("shownCount"));
    adapter_->appendRow(1, 0, rowOf(QStringLiteral("Ubuntu 24.04 桌面版"), magnetOf(1)), 1);
    adapter_->appendRow(2, 0, rowOf(QStringLiteral("Debian 12"), magnetOf(2)), 1);
    QTRY_COMPARE(window_->resultModel(2)->rowCount(), 1);
    QTreeView* view = showTab(1);
    // With no filter, the count label stays empty.
    QCOMPARE(count->text(), QString());
    // "ubuntu" is typed key by key, with a space; "桌面" is inserted whole. Both words must match,
    // so only the 桌面版 row stays.
    QTest::keyClicks(box, QStringLiteral("ubuntu "));
    box->insert(QStringLiteral("桌面"));
    QCOMPARE(count->text(), QStringLiteral("显示 1 / 1 条"));
    // One filter applies to every list: list 2's Debian row is hidden too.
    QCOMPARE(window_->resultList(2)->model()->rowCount(), 0);

    // Full-width capitals still match "ubuntu", and "ubuntu桌面" matches without a space. The 服务器版
    // row lacks 桌面 and stays hidden.
    adapter_->appendRow(1, 1, rowOf(QStringLiteral("ＵＢＵＮＴＵ 桌面 第2部"), magnetOf(3)), 1);
    adapter_->appendRow(1, 2, rowOf(QStringLiteral("Ubuntu 服务器版"), magnetOf(4)), 1);
    adapter_->appendRow(2, 1, rowOf(QStringLiteral("ubuntu桌面"), magnetOf(5)), 1);
    QTRY_COMPARE(window_->resultModel(1)->rowCount(), 3);
    QTRY_COMPARE(window_->resultModel(2)->rowCount(), 2);
    QCOMPARE(shownTitles(view), (QStringList{QStringLiteral("Ubuntu 24.04 桌面版"), QStringLiteral("ＵＢＵＮＴＵ 桌面 第2部")}));
    // The count shows the current tab's rows: shown / total.
    QCOMPARE(count->text(), QStringLiteral("显示 2 / 3 条"));
    QCOMPARE(shownTitles(window_->resultList(2)), QStringList{QStringLiteral("ubuntu桌面")});
    showTab(2);
    QCOMPARE(count->text(), QStringLiteral("显示 1 / 2 条"));

    // Clearing the box shows every row again and empties the count.
    box->clear();
    QCOMPARE(count->text(), QString());
    QCOMPARE(window_->resultList(1)->model()->rowCount(), 3);
    QCOMPARE(window_->resultList(2)->model()->rowCount(), 2);
}

void ResultViewsTest::downloadingManyRowsAsksOnce() {
    // Eleven magnet rows (0 to 10) plus one http row. Both schemes are recorded, so the http row
    // would appear if it were opened.
    for (int i = 0; i < 11; ++i) adapter_->appendRow(1, i, rowOf(QStringLiteral("row %1").arg(i), magnetOf(i)), 1);
    adapter_->appendRow(1, 11, rowOf(QStringLiteral("no link"), QStringLiteral("http://127.0.0.1:1/x")), 1);
    QTRY_COMPARE(window_->resultModel(1)->rowCount(), 12);
    QTreeView* view = showTab(1);
    OpenRecorder recorder({QStringLiteral("magnet"), QStringLiteral("http")});

    // Ten links go without a question.
    view->selectionModel()->select(QItemSelection(view->model()->index(0, 0), view->model()->index(9, 0)),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    triggerMenuItem(QStringLiteral("下载"));
    QCOMPARE(recorder.opened.size(), 10);
    // Ten links open with no question asked.
    QVERIFY(prompts_.takeCalls().empty());

    // Eleven links (the twelfth row has none): asked once; cancelled, nothing goes.
    recorder.opened.clear();
    view->selectAll();
    // The scripted answer serves the next confirm box: this time, no.
    prompts_.answerConfirm(false);
    triggerMenuItem(QStringLiteral("下载"));
    QVERIFY(recorder.opened.isEmpty());
    std::vector<ScriptedPrompts::Call> calls = prompts_.takeCalls();
    QCOMPARE(calls.size(), size_t(1));
    // The question states the number of links, 11. The http row is not counted, and it is not
    // opened after the yes either.
    QVERIFY(calls[0].text.contains(QStringLiteral("11")));
    prompts_.answerConfirm(true);
    triggerMenuItem(QStringLiteral("下载"));
    QCOMPARE(recorder.opened.size(), 11);
    // Each download of this many links asks again, once.
    QCOMPARE(prompts_.takeCalls().size(), size_t(1));
}

QTEST_MAIN(ResultViewsTest)
#include "result_views_test.moc"
