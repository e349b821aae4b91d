/*
 * Puts a centred, word-wrapped label in a list's viewport and shows it only while the model has no
 * rows. noEngineFilesHint fills in the file pattern and the configuration folder for the
 * first-start note.
 */
#include "empty_list_hint.h"

#include <QAbstractItemView>
#include <QFile>
#include <QVBoxLayout>

#include "engines/engine_loader.h"

EmptyListHint::EmptyListHint(QAbstractItemView* list, const QString& text)
    : QLabel(text, list->viewport()), list_(list) {
    setObjectName(QStringLiteral("emptyListHint"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setForegroundRole(QPalette::PlaceholderText);
    // The path can be selected and copied; a right click still reaches the list's context menu.
    setContextMenuPolicy(Qt::NoContextMenu);
    // A layout on the viewport centres the label over the whole area the rows would fill.
    auto* layout = new QVBoxLayout(list->viewport());
    layout->addWidget(this);
    QAbstractItemModel* model = list->model();
    // Insertions, removals, resets and layout changes each trigger a recount, and the constructor
    // counts once for the starting state.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &EmptyListHint::followRowCount);
    connect(model, &QAbstractItemModel::modelReset, this, &EmptyListHint::followRowCount);
    connect(model, &QAbstractItemModel::layoutChanged, this, &EmptyListHint::followRowCount);
    followRowCount();
}

void EmptyListHint::followRowCount() { setVisible(list_->model()->rowCount() == 0); }

QString noEngineFilesHint(const std::filesystem::path& confFolder) {
    return QStringLiteral("还没有搜索引擎。\n\n引擎文件 (%1) 放在这个文件夹中：\n%2\n\n"
                          "点击工具条上的“引擎设置”添加一个引擎，重新启动程序后它就有自己的标签页。")
        .arg(QLatin1String(ondrel::engineFilePattern.data(), qsizetype(ondrel::engineFilePattern.size())),
             QFile::decodeName(confFolder.c_str()));
}
