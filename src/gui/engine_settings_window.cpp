/*
 * A dialog that lists the files of one engine folder and shows the values of the current file as a
 * two-column table, writing each accepted edit straight back to that file. Choosing a row of the
 * file list loads the file into values_, and the table mirrors values_ row for row. Adding,
 * deleting and renaming change the folder, then rebuild the list through refreshFileList, which
 * puts the chosen file back as current with signals blocked, so its values are not reloaded. Every
 * question and message goes through the Prompts object given at construction.
 */
#include "engine_settings_window.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "engines/engine_loader.h"
#include "engines/engine_names.h"
#include "engines/engine_settings.h"
#include "engine_workbench.h"
#include "program_text.h"
#include "view_keys.h"

namespace fs = std::filesystem;
using namespace ondrel;

namespace {
const QString boxTitle = QStringLiteral("提示");
const QString editPrompt = QStringLiteral("请输入要修改的内容");
const QString editTitle = QStringLiteral("引擎配置修改");
}  // namespace

EngineSettingsWindow::EngineSettingsWindow(const fs::path& confFolder, QWidget* parent, Prompts& prompts)
    : QDialog(parent), confFolder_(fs::absolute(confFolder)), prompts_(prompts) {
    setWindowTitle(QStringLiteral("引擎设置"));
    setFixedSize(620, 505);
    buildControls();
    // An empty path matches no file name, so the list is filled with no row current and no values
    // loaded.
    refreshFileList({});
    // A focused file list would make its first file current, and load it, before any choice.
    settings_->setFocus();
}

void EngineSettingsWindow::buildControls() {
    auto* choice = new QGroupBox(QStringLiteral("引擎选择(右键添加)"), this);
    choice->setGeometry(0, 0, 184, 448);
    files_ = new QListWidget(choice);
    files_->setObjectName(QStringLiteral("fileList"));
    files_->setAccessibleName(QStringLiteral("引擎选择"));
    files_->setGeometry(5, 14, 171, 426);
    // With the custom policy, a right click emits customContextMenuRequested, which pops menu_ up
    // at the cursor.
    files_->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* values = new QGroupBox(QStringLiteral("引擎设置(双击编辑)"), this);
    values->setGeometry(182, 0, 434, 448);
    settings_ = new QTreeWidget(values);
    settings_->setObjectName(QStringLiteral("settingsList"));
    settings_->setAccessibleName(QStringLiteral("引擎设置"));
    settings_->setGeometry(6, 15, 420, 425);
    settings_->setRootIsDecorated(false);
    settings_->setUniformRowHeights(true);
    settings_->setHeaderLabels({QStringLiteral("项目名"), QStringLiteral("内容")});
    // Not stretched, the two fixed widths below, 150 and 260, together take 410 of the tree's 420
    // pixels.
    settings_->header()->setStretchLastSection(false);
    settings_->setColumnWidth(0, 150);
    settings_->setColumnWidth(1, 260);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("engineMenu"));
    QAction* add = menu_->addAction(QStringLiteral("添加新引擎"));
    add->setObjectName(QStringLiteral("addEngineAction"));
    QAction* remove = menu_->addAction(QStringLiteral("删除引擎"));
    remove->setObjectName(QStringLiteral("deleteEngineAction"));

    // Beside the specified controls: the workbench that tries the values shown.
    auto* workbench = new QPushButton(QStringLiteral("试搜引擎…"), this);
    workbench->setObjectName(QStringLiteral("workbenchButton"));
    workbench->setAutoDefault(false);
    workbench->setGeometry(500, 462, 112, 28);
    connect(workbench, &QPushButton::clicked, this, &EngineSettingsWindow::openWorkbench);

    // Row -1 comes when the list is emptied; only a real row loads a file. Changes made inside
    // refreshFileList are silenced by its signal blocker and never reach this handler.
    connect(files_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) loadCurrentFile();
    });
    connect(files_, &QListWidget::itemDoubleClicked, this, &EngineSettingsWindow::renameEngine);
    connect(files_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(files_->viewport()->mapToGlobal(at)); });
    connect(add, &QAction::triggered, this, &EngineSettingsWindow::addEngine);
    connect(remove, &QAction::triggered, this, &EngineSettingsWindow::deleteEngine);
    connect(settings_, &QTreeWidget::itemDoubleClicked, this, &EngineSettingsWindow::editSelectedValue);
    // The same two actions as the double clicks are also bound to the ActivationKeys::enterAndF2
    // keys of each view.
    addViewKeys(files_, ActivationKeys::enterAndF2, [this] { renameEngine(); });
    addViewKeys(settings_, ActivationKeys::enterAndF2, [this] { editSelectedValue(); });
}

void EngineSettingsWindow::refreshFileList(const fs::path& keepCurrent) {
    // Neither clear() nor setCurrentRow below triggers loadCurrentFile while this blocker lives,
    // so the table keeps the values it showed.
    const QSignalBlocker quiet(files_);
    files_->clear();
    fileNames_.clear();
    // fileNames_ is rebuilt in the same order as the rows, which currentFileName relies on to map
    // a row to its file.
    for (const std::string& name : listMatchingFiles(confFolder_, "*", false)) fileNames_.emplace_back(name);
    for (size_t i = 0; i < fileNames_.size(); ++i) {
        files_->addItem(fromPath(fileNames_[i]));
        // With names a.ini and b.ini and keepCurrent a.ini, row 0 becomes current; if no name
        // matches, no row is current and currentFileName returns an empty path.
        if (!keepCurrent.empty() && fileNames_[i] == keepCurrent) files_->setCurrentRow(int(i));
    }
}

