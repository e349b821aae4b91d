// The engine settings window on a real engine folder, its boxes answered by the test.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "../support/file_size_limit.h"
#include "engine_settings_window.h"
#include "scripted_prompts.h"

namespace {

using Kind = ScriptedPrompts::Kind;

// Builds `count` CRLF line ends, which the tests use to spell out the blank rows a saved engine
// file holds.
QByteArray crlfs(int count) { return QByteArray("\r\n").repeated(count); }

// Writes one value per line, each ending in CRLF; for example numberedFile(2) gives
// "v0\r\nv1\r\n", so row i of the value list should show vi.
QByteArray numberedFile(int lines) {
    QByteArray bytes;
    for (int i = 0; i < lines; ++i) bytes += "v" + QByteArray::number(i) + "\r\n";
    return bytes;
}

}  // namespace

// init gives each test a fresh temporary folder with a conf subfolder and fresh scripted prompts;
// open builds the window on that folder; cleanup destroys the window before checking that every
// queued answer was used.
class EngineSettingsWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ScriptedPrompts> prompts;
    // Reset first in cleanup, while the prompts it was given still exist.
    std::unique_ptr<EngineSettingsWindow> window;

    // Every file the tests touch lives under conf, the folder the window is opened on.
    QString path(const QString& name) const { return dir->filePath(QStringLiteral("conf/") + name); }
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readFile(const QString& name) const {
        QFile file(path(name));
        // A missing file reads as the marker "<missing>", so a comparison fails visibly instead of
        // matching empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Lists hidden entries and folders too, so any extra file or folder left in conf shows up in
    // comparisons; sorting by name keeps the lists stable.
    QStringList folder() const {
        return QDir(dir->filePath(QStringLiteral("conf"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                                                      QDir::Name);
    }

    void open() {
        // Opens on the conf folder with no parent, and the scripted prompts answer every box the
        // window shows.
        window = std::make_unique<EngineSettingsWindow>((dir->path() + QStringLiteral("/conf")).toStdString(), nullptr,
                                                        *prompts);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    QListWidget* files() const { return window->findChild<QListWidget*>(QStringLiteral("fileList")); }
    QTreeWidget* settings() const { return window->findChild<QTreeWidget*>(QStringLiteral("settingsList")); }
    QStringList shownFiles() const {
        QStringList names;
        for (int i = 0; i < files()->count(); ++i) names << files()->item(i)->text();
        return names;
    }
    // Column 1 holds the value; column 0 holds the setting's label.
    QString value(int row) const { return settings()->topLevelItem(row)->text(1); }

    // A view takes a double click only after a press on the same item, as a user's double
    // click starts with one.
    void clickFile(const QString& name, bool twice = false) {
        const auto found = files()->findItems(name, Qt::MatchExactly);
        // Exactly one match is required so the click lands on the intended file.
        QVERIFY2(found.size() == 1, qPrintable(name));
        const QPoint at = files()->visualItemRect(found.first()).center();
        QTest::mouseClick(files()->viewport(), Qt::LeftButton, {}, at);
        if (twice) QTest::mouseDClick(files()->viewport(), Qt::LeftButton, {}, at);
    }
    // Double-clicks row `row` of the value list, answering the input box with `answer`.
    void editRow(int row, std::optional<QString> answer) {
        QTreeWidgetItem* item = settings()->topLevelItem(row);
        settings()->scrollToItem(item);
        const QPoint at = settings()->visualItemRect(item).center();
        // The answer is queued before the clicks, because the window asks for it during the double
        // click.
        prompts->answerText(std::move(answer));
        QTest::mouseClick(settings()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(settings()->viewport(), Qt::LeftButton, {}, at);
    }
    // Triggers the command by its action's object name, without going through a menu.
    void trigger(const char* action) { window->findChild<QAction*>(QString::fromLatin1(action))->trigger(); }
    // Checks a refused edit or command: the first call was the input box and the second must be an
    // inform box with the usual title and the given text.
    void expectOneMessage(const QString& text) {
        const auto calls = prompts->takeCalls();
        QCOMPARE(int(calls.size()), 2);  // the input box, then the message
        QCOMPARE(int(calls[1].kind), int(Kind::inform));
        QCOMPARE(calls[1].title, QStringLiteral("提示"));
        QCOMPARE(calls[1].text, text);
    }

private slots:
    void init() {
        // A new folder per test keeps files written by one test out of the next.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("conf")));
        prompts = std::make_unique<ScriptedPrompts>();
    }
    void cleanup() {
        window.reset();
        // Fails the test if a queued answer was never asked for, which catches a command that
        // showed no box.
        QVERIFY(prompts->allAnswered());
    }

    void listsEveryFileAndShowsTheFirst22Values() {
        writeFile(QStringLiteral("b.EG"), numberedFile(25));
        writeFile(QStringLiteral("a.eg"), "x");
        writeFile(QStringLiteral("c.txt"), "y");
        // The subfolder shows that the file list leaves folders out, while it shows every file
        // whatever its extension.
        QVERIFY(QDir(dir->filePath(QStringLiteral("conf"))).mkdir(QStringLiteral("sub")));
        open();
        QCOMPARE(window->windowTitle(), QStringLiteral("引擎设置"));
        QCOMPARE(window->size(), QSize(620, 505));
        QCOMPARE(shownFiles(), (QStringList{"a.eg", "b.EG", "c.txt"}));
        QCOMPARE(settings()->topLevelItemCount(), 0);
        QCOMPARE(settings()->headerItem()->text(0), QStringLiteral("项目名"));
        QCOMPARE(settings()->headerItem()->text(1), QStringLiteral("内容"));

        clickFile(QStringLiteral("b.EG"));
        // b.EG has 25 lines but only 22 rows appear, one per setting; the extra lines are not
        // listed.
        QCOMPARE(settings()->topLevelItemCount(), 22);
        QCOMPARE(settings()->topLevelItem(0)->text(0), QStringLiteral("引擎名字"));
        QCOMPARE(settings()->topLevelItem(1)->text(0), QStringLiteral("搜索引擎URL"));
        QCOMPARE(settings()->topLevelItem(21)->text(0), QStringLiteral("详情页是否转码"));
        QCOMPARE(value(0), QStringLiteral("v0"));
        QCOMPARE(value(21), QStringLiteral("v21"));

        clickFile(QStringLiteral("a.eg"));
        QCOMPARE(settings()->topLevelItemCount(), 22);
        QCOMPARE(value(0), QStringLiteral("x"));
        // a.eg has a single line, so rows from 1 on are present but empty.
        QCOMPARE(value(1), QString());
    }

    void rightClickOffersTheTwoCommands() {
        open();
        QStringList offered;
        // Scheduled before the emit so it runs once the menu is up; it records the actions' texts
        // and closes the menu so the emit can return.
        QTimer::singleShot(0, this, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions()) offered << action->text();
                menu->close();
            }
        });
        // Emitting the list's signal asks for the menu as a right click at that point would.
        emit files()->customContextMenuRequested(QPoint(10, 10));
        QTRY_COMPARE(offered, (QStringList{"添加新引擎", "删除引擎"}));
    }

    void addWritesTheNameAloneAndRefusesTakenOrUnsafeNames() {
        writeFile(QStringLiteral("abc.EG"), "abc");
        open();
        clickFile(QStringLiteral("abc.EG"));

        prompts->answerText(QStringLiteral("abc.EG"));  // the offered text, confirmed
        trigger("addEngineAction");
        auto calls = prompts->takeCalls();
        QCOMPARE(int(calls.size()), 1);
        QCOMPARE(calls[0].title, QStringLiteral("添加引擎"));
        QCOMPARE(calls[0].text, QStringLiteral("请输入引擎名字"));
        QCOMPARE(calls[0].initial, QStringLiteral("abc.EG"));
        // The new file is named after the answer plus .EG, even when the answer already ends in
        // .EG, and holds only that answer as its content.
        QCOMPARE(readFile(QStringLiteral("abc.EG.EG")), QByteArray("abc.EG"));
        QCOMPARE(shownFiles(), (QStringList{"abc.EG", "abc.EG.EG"}));
        // Adding leaves the current file where it was.
        QCOMPARE(files()->currentItem()->text(), QStringLiteral("abc.EG"));

        prompts->answerText(QStringLiteral("中文"));
        trigger("addEngineAction");
        prompts->takeCalls();
        QCOMPARE(readFile(QStringLiteral("中文.EG")), QByteArray("\xD6\xD0\xCE\xC4"));  // the program's text bytes

        // ABC collides with abc.EG: names are compared without regard to letter case, and the
        // existing file keeps its content.
        prompts->answerText(QStringLiteral("ABC"));
        trigger("addEngineAction");
        expectOneMessage(QStringLiteral("你要添加的引擎已存在。"));
        QCOMPARE(readFile(QStringLiteral("abc.EG")), QByteArray("abc"));

        // Names with path separators, or dot-dot, are refused with a message listing the forbidden
        // characters.
        for (const QString& name : {QStringLiteral("../../x"), QStringLiteral("a/b"), QStringLiteral("..")}) {
            prompts->answerText(name);
            trigger("addEngineAction");
            const auto refused = prompts->takeCalls();
            QCOMPARE(int(refused.size()), 2);
            QVERIFY2(refused[1].text.contains(QStringLiteral("? / \\ < > * | : \"")), qPrintable(refused[1].text));
        }
        // Nothing was written in the temporary folder or above it.
        QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("x.EG"))));
        QVERIFY(!QFile::exists(QDir(dir->path()).filePath(QStringLiteral("../x.EG"))));

        // A cancelled box and an empty answer both do nothing and show no message.
        prompts->answerText(std::nullopt);
        trigger("addEngineAction");
        prompts->answerText(QString());
        trigger("addEngineAction");
        QCOMPARE(int(prompts->takeCalls().size()), 2);  // the two input boxes, no message
        QCOMPARE(folder(), (QStringList{"abc.EG", "abc.EG.EG", "中文.EG"}));
    }

    void editRefusesAnEmptyNameOrAddressAndSavesTheFileShape() {
        writeFile(QStringLiteral("new.EG"), "new");  // as the add command leaves it
        open();
        clickFile(QStringLiteral("new.EG"));
        QCOMPARE(value(0), QStringLiteral("new"));

        // Row 0 is the name, but the file has no address on row 1 yet, so the save is refused: the
        // view keeps the typed name while the file is unchanged.
        editRow(0, QStringLiteral("My"));
        const auto calls = prompts->takeCalls();
        QCOMPARE(int(calls.size()), 2);
        QCOMPARE(calls[0].title, QStringLiteral("引擎配置修改"));
        QCOMPARE(calls[0].text, QStringLiteral("请输入要修改的内容"));
        QCOMPARE(calls[0].initial, QStringLiteral("new"));
        QCOMPARE(calls[1].text, QStringLiteral("引擎URL不能为空,"));
        QCOMPARE(value(0), QStringLiteral("My"));
        QCOMPARE(readFile(QStringLiteral("new.EG")), QByteArray("new"));

        // Once row 1 has an address the save goes through with no message.
        editRow(1, QStringLiteral("http://x"));
        QCOMPARE(int(prompts->takeCalls().size()), 1);
        // 22 line ends, the last after the empty row 21, so that the file loads as an engine.
        QCOMPARE(readFile(QStringLiteral("new.EG")), "My\r\nhttp://x" + crlfs(21));

        // Clearing either the name or the address is refused, and the shown value stays as it was.
        editRow(1, QString());
        expectOneMessage(QStringLiteral("引擎名称和引擎URL不能为空,"));
        editRow(0, QString());
        expectOneMessage(QStringLiteral("引擎名称和引擎URL不能为空,"));
        QCOMPARE(value(1), QStringLiteral("http://x"));

        editRow(21, QStringLiteral("是"));
        editRow(5, QStringLiteral("中"));
        editRow(5, QString());  // rows 2 .. 21 may be cleared
        // A cancelled box changes nothing; these four edits showed four input boxes and no
        // message.
        editRow(3, std::nullopt);
        QCOMPARE(int(prompts->takeCalls().size()), 4);
        QCOMPARE(readFile(QStringLiteral("new.EG")), "My\r\nhttp://x" + crlfs(20) + "\xCA\xC7\r\n");

        // With no row selected an entry changes nothing but still writes the list back.
        writeFile(QStringLiteral("new.EG"), "changed elsewhere");
        settings()->clearSelection();
        prompts->answerText(QStringLiteral("ignored"));
        window->editSelectedValue();
        // No row is selected, so the box opens with no initial text.
        QCOMPARE(prompts->takeCalls()[0].initial, QString());
        // The window's list is written back over the outside change.
        QCOMPARE(readFile(QStringLiteral("new.EG")), "My\r\nhttp://x" + crlfs(20) + "\xCA\xC7\r\n");
    }

    void saveKeepsBytesOfUntouchedValues() {
        // Row 2 holds raw bytes that must come back byte for byte after a save; the last line has
        // no line end and lands on row 21.
        writeFile(QStringLiteral("e.EG"), "name\r\nhttp://x\r\n\xFF\xFF broken\r\n" + crlfs(18) + "last");
        open();
        clickFile(QStringLiteral("e.EG"));
        editRow(2, value(2));  // confirmed unchanged
        editRow(4, QStringLiteral("p"));
        // Rows 2 and 3 keep their bytes; only row 4 changes, and the last line gains a CRLF: 18
        // blank lines became row 3, row 4 and 16 more.
        QCOMPARE(readFile(QStringLiteral("e.EG")), "name\r\nhttp://x\r\n\xFF\xFF broken\r\n\r\np\r\n" + crlfs(16) + "last\r\n");
    }

    void deleteAsksFirstAndKeepsTheValuesShown() {
        writeFile(QStringLiteral("abc.EG"), numberedFile(22));
        writeFile(QStringLiteral("other.EG"), "o");
        open();
        clickFile(QStringLiteral("abc.EG"));

        // Declining the question must leave the file in place.
        prompts->answerConfirm(false);
        trigger("deleteEngineAction");
        auto calls = prompts->takeCalls();
        QCOMPARE(int(calls.size()), 1);
        QCOMPARE(int(calls[0].kind), int(Kind::confirm));
        QCOMPARE(calls[0].title, QStringLiteral("提示"));
        QCOMPARE(calls[0].text, QStringLiteral("是否删除abc.EG引擎?"));
        QVERIFY(QFile::exists(path(QStringLiteral("abc.EG"))));

        prompts->answerConfirm(true);
        trigger("deleteEngineAction");
        prompts->takeCalls();
        QCOMPARE(folder(), QStringList{"other.EG"});
        QCOMPARE(shownFiles(), QStringList{"other.EG"});
        // After deletion the value list still shows the deleted file's values.
        QCOMPARE(settings()->topLevelItemCount(), 22);
        QCOMPARE(value(0), QStringLiteral("v0"));

        // The deleted file is not current any more: an edit does not bring it back.
        editRow(3, QStringLiteral("x"));
        QCOMPARE(folder(), QStringList{"other.EG"});
    }

    void renameKeepsTheOfferedExtensionAndRefusesForbiddenNames() {
        writeFile(QStringLiteral("abc.EG"), numberedFile(22));
        writeFile(QStringLiteral("other.EG"), "o");
        open();
        clickFile(QStringLiteral("abc.EG"));

        prompts->answerText(QStringLiteral("abc.EG"));  // the offered text, confirmed
        // A double click on a file asks for a new name, offering the current one.
        clickFile(QStringLiteral("abc.EG"), true);
        const auto calls = prompts->takeCalls();
        QCOMPARE(int(calls.size()), 1);
        QCOMPARE(calls[0].title, QStringLiteral("引擎配置修改"));
        QCOMPARE(calls[0].text, QStringLiteral("请输入要修改的内容"));
        QCOMPARE(calls[0].initial, QStringLiteral("abc.EG"));
        // As with adding, .EG is appended to the answer, so confirming abc.EG renames the file to
        // abc.EG.EG with its content unchanged.
        QCOMPARE(folder(), (QStringList{"abc.EG.EG", "other.EG"}));
        QCOMPARE(readFile(QStringLiteral("abc.EG.EG")), numberedFile(22));
        QCOMPARE(files()->currentItem()->text(), QStringLiteral("abc.EG.EG"));

        // Each forbidden character, and a relative path, is refused with the message listing them.
        for (const QString& name : {QStringLiteral("a?b"), QStringLiteral("a*b"), QStringLiteral("a<b"),
                                   QStringLiteral("a>b"), QStringLiteral("a|b"), QStringLiteral("a\"b"),
                                   QStringLiteral("../x")}) {
            prompts->answerText(name);
            clickFile(QStringLiteral("abc.EG.EG"), true);
            const auto refused = prompts->takeCalls();
            QCOMPARE(int(refused.size()), 2);
            QVERIFY2(refused[1].text.contains(QStringLiteral("? / \\ < > * | : \"")), qPrintable(refused[1].text));
        }
        // other.EG exists, so the name is refused in either letter case.
        for (const QString& name : {QStringLiteral("other"), QStringLiteral("OTHER")}) {
            prompts->answerText(name);
            clickFile(QStringLiteral("abc.EG.EG"), true);
            expectOneMessage(QStringLiteral("你要改成的引擎名字已存在。"));
        }
        QCOMPARE(folder(), (QStringList{"abc.EG.EG", "other.EG"}));
        QCOMPARE(readFile(QStringLiteral("other.EG")), QByteArray("o"));

        // The renamed file is the current one: an edit goes into it.
        editRow(21, QStringLiteral("z"));
        // Only row 21 of the renamed file changes; the other rows keep numberedFile's values.
        QCOMPARE(readFile(QStringLiteral("abc.EG.EG")), numberedFile(21) + "z\r\n");
    }

    void saveThatCannotBeWrittenLeavesTheOldFile() {
        const QByteArray old = numberedFile(22);
        writeFile(QStringLiteral("e.EG"), old);
        open();
        clickFile(QStringLiteral("e.EG"));
        {
            FileSizeLimit limit(64);
            // Within this scope the 4096-character value cannot be saved, so the save fails.
            editRow(10, QString(4096, QLatin1Char('y')));
        }
        expectOneMessage(QStringLiteral("引擎文件保存失败，文件内容没有改变。"));
        QCOMPARE(readFile(QStringLiteral("e.EG")), old);
        QCOMPARE(folder(), QStringList{"e.EG"});
        QCOMPARE(value(10), QStringLiteral("v10"));  // what the file holds, not the value refused
        // The refused row stays current.
        QCOMPARE(settings()->currentItem(), settings()->topLevelItem(10));
    }

    void renameToOtherLetterCaseChangesTheSameFile() {
        writeFile(QStringLiteral("abc.EG"), numberedFile(22));
        writeFile(QStringLiteral("other.EG"), "o");
        open();
        clickFile(QStringLiteral("other.EG"));
        // Renaming other to ABC collides with abc.EG regardless of case.
        prompts->answerText(QStringLiteral("ABC"));
        clickFile(QStringLiteral("other.EG"), true);
        expectOneMessage(QStringLiteral("你要改成的引擎名字已存在。"));
        QCOMPARE(folder(), (QStringList{"abc.EG", "other.EG"}));

        clickFile(QStringLiteral("abc.EG"));
        prompts->answerText(QStringLiteral("ABC"));
        // Renaming abc to ABC names the same file, so it is allowed with no message and the name
        // on disk takes the new case.
        clickFile(QStringLiteral("abc.EG"), true);
        QCOMPARE(int(prompts->takeCalls().size()), 1);
        QCOMPARE(folder(), (QStringList{"ABC.EG", "other.EG"}));
        QCOMPARE(readFile(QStringLiteral("ABC.EG")), numberedFile(22));
        QCOMPARE(files()->currentItem()->text(), QStringLiteral("ABC.EG"));
    }

    // A command that could not be done says so, and the lists show what the folder holds.
    void failedAddRenameAndDeleteAreSaid() {
        writeFile(QStringLiteral("abc.EG"), numberedFile(22));
        open();
        clickFile(QStringLiteral("abc.EG"));
        // A 300-character name is over the 255-byte limit the message quotes, for adding and for
        // renaming.
        const QString tooLong = QStringLiteral("引擎名字太长，文件名最多255个字节。");

        prompts->answerText(QString(300, QLatin1Char('n')));
        trigger("addEngineAction");
        expectOneMessage(tooLong);
        prompts->answerText(QString(300, QLatin1Char('n')));
        clickFile(QStringLiteral("abc.EG"), true);
        expectOneMessage(tooLong);
        QCOMPARE(folder(), QStringList{"abc.EG"});

        {
            // With a zero limit the new file cannot be created, and none is left behind.
            FileSizeLimit limit(0);
            prompts->answerText(QStringLiteral("full"));
            trigger("addEngineAction");
        }
        expectOneMessage(QStringLiteral("引擎添加失败，没有创建文件。"));
        QCOMPARE(folder(), QStringList{"abc.EG"});

        // Files changed behind the window's back: one removed, one replaced by a folder with content.
        writeFile(QStringLiteral("b.EG"), "b");
        prompts->answerText(QStringLiteral("full"));  // refreshes the list
        trigger("addEngineAction");
        prompts->takeCalls();
        clickFile(QStringLiteral("b.EG"));
        // The file is removed behind the window's back, so renaming it fails and the list is
        // reloaded from the folder.
        QVERIFY(QFile::remove(path(QStringLiteral("b.EG"))));
        prompts->answerText(QStringLiteral("xyz"));
        clickFile(QStringLiteral("b.EG"), true);
        expectOneMessage(QStringLiteral("引擎改名失败，文件名没有改变。"));
        QCOMPARE(shownFiles(), (QStringList{"abc.EG", "full.EG"}));

        clickFile(QStringLiteral("abc.EG"));
        QVERIFY(QFile::remove(path(QStringLiteral("abc.EG"))));
        // A folder with content now has the file's name, so deleting fails; afterwards the list
        // drops abc.EG because folders are not listed.
        QVERIFY(QDir().mkpath(path(QStringLiteral("abc.EG/inside"))));
        prompts->answerConfirm(true);
        trigger("deleteEngineAction");
        const auto calls = prompts->takeCalls();
        QCOMPARE(int(calls.size()), 2);  // the question, then the message
        QCOMPARE(calls[1].title, QStringLiteral("提示"));
        QCOMPARE(calls[1].text, QStringLiteral("引擎删除失败。"));
        QCOMPARE(shownFiles(), QStringList{"full.EG"});
    }

    // F2 and Enter do what a double click does, on the file list and on the value list; Shift+F10
    // opens the file list's menu. The lists have names for screen readers.
    void keysEditRenameAndOpenTheMenu() {
        writeFile(QStringLiteral("abc.EG"), numberedFile(22));
        open();
        QCOMPARE(files()->accessibleName(), QStringLiteral("引擎选择"));
        QCOMPARE(settings()->accessibleName(), QStringLiteral("引擎设置"));

        files()->setFocus();
        // Down from no current item makes the first file current and loads its values.
        QTest::keyClick(files(), Qt::Key_Down);
        QCOMPARE(value(0), QStringLiteral("v0"));  // the file is current and loaded
        // F2 and Return each open the rename box; the cancelled answers leave the name as it was.
        for (const Qt::Key key : {Qt::Key_F2, Qt::Key_Return}) {
            prompts->answerText(std::nullopt);
            QTest::keyClick(files(), key);
            const auto calls = prompts->takeCalls();
            QCOMPARE(int(calls.size()), 1);
            QCOMPARE(calls[0].initial, QStringLiteral("abc.EG"));  // the rename box
        }
        bool menuShown = false;
        QTimer::singleShot(0, this, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menuShown = menu->objectName() == QStringLiteral("engineMenu");
                menu->close();
            }
        });
        QTest::keyClick(files(), Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(menuShown);

        settings()->setFocus();
        // The first Down makes row 0 current, so three presses reach row 2.
        QTest::keyClick(settings(), Qt::Key_Down);  // row 0
        QTest::keyClick(settings(), Qt::Key_Down);
        QTest::keyClick(settings(), Qt::Key_Down);  // row 2
        prompts->answerText(QStringLiteral("by F2"));
        QTest::keyClick(settings(), Qt::Key_F2);
        QTest::keyClick(settings(), Qt::Key_Down);  // row 3
        prompts->answerText(QStringLiteral("by Enter"));
        QTest::keyClick(settings(), Qt::Key_Return);
        const auto calls = prompts->takeCalls();
        QCOMPARE(int(calls.size()), 2);
        QCOMPARE(calls[0].initial, QStringLiteral("v2"));
        QCOMPARE(calls[1].initial, QStringLiteral("v3"));
        QCOMPARE(value(2), QStringLiteral("by F2"));
        // Splitting on LF leaves the CR at the end of each line, so rows 2 and 3 read with a
        // trailing CR.
        QCOMPARE(readFile(QStringLiteral("abc.EG")).split('\n').mid(2, 2),
                 (QList<QByteArray>{"by F2\r", "by Enter\r"}));
    }
};

QTEST_MAIN(EngineSettingsWindowTest)
#include "engine_settings_window_test.moc"
