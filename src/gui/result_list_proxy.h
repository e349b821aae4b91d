#pragma once
// The view a user works with over one result list: sorted by a column or in arrival order,
// filtered by the typed words, and on the combined list optionally one row per resource. The
// rows stay those of the list; only their order and which of them show change. The rules come
// from the core: this class only applies them.
#include <QSortFilterProxyModel>
#include <functional>
#include <vector>

#include "results/filter_words.h"

class ResultListModel;

class ResultListProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // An engine's name by its number, for the tooltips of a grouped list.
    using EngineName = std::function<ondrel::Text(int engine)>;
    ResultListProxy(ResultListModel* list, EngineName engineName, QObject* parent = nullptr);

    ResultListModel& list() const { return *list_; }
    void setFilterWords(const ondrel::FilterWords& words);
    // One row per resource, the first of its rows to arrive; off by default.
    void setGrouped(bool grouped);
    bool grouped() const { return grouped_; }
    // The list's rows behind the shown rows, in the order shown.
    std::vector<int> listRows(const QModelIndexList& shown) const;

    QVariant data(const QModelIndex& index, int role) const override;

protected:
    bool filterAcceptsRow(int listRow, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    ResultListModel* list_;
    EngineName engineName_;
    ondrel::FilterWords words_;
    bool grouped_ = false;
};
