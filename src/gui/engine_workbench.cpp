/*
 * A dialog that runs one engine, built from the values its ValuesSource returns, with a typed
 * keyword on a worker thread, or applies it to a saved page, and lists the steps in a tree.
 * TrialObserver receives each search event on the worker, turns it into TrialStep records and
 * posts them through the WindowRelay to addSteps on the window's thread. Each run has a number,
 * currentRun_, and anything posted under an older number is dropped. shown_ and items_ grow
 * together, so the index stored in an item finds its step. Selecting an item makes showStep redraw
 * the page with that step's marks highlighted.
 */
#include "engine_workbench.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextBlock>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <mutex>

#include "engines/engine_file.h"
#include "engines/file_bytes.h"
#include "program_text.h"
#include "search/fixed_keyword.h"
#include "ui_thread_queue.h"

using namespace ondrel;

namespace {

// Text colour of both columns of any step flagged as trouble.
const QColor troubleColour(190, 0, 0);

// One background per mark kind; the legend is built from the same colours, so it matches the
// highlights.
QColor markColour(PageMark::Kind kind) {
    switch (kind) {
        case PageMark::prefix: return QColor(0xff, 0xe0, 0x8a);
        case PageMark::value: return QColor(0xb7, 0xf0, 0xb1);
        case PageMark::suffix: return QColor(0xa8, 0xd8, 0xff);
    }
    return {};
}

// A try keeps no rows: the steps say what the rows would be.
class NoLists : public ResultLists {
public:
    void clearList(int, SearchId) override {}
    void appendRow(int, int, const ResultRow&, SearchId) override {}
};

// A stretch of the page text as the view shows it: every line break one "\n".
QString shownText(std::string_view bytes) {
    QString text = fromProgramText(Text(bytes));
    // "\r\n" is replaced first: with "a\r\nb", replacing '\r' first would give "a\n\nb", two
    // breaks instead of one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}  // namespace

// The run's observer: words each step on the run's thread and hands it to the window. Calls come
// one at a time, from whichever thread the run does its page work on.
class TrialObserver : public SearchObserver {
public:
    // relay and stop are shared pointers held by the window and the worker as well; window is only
    // used inside the posted closures, which run on the window's thread.
    TrialObserver(const EngineDefinition& engine, std::shared_ptr<WindowRelay> relay, EngineWorkbench* window,
                  unsigned run, std::shared_ptr<Cancellation> stop)
        : steps_(engine), relay_(std::move(relay)), window_(window), run_(run), stop_(std::move(stop)) {}

    void keywordEncoded(const Text& keyword, const Text& encoded) override {
        // The lock orders these callbacks with outcome(), which the worker calls after the run.
        const std::lock_guard lock(mutex_);
        steps_.keyword(keyword, encoded);
        flush();
    }
    void fetched(RequestKind kind, const Text& url, const FetchResult& result) override {
        const std::lock_guard lock(mutex_);
        // Counted per fetch for the outcome line.
        ++requests_;
        steps_.fetched(kind, url, result);
        flush();
    }
    void pageCount(const Text& pageText, const Text&, int) override {
        const std::lock_guard lock(mutex_);
        steps_.pageCount(pageText);
        flush();
    }
    void links(int, const Text& pageText, const std::vector<Text>&) override {
        const std::lock_guard lock(mutex_);
        steps_.links(pageText);
        flush();
    }
    void detail(int, int, const Text&, const Text& pageText, const ResultRow&, bool accepted) override {
        const std::lock_guard lock(mutex_);
        // A bool adds 1 only for an accepted row.
        rows_ += accepted;
        steps_.detail(pageText);
        flush();
        // Once detailPageLimit (5) detail pages are seen, the run is cancelled. The check on
        // cancelled() keeps a stop already pressed from being reported as the limit.
        if (steps_.detailPages() >= EngineWorkbench::detailPageLimit && !stop_->cancelled()) {
            limitReached_ = true;
            stop_->cancel();
        }
    }

    // After the run: how it ended, in words.
    QString outcome() {
        const std::lock_guard lock(mutex_);
        const QString counts = QStringLiteral("%1 个请求，%2 行").arg(requests_).arg(rows_);
        // Tested first because reaching the limit also cancels stop_, which would otherwise read
        // as a user stop.
        if (limitReached_)
            return QStringLiteral("看过前 %1 个详情页，试搜到此为止（%2）").arg(EngineWorkbench::detailPageLimit).arg(counts);
        if (stop_->cancelled()) return QStringLiteral("已停止（%1）").arg(counts);
        return QStringLiteral("试搜完毕（%1）").arg(counts);
    }

private:
    void flush() {
        // take() moves out the steps gathered since the last flush, so each post carries only new
        // steps, tagged with the run number for addSteps to check.
        relay_->post([window = window_, run = run_, steps = steps_.take()] { window->addSteps(run, steps); });
    }

    std::mutex mutex_;
    TrialSteps steps_;
    const std::shared_ptr<WindowRelay> relay_;
    EngineWorkbench* const window_;
    const unsigned run_;
    const std::shared_ptr<Cancellation> stop_;
    int requests_ = 0;
    int rows_ = 0;
    bool limitReached_ = false;
};

EngineWorkbench::EngineWorkbench(ValuesSource values, QWidget* parent)
    : QDialog(parent), values_(std::move(values)), relay_(std::make_shared<WindowRelay>(new UiThreadQueue(this))) {
    setObjectName(QStringLiteral("engineWorkbench"));
    setWindowTitle(QStringLiteral("试搜引擎"));
    resize(1100, 680);

    keyword_ = new QLineEdit(this);
    keyword_->setObjectName(QStringLiteral("trialKeyword"));
    keyword_->setPlaceholderText(QStringLiteral("输入关键词"));
    trialButton_ = new QPushButton(QStringLiteral("试搜"), this);
    trialButton_->setObjectName(QStringLiteral("trialButton"));
    stopButton_ = new QPushButton(QStringLiteral("停止"), this);
    stopButton_->setObjectName(QStringLiteral("stopTrialButton"));
    stopButton_->setEnabled(false);
    auto* savedButton = new QPushButton(QStringLiteral("打开保存的页面…"), this);
    savedButton->setObjectName(QStringLiteral("savedPageButton"));
    // Without auto-default, Enter in the keyword box only fires returnPressed instead of also
    // pressing a button.
    for (QPushButton* button : {trialButton_, stopButton_, savedButton}) button->setAutoDefault(false);

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("关键词"), this));
    controls->addWidget(keyword_, 1);
    controls->addWidget(trialButton_);
    controls->addWidget(stopButton_);
    controls->addSpacing(24);
    controls->addWidget(savedButton);

