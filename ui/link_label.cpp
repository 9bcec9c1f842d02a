/*
 * Implements a label that switches between plain text and link, with one flag deciding its look,
 * focus, input handling and accessible role. Mouse, keyboard and screen reader all end in the same
 * activated() signal, so a receiver need not know which was used. The accessible object reads the
 * label's flag at each query instead of keeping a copy, so it follows setLink() by itself.
 */
#include "link_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

// A link while the label is one (a pressable link, named by its text), a static text otherwise.
class LinkLabelAccessible : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(LinkLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override { return label()->isLink() ? QAccessible::Link : QAccessible::StaticText; }
    QString text(QAccessible::Text t) const override {
        // An accessible name set explicitly wins; the label's text stands in only while there is
        // none.
        if (t == QAccessible::Name && label()->accessibleName().isEmpty()) return label()->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return label()->isLink() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &action) override {
        // The flag is checked again here because the label may have stopped being a link since its
        // actions were listed.
        if (action == pressAction() && label()->isLink()) emit label()->activated();
    }

private:
    LinkLabel *label() const { return static_cast<LinkLabel *>(widget()); }
};

QAccessibleInterface *link_label_accessible(const QString &class_name, QObject *object) {
    // Returning null for other classes lets Qt go on to its other factories. The class name is
    // what makes the cast below valid.
    if (class_name == QLatin1String("LinkLabel") && object != nullptr && object->isWidgetType())
        return new LinkLabelAccessible(static_cast<LinkLabel *>(object));
    return nullptr;
}

}  // namespace

LinkLabel::LinkLabel(QWidget *parent) : QLabel(parent) {
    // The static's initialiser installs the factory once per process, with the first label built.
    static const bool factory_installed = (QAccessible::installFactory(link_label_accessible), true);
    (void)factory_installed;
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void LinkLabel::setLink(bool link) {
    // A repeated call must stop here, or it would needlessly reset the font, cursor and tooltip.
    if (m_bLink == link) return;
    m_bLink = link;
    QFont shown = font();
    shown.setUnderline(link);
    setFont(shown);
    setForegroundRole(link ? QPalette::Link : QPalette::WindowText);
    if (link)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    setToolTip(link ? m_strDescription : QString());
    setAccessibleDescription(link ? m_strDescription : QString());
    // Tab and a click reach it only while there is something to open.
    if (!link && hasFocus()) focusNextChild();
    // A new policy does not take away focus the label already holds, which is why focus is moved
    // on first.
    setFocusPolicy(link ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void LinkLabel::setLinkDescription(const QString &description) {
    // Kept even while the label is plain text; setLink(true) applies it later.
    m_strDescription = description;
    if (m_bLink) {
        setToolTip(description);
        setAccessibleDescription(description);
    }
}

void LinkLabel::paintEvent(QPaintEvent *event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    // The focus frame around the text, as the style draws it around a check box's text.
    QPainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    // Four pixels wider than the text, but not wider than the label: in a label of 200, a text of
    // 60 gets a frame of 64 and one of 198 gets 200.
    const int wide = qMin(fontMetrics().horizontalAdvance(text()) + 4, width());
    frame.rect = QStyle::alignedRect(layoutDirection(), alignment(), QSize(wide, height()), rect());
    frame.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

void LinkLabel::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    if (m_bLink && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        event->modifiers() == Qt::NoModifier) {
        emit activated();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event) {
    // Releasing the button outside the label cancels the click.
    if (m_bLink && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit activated();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}
