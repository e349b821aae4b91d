// The note in the combined tab's list on a start without engine files.
#include <QTabWidget>

#include "gui_test_support.h"

class EmptyListHintTest : public QObject {
    Q_OBJECT
private slots:
    void aStartWithoutEnginesSaysWhereTheyGoUntilTheFirstRow();
    void aStartWithAnEngineTabShowsNoNote();
};

namespace {
// Finds the note by its object name; it is null when the window made no note, which the second
// test checks.
QLabel* hint(const MainWindow& window) { return window.findChild<QLabel*>(QStringLiteral("emptyListHint")); }
}  // namespace

void EmptyListHintTest::aStartWithoutEnginesSaysWhereTheyGoUntilTheFirstRow() {
    QTemporaryDir folder;
    MainWindow window(folder.path().toStdString(), {});
    window.show();
    QLabel* note = hint(window);
    QVERIFY(note != nullptr);
    QVERIFY(note->isVisible());
    // The note is a child of the list's viewport, so it sits over the rows area and the list
    // itself stays in place.
    QVERIFY(window.resultList(0)->viewport()->isAncestorOf(note));
    QVERIFY(note->text().contains(QDir(folder.path()).filePath(QStringLiteral("conf"))));
    QVERIFY(note->text().contains(QStringLiteral("“引擎设置”")));
    QVERIFY(note->text().contains(QStringLiteral("*.EG")));
    // It covers the list's rows area and leaves the specified lists and tabs as they are.
    QCOMPARE(window.findChild<QTabWidget*>(QStringLiteral("tabs"))->count(), 1);
    // A width above half the viewport shows the note is laid out across the rows rather than left
    // at a small size.
    QVERIFY(note->width() > window.resultList(0)->viewport()->width() / 2);

    ondrel::ResultRow row;
    row.title = "t";
    row.magnetLink = "magnet:?xt=1";
    // One row hides the note and clearing the model shows it again, so its visibility follows the
    // model's row count.
    window.resultModel(0)->appendRows({ResultListModel::makeRow(row, 1)});
    QVERIFY(!note->isVisible());
    window.resultModel(0)->clear();
    QVERIFY(note->isVisible());
}

void EmptyListHintTest::aStartWithAnEngineTabShowsNoNote() {
    QTemporaryDir folder;
    // No search runs in this test; only the engine file's presence matters.
    writeEngineFile(folder, QStringLiteral("site"), engineLines("Site", "http://127.0.0.1:1"));
    MainWindow window(folder.path().toStdString(), {});
    window.show();
    QVERIFY(hint(window) == nullptr);
}

QTEST_MAIN(EmptyListHintTest)
#include "empty_list_hint_test.moc"
