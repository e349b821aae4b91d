/*
 * Puts one model's rows in the shown order and filters them: every filter word must be in a row's
 * title, and grouping keeps only each resource's leading row, whose tooltip then names the engines
 * that found it.
 */
#include "result_list_proxy.h"

#include <algorithm>

#include "program_text.h"
#include "result_list_model.h"
#include "results/resource_groups.h"

ResultListProxy::ResultListProxy(ResultListModel* list, EngineName engineName, QObject* parent)
    : QSortFilterProxyModel(parent), list_(list), engineName_(std::move(engineName)) {
    setSourceModel(list);
}

void ResultListProxy::setFilterWords(const ondrel::FilterWords& words) {
    // A space typed after a word changes the text, not the words.
    if (words == words_) return;
    words_ = words;
    // Each change re-tests every row against the words and the grouping.
    invalidateFilter();
}

void ResultListProxy::setGrouped(bool grouped) {
    if (grouped == grouped_) return;
    grouped_ = grouped;
    invalidateFilter();
}

std::vector<int> ResultListProxy::listRows(const QModelIndexList& shown) const {
    std::vector<int> shownRows;
    for (const QModelIndex& index : shown) shownRows.push_back(index.row());
    // Sorting by shown row and dropping repeats leaves each row once, in the order shown: shown
    // rows 5, 2, 5 become 2, 5.
    std::sort(shownRows.begin(), shownRows.end());
    shownRows.erase(std::unique(shownRows.begin(), shownRows.end()), shownRows.end());
    std::vector<int> rows;
    // Each shown row is mapped to its model row, which is what the commands read.
    for (int row : shownRows) rows.push_back(mapToSource(index(row, 0)).row());
    return rows;
}

bool ResultListProxy::filterAcceptsRow(int listRow, const QModelIndex&) const {
    // When grouped, a row that does not lead its resource is hidden, whatever the words.
    if (grouped_ && !list_->resources().leads(listRow)) return false;
    return words_.allIn(list_->keys(listRow).title);
}

bool ResultListProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // Descending, Qt asks with the pair turned round; the core's order already says which row is
    // shown first in either direction, so each question is answered in its own direction.
    const auto column = ondrel::SortColumn(sortColumn());
    const ondrel::ResultKeys& a = list_->keys(left.row());
    const ondrel::ResultKeys& b = list_->keys(right.row());
    return sortOrder() == Qt::AscendingOrder ? ondrel::shownBefore(a, b, column, false)
                                             : ondrel::shownBefore(b, a, column, true);
}

QVariant ResultListProxy::data(const QModelIndex& index, int role) const {
    QVariant value = QSortFilterProxyModel::data(index, role);
    if (role != Qt::ToolTipRole || !grouped_) return value;
    std::vector<ondrel::Text> names;
    // Engine names are looked up only when a grouped tooltip is asked for, from the engines of
    // that row's resource.
    for (int engine : list_->resources().engines(mapToSource(index).row())) names.push_back(engineName_(engine));
    if (names.empty()) return value;
    return value.toString() + QLatin1Char('\n') + fromProgramText(ondrel::sourcesLine(names));
}
