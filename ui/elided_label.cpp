#include "elided_label.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

QRect ElidedLabel::textRect() const {
    int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, textRect().width());
}

void ElidedLabel::followText(const QString &shown) {
    QString tip = shown == text() ? QString() : text();
    if (toolTip() == tip) return;
    QString before = toolTip();
    setToolTip(tip);
    // A tooltip on screen keeps the text it was shown with: it follows too.
    if (QToolTip::isVisible() && !before.isEmpty() && QToolTip::text() == before) {
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(QCursor::pos(), tip, this);
    }
}

void ElidedLabel::paintEvent(QPaintEvent *) {
    QString shown = shownText();
    followText(shown);
    QPainter painter(this);
    drawFrame(&painter);
    int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()));
    style()->drawItemText(&painter, textRect(), flags, palette(), isEnabled(), shown, foregroundRole());
}

bool ElidedLabel::event(QEvent *event) {
    // A text set since the last paint may not have been drawn yet when the tooltip is asked for.
    if (event->type() == QEvent::ToolTip) followText(shownText());
    return QLabel::event(event);
}
