// The program's languages. The windows, their messages and the failure reasons they show come in the
// user's language when it is one of the shipped ones (translations/vantorel_LANG.ts in the source
// tree, compiled by the build), else in English; the headless tool and the lines on standard error
// stay English. Qt's own texts (standard buttons, the file dialog) come from Qt's translations.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include "wording.h"

// Where the compiled translations lie: translations/ beside the program file (the build tree), else
// ../share/vantorel/translations/ relative to its folder (an installed program).
QString translations_folder(const QString &program_folder);
QString translations_folder();

// Installs the translations for the first of locale's languages that is shipped (English when none
// is), with Qt's own for that language, in place of any installed before. Returns the language
// taken: "de", "pt_BR", "en" ...
QString install_translations(const QLocale &locale = QLocale());
// The language install_translations took last ("en" before it ran).
QString installed_language();

// The failure reasons in the installed language (any thread).
const Wording &window_wording();