    steps_ = new QTreeWidget(this);
    steps_->setObjectName(QStringLiteral("trialSteps"));
    steps_->setHeaderLabels({QStringLiteral("步骤"), QStringLiteral("结果")});
    steps_->setUniformRowHeights(true);
    steps_->setColumnWidth(0, 190);
    steps_->header()->setStretchLastSection(true);

    page_ = new QPlainTextEdit(this);
    page_->setObjectName(QStringLiteral("trialPage"));
    page_->setReadOnly(true);
    auto* legend = new QLabel(
        QStringLiteral("<span style='background:%1'>&nbsp;前缀&nbsp;</span> <span style='background:%2'>&nbsp;截到的内容"
                       "&nbsp;</span> <span style='background:%3'>&nbsp;后缀&nbsp;</span>　选中左边的一步，看它在页面里截在哪里")
            .arg(markColour(PageMark::prefix).name(), markColour(PageMark::value).name(),
                 markColour(PageMark::suffix).name()),
        this);
    auto* pageSide = new QWidget(this);
    auto* pageLayout = new QVBoxLayout(pageSide);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(legend);
    pageLayout->addWidget(page_);

    auto* split = new QSplitter(this);
    split->addWidget(steps_);
    split->addWidget(pageSide);
    split->setSizes({600, 500});

