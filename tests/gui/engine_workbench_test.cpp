// The engine workbench against the generated magnet site: a working engine, engines with one
// wrong line each, a UTF-8 site with its switch off, a site that never answers, and a saved
// page read without any request. Every try takes the values the settings window shows.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

#include "engine_settings_window.h"
#include "engine_workbench.h"
#include "engines/engine_file.h"
#include "magnet_site.h"
#include "prompts.h"
#include "search/search_engine.h"
#include "web/web_request.h"
#include "test_site.h"
#include "text/codepage.h"

using ondrel::testsite::MagnetFlavor;
using ondrel::testsite::MagnetSite;

namespace {

// The demo engine file of a flavour with some of its lines (from 0) replaced, as UTF-8.
QByteArray engineWith(MagnetFlavor flavor, const std::string& baseUrl, const std::map<int, std::string>& lines) {
    // Each replaced line is written here in UTF-8 and converted with utf8ToGbk before it takes
    // that line's place. The other lines stay exactly as engineFile produced them.
    std::vector<std::string> all = ondrel::splitEngineLines(MagnetSite::engineFile(flavor, baseUrl));
    for (const auto& [line, utf8] : lines) all[size_t(line)] = ondrel::utf8ToGbk(utf8);
    QByteArray file;
    // Every line gets "\r\n" after it, the last one included, so a three-line engine comes back as
    // three CRLF-terminated lines.
    for (const std::string& line : all) file += QByteArray::fromStdString(line) + "\r\n";
    return file;
}

// Gathers the items depth first: a parent comes before its children, and children come in their
// own order. The lambda is held in a std::function because it calls itself through the reference
// it captures.
QList<QTreeWidgetItem*> allItems(QTreeWidget* tree) {
    QList<QTreeWidgetItem*> items;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        items << item;
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i));
    return items;
}

// The settings window's boxes: every input box is answered with `typed`, and no other box may show.
class TypingPrompts : public Prompts {
public:
    // Handed back by every askText, so a test sets it before it makes the window ask for a value.
    QString typed;
    // Counts every inform and confirm box. cleanup requires it to be zero, so any such box fails
    // the test that caused it.
    int unexpected = 0;
    void inform(QWidget*, const QString&, const QString&) override { ++unexpected; }
    // The window never gets a yes: any question it asks is counted and declined.
    bool confirm(QWidget*, const QString&, const QString&) override {
        ++unexpected;
        return false;
    }
    // Always returns a value, so the window never sees the box as cancelled.
    std::optional<QString> askText(QWidget*, const QString&, const QString&, const QString&) override { return typed; }
};

// A step counts as trouble only when column 1 is painted exactly (190, 0, 0). Any other colour,
// the default included, reads as fine.
bool trouble(const QTreeWidgetItem* item) { return item->foreground(1).color() == QColor(190, 0, 0); }

}  // namespace

// initTestCase starts one site for all the tests. Each test builds its own settings window through
// openOn (or directly), and cleanup destroys it.
class EngineWorkbenchTest : public QObject {
    Q_OBJECT

private:
    // Declared before site_, so it is built first and destroyed last. The server's handlers can
    // reach it for the whole life of site_.
    MagnetSite magnets_;  // the site's handlers use it
    ondrel::testsite::TestSite site_;
    QTemporaryDir folder_;
    TypingPrompts prompts_;
    // Owns the settings window. bench_ is a child of that window, so bench_ is valid only until
    // window_ is reset; openOn sets it again.
    std::unique_ptr<EngineSettingsWindow> window_;
    EngineWorkbench* bench_ = nullptr;

