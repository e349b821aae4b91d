/*
 * Installs an event filter on a list view that turns keys into its mouse gestures. A context-menu
 * key emits the view's customContextMenuRequested signal, and an activation key runs the given
 * callback. Both first select the current row if it is not selected, and both keys are swallowed
 * so the view does not act on them as well. The filter object is the view's child and is deleted
 * with it.
 */
#include "view_keys.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace {

bool asksForContextMenu(const QKeyEvent& key) {
    // Shift must be the only modifier, so Ctrl+Shift+F10 is not taken.
    return key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

bool activates(const QKeyEvent& key, ActivationKeys keys) {
    // Any modifier other than the keypad one rules the key out, so Ctrl+Enter passes to the view
    // while the keypad's Enter still counts.
    if (key.modifiers() & ~Qt::KeypadModifier) return false;
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter ||
           (keys == ActivationKeys::enterAndF2 && key.key() == Qt::Key_F2);
}

class ViewKeys final : public QObject {
public:
    ViewKeys(QAbstractItemView* view, ActivationKeys keys, std::function<void()> activate)
        : QObject(view), view_(view), keys_(keys), activate_(std::move(activate)) {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (asksForContextMenu(key)) {
            const QModelIndex current = selectCurrentRow();
            const QPoint at = current.isValid() ? view_->visualRect(current).center() : QPoint(0, 0);
            emit view_->customContextMenuRequested(at);
            return true;
        }
        if (activates(key, keys_)) {
            if (selectCurrentRow().isValid()) activate_();
            // The key is consumed even when there is no current row, so the view never handles it
            // itself.
            return true;
        }
        return false;
    }

private:
    // The row with the keyboard focus is selected first, as a click on it would select it: a
    // list takes the focus on its first row without selecting it, and the commands act on the
    // selected row.
    QModelIndex selectCurrentRow() {
        const QModelIndex current = view_->currentIndex();
        if (current.isValid() && !view_->selectionModel()->isSelected(current))
            view_->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return current;
    }

    QAbstractItemView* view_;
    ActivationKeys keys_;
    std::function<void()> activate_;
};

}  // namespace

void addViewKeys(QAbstractItemView* view, ActivationKeys keys, std::function<void()> activate) {
    new ViewKeys(view, keys, std::move(activate));
}