    status_ = new QLabel(QStringLiteral("试搜用的是引擎设置窗口里现在的内容，不会写引擎文件。"), this);
    status_->setObjectName(QStringLiteral("trialStatus"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(split, 1);
    layout->addWidget(status_);

    connect(keyword_, &QLineEdit::returnPressed, this, &EngineWorkbench::startTrial);
    connect(trialButton_, &QPushButton::clicked, this, &EngineWorkbench::startTrial);
    connect(stopButton_, &QPushButton::clicked, this, &EngineWorkbench::stopTrial);
    connect(savedButton, &QPushButton::clicked, this, &EngineWorkbench::chooseSavedPage);
    // A null item clears the page view.
    connect(steps_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { showStep(item); });
}

// The body runs before any member is destroyed, so the relay is detached before workers_ stops and
// waits for a running try.
EngineWorkbench::~EngineWorkbench() { relay_->detach(); }

void EngineWorkbench::hideEvent(QHideEvent* event) {
    // Closing or hiding the workbench stops a running try.
    stopTrial();
    QDialog::hideEvent(event);
}

void EngineWorkbench::beginRun(const QString& status) {
    // The old worker is stopped, and the new run number makes anything it still posts be ignored.
    // The tree, shown_ and items_ are cleared together to keep their indexes aligned.
    workers_.stopAll();
    ++currentRun_;
    steps_->clear();
    shown_.clear();
    items_.clear();
    page_->clear();
    stopButton_->setEnabled(false);
    status_->setText(status);
}

std::optional<EngineDefinition> EngineWorkbench::shownEngine() {
    // Read anew on each try or saved page.
    const std::vector<Text> values = values_();
    if (values.empty()) {
        status_->setText(QStringLiteral("请先在引擎设置窗口里选一个引擎。"));
        return std::nullopt;
    }
    EngineDefinition engine = engineFromLines(values);
    setWindowTitle(QStringLiteral("试搜引擎 - ") + fromProgramText(engine.name));
    return engine;
}

void EngineWorkbench::startTrial() {
    const std::optional<EngineDefinition> shown = shownEngine();
    if (!shown) return;
    beginRun(QStringLiteral("正在试搜，一次一个请求…"));
    stopButton_->setEnabled(true);
    // Everything the worker needs is captured by value, including the keyword converted on this
    // thread and the run number fixed at start, so the worker reads no window member.
    workers_.start([engine = *shown, keyword = toProgramText(keyword_->text()), relay = relay_, window = this,
                    run = currentRun_](const std::shared_ptr<Cancellation>& stop) {
        FixedKeyword fixedKeyword(keyword);
        NoLists lists;
        TrialObserver observer(engine, relay, window, run, stop);
        EngineRun trial;
        trial.engine = &engine;
        trial.lists = &lists;
        trial.keyword = &fixedKeyword;
        // A fixed search id; the rows go to NoLists anyway.
        trial.search = 1;
        trial.cancel = stop;
        trial.jobs = 1;  // one request after another, so the steps come in the order they happen
        trial.observer = &observer;
        searchEngine(trial);
        // outcome() is computed on the worker after searchEngine returns; finishRun ignores it if
        // a newer run has begun.
        relay->post([window, run, outcome = observer.outcome()] { window->finishRun(run, outcome); });
    });
}

void EngineWorkbench::stopTrial() { workers_.stopAll(); }

void EngineWorkbench::chooseSavedPage() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开保存的页面"));
    if (!path.isEmpty()) showSavedPage(path);
}

void EngineWorkbench::showSavedPage(const QString& path) {
    const std::optional<EngineDefinition> engine = shownEngine();
    if (!engine) return;
    beginRun(QStringLiteral("保存的页面：每一对前缀后缀从中截到什么，不发任何请求。"));
    // The bytes are empty when the read fails, and savedPage is then given nullptr.
    const std::optional<Bytes> bytes = readEngineFileBytes(toPath(path));
    TrialSteps steps(*engine);
    steps.savedPage(QFileInfo(path).fileName(), bytes ? &*bytes : nullptr);
    // Done on this thread, so the steps are added at once under the number beginRun just set.
    addSteps(currentRun_, steps.take());
}

void EngineWorkbench::finishRun(unsigned run, const QString& status) {
    if (run != currentRun_) return;
    stopButton_->setEnabled(false);
    status_->setText(status);
}

void EngineWorkbench::addSteps(unsigned run, const std::vector<TrialStep>& steps) {
    if (run != currentRun_) return;
    for (const TrialStep& step : steps) {
        // A parent refers to an earlier step of the same run; a negative or out-of-range index
        // makes a top-level item.
        QTreeWidgetItem* parent = step.parent >= 0 && size_t(step.parent) < items_.size() ? items_[size_t(step.parent)] : nullptr;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(steps_);
        item->setText(0, step.title);
        item->setText(1, step.outcome);
        item->setToolTip(1, step.outcome);
        // The index into shown_, equal to the item's index in items_, which showStep reads back.
        item->setData(0, Qt::UserRole, int(shown_.size()));
        if (step.trouble) {
            for (int column : {0, 1}) item->setForeground(column, troubleColour);
        }
        if (parent) parent->setExpanded(true);
        shown_.push_back(step);
        items_.push_back(item);
        // The first thing that went wrong in a cut is shown at once, with its place in the page.
        if (step.trouble && step.parent >= 0 && step.page && !steps_->currentItem()) steps_->setCurrentItem(item);
    }
}

void EngineWorkbench::showStep(QTreeWidgetItem* item) {
    // No item, a bad index or a step without a page clears the view.
    const int index = item ? item->data(0, Qt::UserRole).toInt() : -1;
    if (index < 0 || size_t(index) >= shown_.size() || !shown_[size_t(index)].page) {
        page_->clear();
        return;
    }
    const TrialStep& step = shown_[size_t(index)];
    const Text& page = *step.page;
    // The page is shown piece by piece between the marks' ends, so every byte offset of a mark
    // has its place in the text shown.
    std::vector<size_t> cuts{0, page.size()};
    // Mark ends are clamped to the page size. For a 10-byte page with a mark from 3 to 7, cuts
    // becomes {0, 10, 3, 7}, and after sorting {0, 3, 7, 10}.
    for (const PageMark& mark : step.marks) cuts.insert(cuts.end(), {std::min(mark.from, page.size()), std::min(mark.to, page.size())});
    std::sort(cuts.begin(), cuts.end());
    // Each cut appears once, so lower_bound lands on exactly one entry per offset.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    QString text;
    std::vector<int> shownAt;
    for (size_t i = 0; i < cuts.size(); ++i) {
        // shownAt[i] is where cut i falls in the shown text. Its last entry is the end, since no
        // piece follows it. A piece holding "\r\n" shows one character shorter, shifting every
        // later entry.
        shownAt.push_back(int(text.size()));
        if (i + 1 < cuts.size()) text += shownText(std::string_view(page).substr(cuts[i], cuts[i + 1] - cuts[i]));
    }
    const auto positionOf = [&](size_t offset) {
        // Every clamped mark end is among the cuts, so lower_bound finds its exact entry.
        const size_t at = size_t(std::lower_bound(cuts.begin(), cuts.end(), std::min(offset, page.size())) - cuts.begin());
        return shownAt[at];
    };
    page_->setPlainText(text);
    QList<QTextEdit::ExtraSelection> marks;
    for (const PageMark& mark : step.marks) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(page_->document());
        selection.cursor.setPosition(positionOf(mark.from));
        selection.cursor.setPosition(positionOf(mark.to), QTextCursor::KeepAnchor);
        selection.format.setBackground(markColour(mark.kind));
        marks << selection;
    }
    page_->setExtraSelections(marks);
    // The cursor goes to the start of the first mark and is centred, so that mark is in view.
    if (!step.marks.empty()) {
        QTextCursor first(page_->document());
        first.setPosition(positionOf(step.marks.front().from));
        page_->setTextCursor(first);
        page_->centerCursor();
    }
}
