/*
 * Runs the result lists' commands on model rows: the copy commands join one column's cells onto
 * the clipboard one per line, and download hands magnet links to the system's handler.
 */
#include "result_commands.h"

#include <QStringList>

#include "app/magnet_link.h"
#include "program_text.h"
#include "prompts.h"
#include "result_list_model.h"
#include "system_handler.h"

namespace {

QString cellsOf(const ResultListModel& list, const std::vector<int>& rows, int column) {
    QStringList cells;
    // cell gives an empty text for a row that does not exist, so such a row still adds an empty
    // line.
    for (int row : rows) cells << list.cell(row, column);
    return cells.join(QLatin1Char('\n'));
}

void download(const ResultListModel& list, const std::vector<int>& rows, Prompts& prompts, QWidget* owner) {
    QStringList links;
    for (int row : rows) {
        const QString link = list.cell(row, ResultListModel::magnetColumn);
        // Cells that are not magnet links are left out, and only the links kept count toward
        // asking.
        if (ondrel::isMagnetLink(toProgramText(link))) links << link;
    }
    // Declining opens none of the links; at or below the limit nothing is asked.
    if (links.size() > ondrel::linksOpenedWithoutAsking &&
        !prompts.confirm(owner, QStringLiteral("提示:"),
                         QStringLiteral("要把 %1 个磁力链交给下载程序吗?").arg(links.size())))
        return;
    for (const QString& link : links) openWithSystemHandler(link);
}

}  // namespace

void runResultCommand(ResultCommand command, const ResultListModel& list, const std::vector<int>& rows,
                      Prompts& prompts, QWidget* owner) {
    switch (command) {
    case ResultCommand::copyMagnetLink: setClipboardText(cellsOf(list, rows, ResultListModel::magnetColumn)); break;
    case ResultCommand::copyTitle: setClipboardText(cellsOf(list, rows, ResultListModel::titleColumn)); break;
    case ResultCommand::download: download(list, rows, prompts, owner); break;
    }
}

QString resultCommandCaption(ResultCommand command) {
    switch (command) {
    case ResultCommand::copyMagnetLink: return QStringLiteral("复制磁力链");
    case ResultCommand::copyTitle: return QStringLiteral("复制资源名");
    case ResultCommand::download: return QStringLiteral("下载");
    }
    // Reached only for a value outside the three commands.
    return {};
}
