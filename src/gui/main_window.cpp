/*
 * Builds the main window's controls at fixed places, then loads the engine table from the conf
 * folder, adds a tab and names a list for each engine, and makes the dispatcher that searches
 * through the list adapter and the keyword box. Tab i shows list i: list 0 is the combined tab's,
 * and showCurrentTabList hides every list and then shows the current tab's. Result commands from
 * the context menu, a double-click or Enter act on the shown list's model rows, reached through
 * its proxy. A one-second timer writes the search counts into the status bar, and a press on the
 * status bar opens the share address once the update check has shown its notice.
 */
#include "main_window.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <algorithm>

#include "donation_window.h"
#include "empty_list_hint.h"
#include "engine_check_window.h"
#include "engine_settings_window.h"
#include "engine_states.h"
#include "engines/engine_loader.h"
#include "help_window.h"
#include "keyword_source.h"
#include "list_adapter.h"
#include "main_layout.h"
#include "result_list_model.h"
#include "result_list_proxy.h"
#include "result_view_controls.h"
#include "search/search_dispatch.h"
#include "system_handler.h"
#include "tab_icon_loader.h"
#include "program_text.h"
#include "update_check_runner.h"
#include "view_keys.h"

namespace {

// The lists begin 22 pixels below the tab control's top, so the tab row stays visible above
// whichever list is raised over it.
constexpr int tabControlTop = 86;
constexpr int resultListTop = 108;
constexpr int statusBarHeight = 20;
constexpr int toolbarHeight = 39;
constexpr int keywordRowMargin = 8;
constexpr int minimumListHeight = 140;

QTreeView* createResultListView(ResultListProxy* model, QWidget* parent) {
    auto* view = new QTreeView(parent);
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    // A minimum of zero lets the magnet column below be sized to width 0; with a larger minimum it
    // would show.
    header->setMinimumSectionSize(0);
    // A click on a heading sorts by it, a second reverses, a third returns to arrival order,
    // which is where every list starts.
    header->setSortIndicatorShown(true);
    header->setSortIndicatorClearable(true);
    // Section -1 marks no column as sorted, so a new list keeps its rows in arrival order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    view->setSortingEnabled(true);
    // The magnet column holds the link for the commands and the accessibility bus; it is
    // never widened, so it stays invisible.
    header->setSectionResizeMode(ResultListModel::magnetColumn, QHeaderView::Fixed);
    header->resizeSection(ResultListModel::magnetColumn, 0);
    // Every list is made hidden at the same place; showCurrentTabList shows only the current
    // tab's, and layoutMainWindow sizes them all.
    view->setGeometry(0, resultListTop, 760, 354);
    view->hide();
    return view;
}

}  // namespace

MainWindow::MainWindow(const std::filesystem::path& baseDirectory, ondrel::UpdateAddresses updateAddresses,
                       Prompts& prompts, QWidget* parent)
    : QMainWindow(parent), confFolder_(baseDirectory / "conf"), updateAddresses_(std::move(updateAddresses)),
      prompts_(prompts) {
    // The controls sit at fixed places inside the window, as designed; the window itself is a
    // main window so that the accessibility bus presents it as one.
    client_ = new QWidget(this);
    setCentralWidget(client_);
    setWindowTitle(QStringLiteral("Ondrel聚合搜索V1.0"));
    resize(791, 538);
    move(50, 50);
    // The order matters: createSearchRow makes stopButton_, whose place sets the minimum width,
    // and createResultLists makes the models and listAdapter_ that loadEngines hands on. With the
    // stop button at x 446 and 96 wide, the minimum width is 541 + 1 + 8 = 550, and the minimum
    // height is 108 + 140 + 20 = 268.
    createToolbar();
    createSearchRow();
    createResultLists();
    createStatusBar();
    // The smallest window still shows the whole keyword row and a few rows of the list above the
    // status bar.
    setMinimumSize(stopButton_->geometry().right() + 1 + keywordRowMargin,
                   resultListTop + minimumListHeight + statusBarHeight);

    // A folder that cannot be made leaves no engine files to find; the window still works.
    std::error_code ignored;
    std::filesystem::create_directories(confFolder_, ignored);
    // Selecting the combined tab and calling showCurrentTabList directly makes list 0 the shown
    // one before any engine tab exists.
    tabs_->setCurrentIndex(0);
    showCurrentTabList();
    layoutMainWindow();
    // loadEngines needs listAdapter_ and keywordSource_ from the create steps; the icon loader and
    // the engine states need the engine table and the tabs it adds, so they are made after it.
    loadEngines();
    tabIcons_ = std::make_unique<TabIconLoader>(tabs_, engineTable_);
    engineStates_ = std::make_unique<EngineStates>(tabs_, *tabIcons_);
    // Set after engineStates_ is made, and before the window is shown, so no button can start a
    // search first.
    listAdapter_->setReportView([this](int engine, const ondrel::EngineReport& report, ondrel::SearchId search) {
        engineStates_->show(engine, report, search);
    });

    updateCheck_ = new UpdateCheckRunner(this);
    connect(updateCheck_, &UpdateCheckRunner::finished, this, &MainWindow::showUpdateNotice);
    // Its finished signal calls showUpdateNotice, which fills the third status part only for a new
    // version.
    updateCheck_->start(updateAddresses_.versionUrl);
}

