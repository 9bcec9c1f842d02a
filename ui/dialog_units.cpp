/*
 * Converts form layouts to pixels by measuring the dialog's font and scaling each numbered direct
 * child by it. The conversion overwrites the geometry it reads, so a second run on the same dialog
 * would scale pixels again.
 */
#include "dialog_units.h"

#include <QFontMetrics>
#include <QWidget>

namespace {

// Rounded a * b / c, as the platform's MulDiv that the templates were laid out with.
int mul_div(int a, int b, int c) { return (2 * a * b + c) / (2 * c); }

}  // namespace

// At a character width of 7, 50 units are 87.5 pixels: (700 + 4) / 8 gives 88.
int DialogUnits::x(int units) const { return mul_div(units, char_width, 4); }
int DialogUnits::y(int units) const { return mul_div(units, char_height, 8); }

DialogUnits dialog_units_of(const QFont &font) {
    QFontMetrics metrics(font);
    // 52 letters divided by 26 is twice the average width, and the +1 rounds the halving: 390
    // pixels give 15, then 8.
    int alphabet = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return DialogUnits{(alphabet / 26 + 1) / 2, metrics.height()};
}

void apply_dialog_units(QWidget *dialog, QSize template_size) {
    DialogUnits units = dialog_units_of(dialog->font());
    for (QWidget *control : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!control->property("controlId").isValid()) continue;
        QRect r = control->geometry();
        control->setGeometry(units.x(r.x()), units.y(r.y()), units.x(r.width()), units.y(r.height()));
    }
    dialog->setFixedSize(units.x(template_size.width()), units.y(template_size.height()));
}

QWidget *find_control(const QWidget *dialog, int id) {
    for (QWidget *control : dialog->findChildren<QWidget *>()) {
        QVariant number = control->property("controlId");
        if (number.isValid() && number.toInt() == id && control != dialog) return control;
    }
    return nullptr;
}
