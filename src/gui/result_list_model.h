#pragma once
// One result list: five text columns (title, size, file count, date, magnet link), rows only
// ever appended or all removed at once. Each row also keeps the engine it came from and what
// it sorts, filters and groups by, read once when the row is made.
#include <QAbstractTableModel>
#include <array>
#include <vector>

#include "app/result_lists.h"
#include "results/resource_groups.h"
#include "results/result_keys.h"

class ResultListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int columns = 5;
    static constexpr int titleColumn = 0;
    static constexpr int magnetColumn = 4;
    struct Row {
        std::array<QString, columns> cells;
        int engine = 0;  // 0 when not known
        ondrel::ResultKeys keys;
    };
    // Any thread: the work of a row that need not wait for the user-interface thread.
    static Row makeRow(const ondrel::ResultRow& cells, int engine);

    using QAbstractTableModel::QAbstractTableModel;

    void appendRows(std::vector<Row> rows);
    void clear();
    // Empty for a row or column that does not exist.
    QString cell(int row, int column) const;
    // For an existing row.
    const ondrel::ResultKeys& keys(int row) const { return rows_[size_t(row)].keys; }
    // Which rows are the same resource.
    const ondrel::ResourceGroups& resources() const { return resources_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<Row> rows_;
    ondrel::ResourceGroups resources_;
};
