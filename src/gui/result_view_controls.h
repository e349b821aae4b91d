#pragma once
// The controls that change how the result lists show their rows, added beside the designed
// ones: a filter box in the keyword row that filters every list as the user types, a note of
// how many rows the shown list shows, and, on the combined tab, the option that shows each
// resource once. Everything is off at first: the lists show all their rows as they arrived.
#include <QObject>
#include <array>

#include "app/result_lists.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;
class ResultListProxy;

class ResultViewControls : public QObject {
    Q_OBJECT
public:
    using Proxies = std::array<ResultListProxy*, ondrel::resultListCount>;
    // `row`: the widget the keyword row lies in; `tabs`: the tab control the option sits on.
    ResultViewControls(const Proxies& proxies, QWidget* row, QTabWidget* tabs);

    // The list the current tab shows.
    void showList(int list);

    QLineEdit* filterBox() const { return filterBox_; }
    QCheckBox* groupOption() const { return groupOption_; }
    QLabel* shownCount() const { return shownCount_; }

private:
    void applyFilter();
    void updateShownCount();

    Proxies proxies_;
    int shownList_ = 0;
    bool filtering_ = false;
    QLineEdit* filterBox_;
    QLabel* shownCount_;
    QCheckBox* groupOption_;
};