fs::path EngineSettingsWindow::currentFileName() const {
    const int row = files_->currentRow();
    // Covers both no current row (-1) and a row past the end of fileNames_.
    if (row < 0 || size_t(row) >= fileNames_.size()) return {};
    return fileNames_[size_t(row)];
}

void EngineSettingsWindow::loadCurrentFile() {
    values_ = loadSettingValues(confFolder_ / currentFileName());
    settings_->clear();
    const auto& labels = settingLabels();
    // Row k of the tree shows index k of values_, labelled by index k of settingLabels; showValue
    // and selectedRow depend on this order.
    for (size_t k = 0; k < values_.size(); ++k) {
        auto* item = new QTreeWidgetItem(settings_);
        item->setText(0, fromProgramText(labels[k]));
        showValue(int(k));
    }
}

void EngineSettingsWindow::showValue(int row) {
    settings_->topLevelItem(row)->setText(1, fromProgramText(values_[size_t(row)]));
}

int EngineSettingsWindow::selectedRow() const {
    const auto selected = settings_->selectedItems();
    // Rows are flat top-level items, so the item's position is the index into values_; -1 means
    // nothing is selected.
    return selected.isEmpty() ? -1 : settings_->indexOfTopLevelItem(selected.first());
}

void EngineSettingsWindow::inform(const Text& message) {
    prompts_.inform(this, boxTitle, fromProgramText(message));
}

void EngineSettingsWindow::addEngine() {
    const fs::path current = currentFileName();
    const auto name = prompts_.askText(this, QStringLiteral("添加引擎"), QStringLiteral("请输入引擎名字"),
                                       fromPath(current));
    // A cancelled prompt (no value) or an empty name changes nothing.
    if (!name || name->isEmpty()) return;
    const auto message = addOutcomeMessage(addEngineFile(confFolder_, toPath(*name), toProgramText(*name)));
    // Behind a message the lists already show what the folder holds.
    refreshFileList(current);
    // The message is only shown when addOutcomeMessage returns one.
    if (message) inform(*message);
}

void EngineSettingsWindow::deleteEngine() {
    const fs::path current = currentFileName();
    if (current.empty()) return;
    const QString question = QStringLiteral("是否删除") + fromPath(current) + QStringLiteral("引擎?");
    if (!prompts_.confirm(this, boxTitle, question)) return;
    const bool deleted = deleteEngineFile(confFolder_ / current);
    // Once the file is gone its name matches no row, so no row is left current; if deletion
    // failed, the same row stays current.
    refreshFileList(current);
    if (!deleted) inform(deleteFailedMessage());
}

void EngineSettingsWindow::renameEngine() {
    const fs::path current = currentFileName();
    if (current.empty()) return;
    const auto name = prompts_.askText(this, editTitle, editPrompt, fromPath(current));
    if (!name || name->isEmpty()) return;
    const RenameOutcome outcome = renameEngineFile(confFolder_ / current, confFolder_, toPath(*name));
    // The renamed file stays current, so the values shown keep belonging to the current file.
    refreshFileList(outcome == RenameOutcome::renamed ? engineFilePath(confFolder_, toPath(*name)).filename()
                                                      : current);
    if (const auto message = renameOutcomeMessage(outcome)) inform(*message);
}

void EngineSettingsWindow::editSelectedValue() {
    const int row = selectedRow();
    const QString shown = row >= 0 ? settings_->topLevelItem(row)->text(1) : QString();
    const auto entered = prompts_.askText(this, editTitle, editPrompt, shown);
    // Only a cancelled prompt stops here; unlike names, an empty value goes on to be checked.
    if (!entered) return;
    // Confirming the offered text unchanged keeps the value's bytes as the file held them.
    const Text value = row >= 0 && *entered == shown ? values_[size_t(row)] : toProgramText(*entered);
    // On refusal neither values_ nor the file is touched.
    if (const auto refusal = editRefusal(row, value)) {
        inform(*refusal);
        return;
    }
    if (row >= 0) {
        // values_ is updated before save, so the write carries the new value.
        values_[size_t(row)] = value;
        showValue(row);
    }
    save();
}

void EngineSettingsWindow::save() {
    // saveRefusal judges the whole set of values before the file is opened.
    if (const auto refusal = saveRefusal(values_)) {
        inform(*refusal);
        return;
    }
    const fs::path current = currentFileName();
    // With no current file nothing is written, and a successful write ends here.
    if (current.empty() || saveEngineFile(confFolder_ / current, values_)) return;
    // Behind the message the list shows what the file holds, not the value that was not written.
    const int row = selectedRow();
    loadCurrentFile();
    // loadCurrentFile rebuilt the tree, so the selection is put back on the same row.
    if (row >= 0) settings_->setCurrentItem(settings_->topLevelItem(row));
    inform(saveFailedMessage());
}

void EngineSettingsWindow::openWorkbench() {
    auto* workbench = findChild<EngineWorkbench*>();
    // findChild reuses the workbench already parented to this window, so there is one per window.
    // The lambda reads values_ each time it is called, so every try uses the table as it stands
    // then.
    if (!workbench) workbench = new EngineWorkbench([this] { return values_; }, this);
    workbench->show();
    workbench->raise();
    workbench->activateWindow();
}
