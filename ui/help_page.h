// The help page request of the main window (Help button, F1, the toolkit's help request).
#pragma once

class QString;
class QWidget;

// Asks the desktop to open the page at path in its program for HTML pages. When the file is missing
// or no program takes it (no xdg-open, nothing registered for HTML), a message box over parent says
// so and names the file, so that it can be opened by hand.
void open_help_page(QWidget *parent, const QString &path);
