// The windows without a mouse and through a screen reader: the toolbar by Tab, the result menu
// by Shift+F10 and the Menu key, Enter for a double click, the names of the lists and the status
// bar, the smallest window, a title over two lines, and Qt's own texts in the user's language.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "engine_check_window.h"
#include "gui_test_support.h"
#include "list_adapter.h"
#include "qt_translations.h"

namespace {
// The fifth cell of the two rows added in init. Downloads and copies are compared against these
// strings.
const char* const magnetA = "magnet:?xt=urn:btih:aaaa&dn=A";
const char* const magnetB = "magnet:?xt=urn:btih:bbbb&dn=B";

// Reads the name a screen reader would announce. An object without an accessibility interface
// gives an empty name.
QString accessibleName(QObject* object) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(object);
    return reader ? reader->text(QAccessible::Name) : QString();
}
}  // namespace

// Each test gets a new main window with the single engine "one". Its list 1 is filled with two
// rows straight through the ListAdapter, with no search involved.
class KeyboardPathsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tabReachesEveryToolbarButton();
    void shiftF10AndTheMenuKeyOpenTheMenuAtTheSelectedRow_data();
    void shiftF10AndTheMenuKeyOpenTheMenuAtTheSelectedRow();
    void enterOnARowDownloadsAsADoubleClickDoes();
    void listsAndTheStatusBarHaveNames();
    void theSmallestWindowKeepsTheKeywordRowWhole();
    void aTitleOverTwoLinesShowsBothAndCopiesItsLineBreak();
    void qtsOwnButtonsReadInTheUsersLanguage();

private:
    QTreeView* showList(int list);
    QTemporaryDir folder_;
    std::unique_ptr<MainWindow> window_;
};

void KeyboardPathsTest::init() {
    writeEngineFile(folder_, QStringLiteral("one"), engineLines("one", "http://127.0.0.1:1"));
    window_ = std::make_unique<MainWindow>(folder_.path().toStdString(), ondrel::UpdateAddresses{});
    window_->show();
    window_->activateWindow();
    // The window must be active, not just exposed, for the key clicks below to reach the focused
    // widget.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    ListAdapter* adapter = window_->findChild<ListAdapter*>();
    adapter->appendRow(1, 0, {"first of one", "1 GB", "2", "2024", magnetA}, 1);
    adapter->appendRow(1, 1, {"second of one", "2 GB", "3", "2024", magnetB}, 1);
    // QTRY_COMPARE waits, since the model may take in the appended rows after appendRow returns.
    QTRY_COMPARE(window_->resultModel(1)->rowCount(), 2);
}

void KeyboardPathsTest::cleanup() { window_.reset(); }

QTreeView* KeyboardPathsTest::showList(int list) {
    // Tab index and list number are the same here. Focus goes to the view so key clicks act on it.
    window_->findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentIndex(list);
    QTreeView* view = window_->resultList(list);
    view->setFocus();
    return view;
}

void KeyboardPathsTest::tabReachesEveryToolbarButton() {
    auto* toolbar = window_->findChild<QToolBar*>(QStringLiteral("toolbar"));
    QSet<QWidget*> buttons;
    // The five ToolbarButton values 0 to 4 give the five buttons to reach.
    for (int b = 0; b < 5; ++b) buttons << toolbar->widgetForAction(window_->toolbarAction(ToolbarButton(b)));
    window_->findChild<QLineEdit*>(QStringLiteral("keywordBox"))->setFocus();
    QSet<QWidget*> reached;
    // Stops once every button has had focus, or after 30 Tabs, so a focus chain that never reaches
    // a button ends the loop.
    for (int i = 0; i < 30 && reached != buttons; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (buttons.contains(QApplication::focusWidget())) reached << QApplication::focusWidget();
    }
    QCOMPARE(reached.size(), 5);
    // A focused button is pressed with Space, as every button is.
    auto* help = qobject_cast<QToolButton*>(toolbar->widgetForAction(window_->toolbarAction(ToolbarButton::help)));
    QVERIFY(help);
    // The button's default action is the toolbar action itself, so pressing the focused button
    // runs that action.
    QCOMPARE(help->defaultAction(), window_->toolbarAction(ToolbarButton::help));
}

void KeyboardPathsTest::shiftF10AndTheMenuKeyOpenTheMenuAtTheSelectedRow_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
}

