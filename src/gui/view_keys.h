#pragma once
// Keys that stand for a list's mouse gestures, for users without a mouse: Shift+F10 and the
// Menu key open the list's context menu at its current row, as a right click there does, and
// the activation keys do what a double click on that row does.
#include <functional>

class QAbstractItemView;

enum class ActivationKeys {
    enter,        // Enter and Return
    enterAndF2,   // also F2, the desktop's key for "rename" and "edit"
};

// The context menu is asked for through the view's customContextMenuRequested signal, at the
// centre of the current row (the top-left corner of the list when no row is current);
// `activate` runs for an activation key while a row is current.
void addViewKeys(QAbstractItemView* view, ActivationKeys keys, std::function<void()> activate);
