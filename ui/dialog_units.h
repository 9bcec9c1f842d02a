// The forms give positions and sizes in dialog units, as the window templates they come from did:
// one unit is a quarter of the dialog font's average character width across and an eighth of its
// height down, so the windows keep their arrangement whatever font the desktop uses.
#pragma once

#include <QFont>
#include <QSize>

class QWidget;

struct DialogUnits {
    int char_width;   // average character width in pixels
    int char_height;  // character height in pixels
    int x(int units) const;  // pixels of a horizontal measure
    int y(int units) const;  // pixels of a vertical measure
};

DialogUnits dialog_units_of(const QFont &font);

// Turns the geometry of every numbered control (property "controlId") of dialog from dialog units
// into pixels and fixes the dialog at the template size.
void apply_dialog_units(QWidget *dialog, QSize template_size);

// The control with the given number, or null.
QWidget *find_control(const QWidget *dialog, int id);