void KeyboardPathsTest::shiftF10AndTheMenuKeyOpenTheMenuAtTheSelectedRow() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QTreeView* view = showList(1);
    QTest::keyClick(view, Qt::Key_Down);  // the first row
    QTest::keyClick(view, Qt::Key_Down);  // the second
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("resultMenu"));
    QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(menu->isVisible());
    // The menu must open with its top-left corner at the centre of the selected second row, mapped
    // to screen coordinates.
    const QRect row = view->visualRect(view->model()->index(1, 0));
    QCOMPARE(menu->pos(), view->viewport()->mapToGlobal(row.center()));
    // The menu's commands act on that row, chosen by keyboard too.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    // The clipboard ends up holding "second of one", the second row's title. That shows the
    // command acted on the row chosen with the keyboard.
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("second of one"));
}

void KeyboardPathsTest::enterOnARowDownloadsAsADoubleClickDoes() {
    QTreeView* view = showList(1);
    // Records every magnet link handed to the system instead of opening it.
    OpenRecorder recorder({QStringLiteral("magnet")});
    // The focus puts the list on its first row, shown but not yet selected: Enter takes it.
    QVERIFY(view->selectionModel()->selectedRows().isEmpty());
    // Return opens magnetA; Down, then keypad Enter, opens magnetB. Both keys count as a double
    // click.
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(recorder.opened, (QStringList{QString::fromLatin1(magnetA), QString::fromLatin1(magnetB)}));

    // With no current row and nothing selected, Enter must open nothing, so the count stays at 2.
    view->setCurrentIndex({});
    view->clearSelection();
    QTest::keyClick(view, Qt::Key_Return);  // no row: nothing
    QCOMPARE(recorder.opened.size(), 2);
}

void KeyboardPathsTest::listsAndTheStatusBarHaveNames() {
    QCOMPARE(accessibleName(window_->findChild<QStatusBar*>(QStringLiteral("statusBar"))), QStringLiteral("状态栏"));
    QCOMPARE(accessibleName(window_->resultList(1)), QStringLiteral("搜索结果: one"));
    // The check window is built on the main window's engine table. Its list has its own accessible
    // name.
    EngineCheckWindow check(window_->engineTable(), nullptr);
    QCOMPARE(accessibleName(check.findChild<QTreeWidget*>(QStringLiteral("engineList"))), QStringLiteral("引擎检测结果"));
    // The settings window's lists are named in its own test, beside its keys.
}

void KeyboardPathsTest::theSmallestWindowKeepsTheKeywordRowWhole() {
    // Asking for 1 × 1 leaves the window at its minimum size.
    window_->resize(1, 1);
    QTRY_COMPARE(window_->size(), window_->minimumSize());
    QVERIFY(window_->minimumSize().width() < 791 && window_->minimumSize().height() < 538);
    const QWidget* client = window_->centralWidget();
    const QRect inside = client->rect();
    // Each part of the keyword row must lie wholly inside the central widget, even at the smallest
    // size.
    for (const char* name : {"keywordBox", "searchButton", "stopButton"}) {
        const auto* part = client->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(inside.contains(part->geometry()), name);
    }
    const auto* statusBar = window_->findChild<QStatusBar*>(QStringLiteral("statusBar"));
    // The status bar stays below the result list, and the list keeps some height.
    QVERIFY(statusBar->geometry().top() > window_->resultList(0)->geometry().top());
    QVERIFY(window_->resultList(0)->height() > 0);
}

void KeyboardPathsTest::aTitleOverTwoLinesShowsBothAndCopiesItsLineBreak() {
    // The list shows the title's CRLF as a space, and the tooltip keeps the original line break.
    window_->findChild<ListAdapter*>()->appendRow(1, 2, {"line one\r\nline two", "", "", "", magnetA}, 1);
    QTRY_COMPARE(window_->resultModel(1)->rowCount(), 3);
    const QModelIndex title = window_->resultModel(1)->index(2, 0);
    QCOMPARE(title.data(Qt::DisplayRole).toString(), QStringLiteral("line one line two"));
    QCOMPARE(title.data(Qt::ToolTipRole).toString(), QStringLiteral("line one\r\nline two"));
    QTreeView* view = showList(1);
    view->setCurrentIndex(view->model()->index(2, 0));  // the list shows the rows through its sorting view
    // The copy uses the stored title, not the shown text, so the CRLF survives.
    window_->runResultCommand(ResultCommand::copyTitle);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("line one\r\nline two"));
}

void KeyboardPathsTest::qtsOwnButtonsReadInTheUsersLanguage() {
    // The default locale is changed only while the translations are installed, then set back, so
    // the other tests keep their locale.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const bool installed = installQtTranslations(*QCoreApplication::instance());
    QLocale::setDefault(before);
    QVERIFY2(installed, "Qt's translations for zh_CN (Debian: qt6-translations-l10n)");
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("提示"), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
}

QTEST_MAIN(KeyboardPathsTest)
#include "keyboard_paths_test.moc"
