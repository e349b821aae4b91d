#include "tab_state_mark.h"

#include <QPainter>
#include <QPixmap>

namespace {
constexpr int side = 16;
// The mark's square: the lower right corner, large enough to read beside a coloured site icon.
const QRectF markRect(6.5, 6.5, 9, 9);
}  // namespace

QIcon markedIcon(const QIcon& icon, TabMark mark) {
    if (mark == TabMark::none) return icon;
    QPixmap pixmap = icon.isNull() ? QPixmap(side, side) : icon.pixmap(side, side);
    if (icon.isNull()) pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A white rim keeps the mark apart from the icon under it.
    painter.setPen(QPen(Qt::white, 1));
    const QPen stroke(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QPointF c = markRect.center();
    switch (mark) {
        case TabMark::none: break;
        case TabMark::searching:
            // A ring: not yet done.
            painter.setBrush(Qt::white);
            painter.drawEllipse(markRect);
            painter.setPen(QPen(QColor(0x1e, 0x6f, 0xd9), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(markRect.adjusted(1.5, 1.5, -1.5, -1.5));
            break;
        case TabMark::finished:
            // A tick on green.
            painter.setBrush(QColor(0x22, 0x8b, 0x30));
            painter.drawEllipse(markRect);
            painter.setPen(stroke);
            painter.drawPolyline(QPolygonF({c + QPointF(-2.5, 0), c + QPointF(-0.8, 2), c + QPointF(2.5, -2)}));
            break;
        case TabMark::failed:
            // A cross on red.
            painter.setBrush(QColor(0xd0, 0x1f, 0x1f));
            painter.drawEllipse(markRect);
            painter.setPen(stroke);
            painter.drawLine(c + QPointF(-2, -2), c + QPointF(2, 2));
            painter.drawLine(c + QPointF(2, -2), c + QPointF(-2, 2));
            break;
        case TabMark::stopped:
            // A square on grey, as a stop button shows.
            painter.setBrush(QColor(0x70, 0x70, 0x70));
            painter.drawEllipse(markRect);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawRect(QRectF(c - QPointF(2, 2), QSizeF(4, 4)));
            break;
    }
    painter.end();
    return QIcon(pixmap);
}
