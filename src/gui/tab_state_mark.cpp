#include "tab_state_mark.h"

#include <QPainter>
#include <QPixmap>

namespace {
constexpr int side = 16;
// The mark's square: the lower right corner, clear of the icon's centre.
const QRect markRect(9, 9, 7, 7);
}  // namespace

QIcon markedIcon(const QIcon& icon, TabMark mark) {
    if (mark == TabMark::none) return icon;
    QPixmap pixmap = icon.isNull() ? QPixmap(side, side) : icon.pixmap(side, side);
    if (icon.isNull()) pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1));
    switch (mark) {
        case TabMark::none: break;
        case TabMark::searching:
            painter.setBrush(Qt::white);
            painter.setPen(QPen(QColor(0x1e, 0x6f, 0xd9), 2));
            painter.drawEllipse(markRect.adjusted(1, 1, -1, -1));
            break;
        case TabMark::finished:
            painter.setBrush(QColor(0x2e, 0x9d, 0x3a));
            painter.drawEllipse(markRect);
            break;
        case TabMark::failed:
            painter.setBrush(QColor(0xd9, 0x26, 0x26));
            painter.drawRect(markRect.adjusted(0, 0, -1, -1));
            break;
        case TabMark::stopped:
            painter.setBrush(QColor(0x80, 0x80, 0x80));
            painter.drawRect(markRect.adjusted(0, 2, -1, -2));
            break;
    }
    painter.end();
    return QIcon(pixmap);
}
