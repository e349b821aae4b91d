#pragma once
// The small mark in the corner of a tab's icon that tells how the tab's engine (or, on the
// combined tab, the search) stands. Shape and colour both differ, so the marks stay apart
// without colour.
#include <QIcon>

enum class TabMark {
    none,       // no search yet: the icon as it is
    searching,  // a blue ring
    finished,   // a green dot
    failed,     // a red square
    stopped,    // a grey bar
};

// The icon (a blank one when null) with the mark painted over its lower right corner.
QIcon markedIcon(const QIcon& icon, TabMark mark);