MainWindow::~MainWindow() = default;

void MainWindow::createToolbar() {
    toolbar_ = new QToolBar(client_);
    toolbar_->setObjectName(QStringLiteral("toolbar"));
    toolbar_->setAccessibleName(QStringLiteral("工具条"));
    toolbar_->setGeometry(0, 0, 785, toolbarHeight);
    toolbar_->setIconSize(QSize(32, 32));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar_->setMovable(false);
    // Five texts in the order of ToolbarButton, one for each entry of toolbarActions_, which
    // toolbarAction indexes by that enum.
    const char16_t* const texts[] = {u"引擎设置", u"引擎检测", u"选项", u"帮助", u"捐助"};
    for (size_t i = 0; i < toolbarActions_.size(); ++i) {
        toolbarActions_[i] = toolbar_->addAction(toolbarIcon(ToolbarButton(i)), QString::fromUtf16(texts[i]));
        // A toolbar's buttons take no focus by default; these are the only way to their windows.
        toolbar_->widgetForAction(toolbarActions_[i])->setFocusPolicy(Qt::TabFocus);
    }
    // Edits made in the settings window reach the engine table at the next start.
    connect(toolbarAction(ToolbarButton::engineSettings), &QAction::triggered, this,
            [this] { EngineSettingsWindow(confFolder_, this).exec(); });
    // The check window works on the engine table this window loaded at start.
    connect(toolbarAction(ToolbarButton::engineCheck), &QAction::triggered, this,
            [this] { EngineCheckWindow(*engineTable_, this).exec(); });
    connect(toolbarAction(ToolbarButton::options), &QAction::triggered, this, &MainWindow::showOptionsMessage);
    connect(toolbarAction(ToolbarButton::help), &QAction::triggered, this, [this] { HelpWindow(this).exec(); });
    connect(toolbarAction(ToolbarButton::donation), &QAction::triggered, this,
            [this] { DonationWindow(this).exec(); });
}

QAction* MainWindow::toolbarAction(ToolbarButton button) const { return toolbarActions_[size_t(button)]; }

void MainWindow::createSearchRow() {
    auto* label = new QLabel(QStringLiteral("输入关键字:"), client_);
    label->setGeometry(8, 54, 104, 24);
    keywordBox_ = new QLineEdit(client_);
    keywordBox_->setObjectName(QStringLiteral("keywordBox"));
    keywordBox_->setAccessibleName(QStringLiteral("关键字"));
    keywordBox_->setGeometry(104, 55, 224, 24);
    label->setBuddy(keywordBox_);
    searchButton_ = new QPushButton(QStringLiteral("搜索"), client_);
    searchButton_->setObjectName(QStringLiteral("searchButton"));
    searchButton_->setGeometry(342, 55, 96, 24);
    stopButton_ = new QPushButton(QStringLiteral("停止"), client_);
    stopButton_->setObjectName(QStringLiteral("stopButton"));
    stopButton_->setGeometry(446, 55, 96, 24);
    // The button and Enter in the keyword box both start a search.
    connect(searchButton_, &QPushButton::clicked, this, &MainWindow::startSearch);
    connect(keywordBox_, &QLineEdit::returnPressed, this, &MainWindow::startSearch);
    connect(stopButton_, &QPushButton::clicked, this, &MainWindow::stopSearch);
    keywordSource_ = new KeywordBoxSource(keywordBox_);
}

