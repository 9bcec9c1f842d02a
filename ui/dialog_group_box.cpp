#include "dialog_group_box.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

DialogGroupBox::DialogGroupBox(QWidget *parent) : QGroupBox(parent) {}

QRect DialogGroupBox::titleRect() const {
    QFontMetrics metrics = fontMetrics();
    // One average character in from the frame's left edge, with a little air on both sides.
    int pad = qMax(2, metrics.averageCharWidth() / 3);
    int left = metrics.averageCharWidth() + pad;
    int span = qMin(metrics.horizontalAdvance(title()), width() - left - 2 * pad);
    return QRect(left, 0, qMax(0, span), metrics.height());
}

int DialogGroupBox::frameTop() const { return fontMetrics().height() / 2; }

void DialogGroupBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    QRect label = titleRect();
    QRect frame = rect().adjusted(0, frameTop(), 0, 0);
    if (!label.isEmpty()) {
        int pad = label.left() - fontMetrics().averageCharWidth();
        painter.setClipRegion(QRegion(rect()).subtracted(label.adjusted(-pad, 0, pad, 0)));
    }
    // An etched line, dark over light, as the three-dimensional dialogs drew their group frames.
    qDrawShadeRect(&painter, frame, palette(), true, 1, 0);
    painter.setClipping(false);
    if (label.isEmpty()) return;
    QString shown = title();
    if (fontMetrics().horizontalAdvance(shown) > label.width())
        shown = fontMetrics().elidedText(shown, Qt::ElideRight, label.width());
    style()->drawItemText(&painter, label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic, palette(),
                          isEnabled(), shown,
                          QPalette::WindowText);
}
