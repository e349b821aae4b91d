/*
 * Holds one list's rows as converted text plus the keys read once for each row, and tells attached
 * views of each append or reset.
 */
#include "result_list_model.h"

#include "display_text.h"
#include "program_text.h"

// The five cells are converted in column order, and the keys are read from the same source cells.
ResultListModel::Row ResultListModel::makeRow(const ondrel::ResultRow& cells, int engine) {
    return {{fromProgramText(cells.title), fromProgramText(cells.size), fromProgramText(cells.fileCount),
             fromProgramText(cells.date), fromProgramText(cells.magnetLink)},
            engine,
            ondrel::readResultKeys(cells)};
}

void ResultListModel::appendRows(std::vector<Row> rows) {
    // An empty batch returns before beginInsertRows, which would otherwise be given a last row
    // below its first.
    if (rows.empty()) return;
    const int first = int(rows_.size());
    // With 10 rows already and 3 appended, the views are told of rows 10 to 12.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    // Each row's info hash and engine go into the resource groups, which the proxy's grouping and
    // tooltips read.
    for (const Row& row : rows) resources_.add(row.keys.infoHash, row.engine);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void ResultListModel::clear() {
    // An empty list skips the reset, so the views are not reset for nothing.
    if (rows_.empty()) return;
    beginResetModel();
    rows_.clear();
    resources_.clear();
    endResetModel();
}

QString ResultListModel::cell(int row, int column) const {
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= columns) return {};
    return rows_[size_t(row)].cells[size_t(column)];
}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int ResultListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns;
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    // The display shows the cell on one line; the tooltip keeps the full text.
    if (role == Qt::DisplayRole) return oneLineForDisplay(cell(index.row(), index.column()));
    if (role == Qt::ToolTipRole) return cell(index.row(), index.column());
    return {};
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // The magnet column has no heading: it is kept at width 0 and never shown.
    static const std::array<QString, columns> headings = {
        QStringLiteral("资源名"), QStringLiteral("大小"), QStringLiteral("文件数"), QStringLiteral("日期"), QString()};
    return section >= 0 && section < columns ? headings[size_t(section)] : QVariant();
}