void MainWindow::createResultLists() {
    tabs_ = new QTabWidget(client_);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->setAccessibleName(QStringLiteral("搜索引擎"));
    tabs_->setGeometry(0, tabControlTop, 760, 376);
    // Only the combined tab exists here; loadEngines adds one tab per engine after it, so a tab's
    // index equals its list number.
    tabs_->addTab(new QWidget, QStringLiteral("综合搜索"));
    connect(tabs_, &QTabWidget::currentChanged, this, &MainWindow::showCurrentTabList);

    resultMenu_ = new QMenu(QStringLiteral("右键菜单"), this);
    resultMenu_->setObjectName(QStringLiteral("resultMenu"));
    // Each menu command acts on the selection of whichever list is shown when it is chosen.
    for (ResultCommand command : {ResultCommand::copyMagnetLink, ResultCommand::copyTitle, ResultCommand::download})
        resultMenu_->addAction(resultCommandCaption(command), this, [this, command] { runResultCommand(command); });

    // The lambda reads engineTable_ each time it is called, not now: the table is loaded later, in
    // loadEngines.
    const auto engineName = [this](int engine) { return engineTable_->engine(engine).name; };
    // All resultListCount lists are made, whatever number of engines loads; a list without a tab
    // stays hidden.
    for (int i = 0; i < ondrel::resultListCount; ++i) {
        models_[size_t(i)] = new ResultListModel(this);
        proxies_[size_t(i)] = new ResultListProxy(models_[size_t(i)], engineName, this);
        QTreeView* list = createResultListView(proxies_[size_t(i)], client_);
        list->setObjectName(QStringLiteral("resultList%1").arg(i));
        connect(list, &QTreeView::customContextMenuRequested, this,
                [this, list](const QPoint& at) { resultMenu_->popup(list->viewport()->mapToGlobal(at)); });
        // On the row under the cursor, whatever else is selected.
        connect(list, &QTreeView::doubleClicked, this, [this, i](const QModelIndex& row) {
            ::runResultCommand(ResultCommand::download, *models_[size_t(i)], proxies_[size_t(i)]->listRows({row}),
                               prompts_, this);
        });
        // Enter acts on the whole selection, unlike a double-click.
        addViewKeys(list, ActivationKeys::enter, [this] { runResultCommand(ResultCommand::download); });
        lists_[size_t(i)] = list;
    }
    viewControls_ = new ResultViewControls(proxies_, client_, tabs_);
    // The adapter gets every model, so each list's changes from a search land in its own model.
    listAdapter_ = new ListAdapter(models_, this);
}

void MainWindow::createStatusBar() {
    statusBar_ = new QStatusBar(client_);
    statusBar_->setObjectName(QStringLiteral("statusBar"));
    statusBar_->setAccessibleName(QStringLiteral("状态栏"));
    statusBar_->setSizeGripEnabled(false);
    statusBar_->setGeometry(0, 471, 785, statusBarHeight);
    // The third part stays empty until an update notice is shown; openUpdateShare reads its
    // emptiness to tell whether there is one.
    const QString initialTexts[] = {QStringLiteral("搜索状态:"), QStringLiteral("搜索结果:"), QString()};
    for (size_t i = 0; i < statusParts_.size(); ++i) {
        statusParts_[i] = new QLabel(initialTexts[i], statusBar_);
        statusParts_[i]->setObjectName(QStringLiteral("statusPart%1").arg(i));
        statusBar_->addWidget(statusParts_[i]);
    }
    // A press on a part's label reaches the status bar too: the labels do not take presses.
    statusBar_->installEventFilter(this);
    // Counts are refreshed once a second, not on each row found.
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &MainWindow::showSearchCounts);
    timer_->start(1000);
}

