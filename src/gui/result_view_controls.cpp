/*
 * Adds a filter box and a shown-row note beside the keyword row and a grouping option in the tab
 * corner, and keeps them in step with the proxies. Typing sends the words built from the box's
 * text to every proxy. The option groups only the first proxy. The note follows the proxy that
 * showList last named, and it is refreshed on that proxy's row changes and after each filter or
 * option change.
 */
#include "result_view_controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "program_text.h"
#include "result_list_model.h"
#include "result_list_proxy.h"
#include "results/filter_words.h"

ResultViewControls::ResultViewControls(const Proxies& proxies, QWidget* row, QTabWidget* tabs)
    : QObject(row), proxies_(proxies) {
    // Right of the stop button, in the keyword row.
    filterBox_ = new QLineEdit(row);
    filterBox_->setObjectName(QStringLiteral("filterBox"));
    filterBox_->setAccessibleName(QStringLiteral("筛选"));
    filterBox_->setPlaceholderText(QStringLiteral("筛选结果"));
    filterBox_->setClearButtonEnabled(true);
    filterBox_->setGeometry(552, 55, 124, 24);
    shownCount_ = new QLabel(row);
    shownCount_->setObjectName(QStringLiteral("shownCount"));
    shownCount_->setGeometry(684, 55, 100, 24);
    connect(filterBox_, &QLineEdit::textChanged, this, &ResultViewControls::applyFilter);

    groupOption_ = new QCheckBox(QStringLiteral("合并相同资源"), tabs);
    groupOption_->setObjectName(QStringLiteral("groupOption"));
    groupOption_->setToolTip(QStringLiteral("同一资源(磁力链的特征码相同)只显示一行，提示中列出来源"));
    tabs->setCornerWidget(groupOption_, Qt::TopRightCorner);
    // Grouping applies only to the combined list, proxies_[0]. This connection is made before the
    // count's connection further down, so the proxy regroups before the count is read.
    connect(groupOption_, &QCheckBox::toggled, this, [this](bool on) { proxies_[0]->setGrouped(on); });

    for (ResultListProxy* proxy : proxies_) {
        const auto countIfShown = [this, proxy] {
            // Every proxy reports row changes while the filter is applied to all of them, but only
            // the shown one's changes touch the note.
            if (proxy == proxies_[size_t(shownList_)]) updateShownCount();
        };
        connect(proxy, &QAbstractItemModel::rowsInserted, this, countIfShown);
        connect(proxy, &QAbstractItemModel::rowsRemoved, this, countIfShown);
        connect(proxy, &QAbstractItemModel::modelReset, this, countIfShown);
    }
    connect(groupOption_, &QCheckBox::toggled, this, &ResultViewControls::updateShownCount);
    showList(0);
}

void ResultViewControls::showList(int list) {
    shownList_ = list;
    groupOption_->setVisible(list == 0);
    updateShownCount();
}

void ResultViewControls::applyFilter() {
    const ondrel::FilterWords words(toProgramText(filterBox_->text()));
    // filtering_ is set before the proxies refilter, so counts taken during their row signals
    // already see it.
    filtering_ = !words.empty();
    for (ResultListProxy* proxy : proxies_) proxy->setFilterWords(words);
    updateShownCount();
}

void ResultViewControls::updateShownCount() {
    const ResultListProxy& shown = *proxies_[size_t(shownList_)];
    // Only a filtered or grouped list shows fewer rows than it has; otherwise nothing to say.
    const bool narrowed = filtering_ || shown.grouped();
    // For example, a filter that leaves 12 of 80 rows gives 12 / 80; the second number is the
    // underlying list's row count, not the proxy's.
    shownCount_->setText(narrowed ? QStringLiteral("显示 %1 / %2 条").arg(shown.rowCount()).arg(shown.list().rowCount())
                                  : QString());
}