    std::string base() const { return site_.baseUrl(); }
    QString confFile(const QString& name) const { return folder_.filePath(QStringLiteral("conf/") + name); }
    // On a failed open, QVERIFY records the failure and returns from this helper only; the caller
    // carries on.
    void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Gives empty bytes when the file cannot be opened, so a missing file compares unequal to any
    // content that was written.
    QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Opens the settings window on the one engine file `bytes`, chooses it and opens the workbench.
    void openOn(const QByteArray& bytes) {
        // The conf folder is emptied first, so the window lists only this test's e.EG. That is why
        // row 0 chosen below is always this file.
        QDir(confFile({})).removeRecursively();
        QDir(folder_.path()).mkpath(QStringLiteral("conf"));
        writeFile(confFile(QStringLiteral("e.EG")), bytes);
        window_ = std::make_unique<EngineSettingsWindow>(confFile({}).toStdString(), nullptr, prompts_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->findChild<QListWidget*>(QStringLiteral("fileList"))->setCurrentRow(0);
        window_->findChild<QPushButton*>(QStringLiteral("workbenchButton"))->click();
        // The workbench is looked up as a child of the settings window, so it closes together with
        // that window.
        bench_ = window_->findChild<EngineWorkbench*>();
        QVERIFY(bench_ && bench_->isVisible());
    }
    // These lookups go by object name on each call, so they see the workbench's current widgets.
    QString status() const { return bench_->findChild<QLabel*>(QStringLiteral("trialStatus"))->text(); }
    QTreeWidget* steps() const { return bench_->findChild<QTreeWidget*>(QStringLiteral("trialSteps")); }
    QPlainTextEdit* page() const { return bench_->findChild<QPlainTextEdit*>(QStringLiteral("trialPage")); }
    QPushButton* button(const char* name) const { return bench_->findChild<QPushButton*>(QString::fromLatin1(name)); }

    void tryKeyword(const QString& keyword) {
        auto* box = bench_->findChild<QLineEdit*>(QStringLiteral("trialKeyword"));
        box->setText(keyword);
        button("trialButton")->click();
    }
    // A try counts as finished once the stop button is disabled again. A try may take up to 20
    // seconds.
    void tryToTheEnd(const QString& keyword) {
        tryKeyword(keyword);
        QTRY_VERIFY_WITH_TIMEOUT(!button("stopTrialButton")->isEnabled(), 20000);
    }
    // The step titled `title`, under the step titled `under` when given.
    QTreeWidgetItem* step(const QString& title, const QString& under = {}) const {
        for (QTreeWidgetItem* item : allItems(steps())) {
            if (item->text(0) != title) continue;
            if (under.isEmpty() || (item->parent() && item->parent()->text(0) == under)) return item;
        }
        return nullptr;
    }
    QString outcome(const QString& title, const QString& under = {}) const {
        QTreeWidgetItem* item = step(title, under);
        // A missing step becomes the text "<no step TITLE>" rather than a null item, so a failed
        // comparison names the step that is absent.
        return item ? item->text(1) : QStringLiteral("<no step %1>").arg(title);
    }
    // The marked stretches of the page view, as text.
    QStringList marked() const {
        QStringList out;
        // Each extra selection of the page view is one highlight. Its cursor's selected text is
        // that highlight's stretch of the page.
        for (const auto& selection : page()->extraSelections()) out << selection.cursor.selectedText();
        return out;
    }

private slots:
    void initTestCase() {
        // The routes go onto the server before it starts, so the first request already finds them.
        magnets_.addRoutes(site_.server());
        QVERIFY(site_.start());
    }
    void cleanup() {
        // The window is destroyed before the check, so any box it shows while closing is counted
        // too.
        window_.reset();
        QCOMPARE(prompts_.unexpected, 0);
    }

    void aWorkingEngineStepByStepAndTheFileStaysUntouched() {
        openOn(QByteArray::fromStdString(MagnetSite::engineFile(MagnetFlavor::gbk, base())));
        // The try takes the values the window shows, not the file: the file is not even read again.
        writeFile(confFile(QStringLiteral("e.EG")), "changed elsewhere");
        tryToTheEnd(QStringLiteral("ubuntu"));

        QCOMPARE(bench_->windowTitle(), QStringLiteral("试搜引擎 - 演示GBK站"));
        QVERIFY2(outcome(QStringLiteral("关键词")).contains(QStringLiteral("按GBK字节编码为 ubuntu")), qPrintable(outcome(QStringLiteral("关键词"))));
        const QString search = outcome(QStringLiteral("搜索页"));
        QVERIFY2(search.startsWith(QStringLiteral("状态 200 · ")) && search.contains(QStringLiteral("不转换")) &&
                     search.endsWith(QString::fromStdString(base() + "/gbk/search?q=ubuntu")),
                 qPrintable(search));
        QCOMPARE(outcome(QStringLiteral("总页数"), QStringLiteral("搜索页")), QStringLiteral("截到 “1”，读作 1 页"));
        QCOMPARE(outcome(QStringLiteral("详情链接"), QStringLiteral("结果页 1")), QStringLiteral("11 个"));  // ten and a dead one
        QCOMPARE(outcome(QStringLiteral("“/d/1.html”"), QStringLiteral("详情链接")),
                 QString::fromStdString("→ " + base() + "/gbk/d/1.html"));
        QCOMPARE(outcome(QStringLiteral("资源名"), QStringLiteral("详情页 1.1")),
                 QStringLiteral("“<b>Ubuntu 24.04 桌面版 第1部</b>” → “Ubuntu 24.04 桌面版 第1部”"));
        QCOMPARE(outcome(QStringLiteral("日期"), QStringLiteral("详情页 1.1")),
                 QStringLiteral("“<span>2024-02-02</span>” → “2024-02-02”"));
        QCOMPARE(outcome(QStringLiteral("结果"), QStringLiteral("详情页 1.1")), QStringLiteral("得到一行"));
        // The dead link: a 404 page without the fields.
        QVERIFY(trouble(step(QStringLiteral("详情页 1.2"))));
        QCOMPARE(outcome(QStringLiteral("资源名"), QStringLiteral("详情页 1.2")),
                 QStringLiteral("空（前缀 “<h1 class=\"title\">” 不在页面里）"));
        QCOMPARE(outcome(QStringLiteral("结果"), QStringLiteral("详情页 1.2")), QStringLiteral("没有得到行：资源名是空的"));
        // Eleven links were found, but only the first five detail pages get a step; 1.6 is never
        // tried.
        QVERIFY(!step(QStringLiteral("详情页 1.6")));
        QCOMPARE(status(), QStringLiteral("看过前 5 个详情页，试搜到此为止（8 个请求，4 行）"));

        // A selected field shows its page with the pair's matches marked.
        steps()->setCurrentItem(step(QStringLiteral("资源名"), QStringLiteral("详情页 1.1")));
        QCOMPARE(marked(), (QStringList{"<h1 class=\"title\">", "<b>Ubuntu 24.04 桌面版 第1部</b>", "</h1>"}));
        QVERIFY(page()->toPlainText().contains(QStringLiteral("<dt>大小：</dt>")));
        steps()->setCurrentItem(step(QStringLiteral("详情链接"), QStringLiteral("结果页 1")));
        // Each match of the pair is marked as prefix, value and suffix, as shown above for the
        // title. Eleven links × 3 gives 33 marks.
        QCOMPARE(marked().size(), 33);

        // The file still holds the text written over it mid-test, so the try did not write the
        // engine back.
        QCOMPARE(readFile(confFile(QStringLiteral("e.EG"))), QByteArray("changed elsewhere"));
    }

    void aWrongCountSuffixShowsThePrefixWithoutItsSuffix() {
        openOn(engineWith(MagnetFlavor::gbk, base(), {{5, "</i>页"}}));
        tryToTheEnd(QStringLiteral("ubuntu"));
        QTreeWidgetItem* count = step(QStringLiteral("总页数"), QStringLiteral("搜索页"));
        QVERIFY(trouble(count));
        QCOMPARE(count->text(1), QStringLiteral("什么也没截到（前缀之后没有后缀 “</i>页”），按 5 页搜"));
        // The first trouble in a cut is selected at once: the prefix is marked where it matched.
        QCOMPARE(steps()->currentItem(), count);
        QCOMPARE(marked(), QStringList{"共<b>"});
    }

    void aWrongTitlePrefixLeavesEveryPageWithoutARow() {
        openOn(engineWith(MagnetFlavor::gbk, base(), {{10, "<h2 class=#引号title#引号>"}}));
        tryToTheEnd(QStringLiteral("ubuntu"));
        QCOMPARE(outcome(QStringLiteral("资源名"), QStringLiteral("详情页 1.1")),
                 QStringLiteral("空（前缀 “<h2 class=\"title\">” 不在页面里）"));
        QVERIFY(trouble(step(QStringLiteral("资源名"), QStringLiteral("详情页 1.1"))));
        // The magnet link is still cut from the page, but without a title the row is dropped
        // anyway.
        QCOMPARE(outcome(QStringLiteral("磁力链"), QStringLiteral("详情页 1.1")),
                 QString::fromStdString("“magnet:?xt=urn:btih:" + ondrel::testsite::magnetItems(1)[0].hash + "”"));
        QCOMPARE(outcome(QStringLiteral("结果"), QStringLiteral("详情页 1.1")), QStringLiteral("没有得到行：资源名是空的"));
        QVERIFY(status().endsWith(QStringLiteral("（8 个请求，0 行）")));

        // Mended in the settings window, the next try takes the new value at once.
        auto* values = window_->findChild<QTreeWidget*>(QStringLiteral("settingsList"));
        values->setCurrentItem(values->topLevelItem(10));
        prompts_.typed = QStringLiteral("<h1 class=#引号title#引号>");
        // The window asks for the new value through askText, which answers with prompts_.typed.
        window_->editSelectedValue();
        tryToTheEnd(QStringLiteral("ubuntu"));
        QCOMPARE(outcome(QStringLiteral("结果"), QStringLiteral("详情页 1.1")), QStringLiteral("得到一行"));
        QVERIFY(status().endsWith(QStringLiteral("（8 个请求，4 行）")));
    }

    void aUtf8SiteWithTheSwitchOffIsNamed() {
        openOn(engineWith(MagnetFlavor::utf8, base(), {{20, ""}, {21, ""}}));
        tryToTheEnd(QStringLiteral("ubuntu"));
        QTreeWidgetItem* search = step(QStringLiteral("搜索页"));
        QVERIFY(trouble(search));
        QVERIFY2(search->text(1).contains(QStringLiteral("不转换 · 页面是UTF-8编码，“搜索页是否转码”却不是“是”")),
                 qPrintable(search->text(1)));
        QCOMPARE(outcome(QStringLiteral("总页数"), QStringLiteral("搜索页")),
                 QStringLiteral("什么也没截到（前缀 “共<b>” 不在页面里），按 5 页搜"));
        QVERIFY2(outcome(QStringLiteral("详情页 1.1")).contains(QStringLiteral("“详情页是否转码”却不是“是”")),
                 qPrintable(outcome(QStringLiteral("详情页 1.1"))));
    }

    void aSavedPageIsReadWithoutAnyRequest() {
        openOn(QByteArray::fromStdString(MagnetSite::engineFile(MagnetFlavor::utf8, base())));
        // The page is fetched straight from the site, outside the workbench. The request count is
        // read only after this fetch, so only showSavedPage could change it afterwards.
        int status = 0;
        const ondrel::Bytes saved = ondrel::WebRequest(base() + "/utf8/d/2.html", {.statusOut = &status});
        QCOMPARE(status, 200);
        const QString path = folder_.filePath(QStringLiteral("detail.html"));
        writeFile(path, QByteArray::fromStdString(saved));
        const int requests = magnets_.requestCount();

        bench_->showSavedPage(path);
        QCOMPARE(outcome(QStringLiteral("保存的页面 detail.html")),
                 QStringLiteral("%1 字节，不发任何请求").arg(saved.size()));
        QCOMPARE(outcome(QStringLiteral("当作详情页")), QStringLiteral("从UTF-8转换"));
        QCOMPARE(outcome(QStringLiteral("资源名"), QStringLiteral("当作详情页")),
                 QStringLiteral("“<b>Debian 12 网络安装镜像 第2部</b>” → “Debian 12 网络安装镜像 第2部”"));
        QCOMPARE(outcome(QStringLiteral("结果"), QStringLiteral("当作详情页")), QStringLiteral("得到一行"));
        // The same saved page is also read as a search page. A detail page has no item links, so
        // that cut finds nothing.
        QCOMPARE(outcome(QStringLiteral("详情链接"), QStringLiteral("当作搜索页和结果页")),
                 QStringLiteral("一个也没截到（前缀 “<a class=\"item\" href=\"” 不在页面里）"));
        steps()->setCurrentItem(step(QStringLiteral("大小"), QStringLiteral("当作详情页")));
        QCOMPARE(marked(), (QStringList{"<dd class=\"size\">", "3.2 GB", "</dd>"}));
        QCOMPARE(magnets_.requestCount(), requests);

        // A file that cannot be read still gives a titled step, with a message in place of the
        // page.
        bench_->showSavedPage(folder_.filePath(QStringLiteral("missing.html")));
        QCOMPARE(outcome(QStringLiteral("保存的页面 missing.html")), QStringLiteral("读不出这个文件"));
    }

    void aSiteThatNeverAnswersStopsOnStopAndOnClose() {
        openOn(engineWith(MagnetFlavor::gbk, base(), {{1, base() + "/hang"}}));
        tryKeyword(QStringLiteral("ubuntu"));
        QVERIFY(button("stopTrialButton")->isEnabled());
        // The 200 ms give the try time to start its request before the status is checked.
        QTest::qWait(200);
        QVERIFY(status().startsWith(QStringLiteral("正在试搜")));
        button("stopTrialButton")->click();
        // After a stop, the status must read "已停止" within 3 seconds, well before the hung request
        // could end.
        QTRY_VERIFY_WITH_TIMEOUT(status().startsWith(QStringLiteral("已停止")), 3000);

        // Closing the settings window in the middle of a try takes moments, not the request's time.
        tryKeyword(QStringLiteral("ubuntu"));
        QTest::qWait(200);
        const auto started = std::chrono::steady_clock::now();
        // Destroying the window mid-try must return in under 2 seconds.
        window_.reset();
        QVERIFY(std::chrono::steady_clock::now() - started < std::chrono::seconds(2));
    }

    // With ONDREL_WORKBENCH_SHOT=FILE.png: the demo GBK engine of demo/conf tried against the demo
    // site on its own port, the first title selected, the settings window and the workbench saved
    // as one picture for a person to look at.
    void demoScreenshot() {
        const QString shot = qEnvironmentVariable("ONDREL_WORKBENCH_SHOT");
        // Without the variable, the test is reported as skipped, not passed.
        if (shot.isEmpty()) QSKIP("ONDREL_WORKBENCH_SHOT not set");
        MagnetSite demoMagnets;
        // A second site, separate from site_, with its own MagnetSite to serve it.
        ondrel::testsite::TestSite demo({false, 18470});
        demoMagnets.addRoutes(demo.server());
        QVERIFY(demo.start());
        // ONDREL_SOURCE_DIR comes from the build. The window reads the demo conf folder in the
        // source tree, not the temporary one.
        window_ = std::make_unique<EngineSettingsWindow>(std::string(ONDREL_SOURCE_DIR) + "/demo/conf", nullptr, prompts_);
        window_->move(0, 0);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        auto* files = window_->findChild<QListWidget*>(QStringLiteral("fileList"));
        files->setCurrentItem(files->findItems(QStringLiteral("demo-gbk.EG"), Qt::MatchExactly).first());
        window_->findChild<QPushButton*>(QStringLiteral("workbenchButton"))->click();
        bench_ = window_->findChild<EngineWorkbench*>();
        bench_->resize(1000, 620);
        tryToTheEnd(QStringLiteral("ubuntu"));
        steps()->setCurrentItem(step(QStringLiteral("资源名"), QStringLiteral("详情页 1.1")));
        QTest::qWait(100);
        // The workbench is drawn below the window, with a 10-pixel dark grey gap. For example, a
        // 400-pixel window gives a 1000 × 1030 picture.
        QImage picture(1000, 620 + window_->height() + 10, QImage::Format_RGB32);
        picture.fill(Qt::darkGray);
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, window_->grab());
        painter.drawPixmap(0, window_->height() + 10, bench_->grab());
        painter.end();
        QVERIFY(picture.save(shot));
    }
};

// The class is declared in this .cpp, so its moc output is included at the end of the file.
QTEST_MAIN(EngineWorkbenchTest)
#include "engine_workbench_test.moc"