void MainWindow::loadEngines() {
    engineTable_ = std::make_shared<const ondrel::EngineTable>(ondrel::loadEngineTable(confFolder_));
    // The window has lists for 98 engines, and the loader leaves out files beyond them.
    const int tabbed = std::min(engineTable_->count(), ondrel::maxEngineCount);
    // Engines are numbered from 1, so engine i gets tab i after the combined tab at 0, and list i
    // is named after it.
    for (int i = 1; i <= tabbed; ++i) {
        tabs_->addTab(new QWidget, fromProgramText(engineTable_->engine(i).name));
        lists_[size_t(i)]->setAccessibleName(QStringLiteral("搜索结果: %1").arg(tabs_->tabText(i)));
    }
    lists_[0]->setAccessibleName(QStringLiteral("搜索结果: 综合搜索"));
    // With no engine files, list 0 shows a hint naming the conf folder instead of staying blank.
    if (tabbed == 0) new EmptyListHint(lists_[0], noEngineFilesHint(confFolder_));
    // Made last, once the table, the adapter and the keyword source all exist.
    search_ = std::make_unique<ondrel::SearchDispatcher>(*engineTable_, *listAdapter_, *keywordSource_);
}


void MainWindow::showCurrentTabList() {
    // Every list is hidden first, so exactly one is visible afterwards.
    for (QTreeView* list : lists_) list->hide();
    // Tab index 3, for example, gives shownListNumber_ 4 and shows lists_[3].
    shownListNumber_ = tabs_->currentIndex() + 1;
    QTreeView* shown = lists_[size_t(shownListNumber_ - 1)];
    shown->raise();
    shown->show();
    // viewControls_ is null until createResultLists has made it.
    if (viewControls_) viewControls_->showList(shownListNumber_ - 1);
}

void MainWindow::layoutMainWindow() {
    // The status bar sits at the bottom of the window's inside, across its width.
    statusBar_->setGeometry(0, height() - statusBarHeight, width(), statusBarHeight);
    toolbar_->resize(width(), toolbarHeight);
    // The sizes come from the frame size, the fixed tops and the status bar's width set just
    // above, so the status bar must be placed first.
    const MainLayout layout = computeMainLayout(
        {frameGeometry().size(), tabControlTop, resultListTop, statusBarHeight, statusBar_->width()});
    tabs_->resize(layout.tabControl);
    for (QTreeView* list : lists_) {
        list->resize(layout.resultList);
        // A computed width below zero, as in a very small window, is set to zero.
        for (int column = 0; column < int(layout.columnWidths.size()); ++column)
            list->header()->resizeSection(column, std::max(0, layout.columnWidths[size_t(column)]));
    }
    for (size_t part = 0; part < statusParts_.size(); ++part)
        statusParts_[part]->setFixedWidth(std::max(0, layout.statusPartWidths[part]));
}

void MainWindow::startSearch() { engineStates_->started(search_->startSearch()); }

void MainWindow::stopSearch() { search_->stop(); }

void MainWindow::showSearchCounts() {
    statusParts_[0]->setText(QStringLiteral("搜索状态:%1条线程").arg(search_->startedWorkers()));
    statusParts_[1]->setText(QStringLiteral("搜索结果:%1条结果").arg(search_->resultCount()));
}

void MainWindow::runResultCommand(ResultCommand command) {
    // The shown list's index is shownListNumber_ - 1; selectedRows gives proxy rows, which
    // listRows turns into model rows in the order shown.
    const size_t list = size_t(shownListNumber_ - 1);
    ::runResultCommand(command, *models_[list], proxies_[list]->listRows(lists_[list]->selectionModel()->selectedRows()),
                       prompts_, this);
}

void MainWindow::showUpdateNotice(bool newVersion) {
    if (newVersion) statusParts_[2]->setText(fromProgramText(ondrel::updateNotice));
}

void MainWindow::openUpdateShare() {
    // A press opens something only when the notice is showing and a share address is known.
    if (!statusParts_[2]->text().isEmpty() && !updateAddresses_.shareUrl.empty())
        openWithSystemHandler(fromProgramText(updateAddresses_.shareUrl));
}

void MainWindow::showOptionsMessage() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("提示:"), QStringLiteral("暂无此功能,静待更新。"),
                    QMessageBox::Ok, this);
    box.exec();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutMainWindow();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Each time the window becomes active it is laid out again from its frame size, as on a
    // resize.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) layoutMainWindow();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The filter is installed only on the status bar, so any left press on it, its labels
    // included, may open the share address; the event still goes on to the base filter.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        openUpdateShare();
    return QMainWindow::eventFilter(watched, event);
}
