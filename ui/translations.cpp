/*
 * Loads the compiled translations into two long-lived QTranslator objects, one for the program's
 * texts and one for Qt's own, and installs them in the application. install_translations replaces
 * what an earlier call installed and records the language that installed_language reports. The
 * wording object looks a text up at each call, so it follows whatever is installed at that moment.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// The failure reasons' context in the translation files (wording.h marks the texts with it).
constexpr const char kFailureContext[] = "FailureText";

class TranslatedWording : public Wording {
public:
    std::string pattern(const char *english) const override {
        // A text without a translation comes back from translate() as the English passed in.
        return QCoreApplication::translate(kFailureContext, english).toStdString();
    }
};

QTranslator &program_translator() {
    static QTranslator translator;
    return translator;
}

QTranslator &toolkit_translator() {
    static QTranslator translator;
    return translator;
}

QString &language_taken() {
    static QString language = QStringLiteral("en");
    return language;
}

}  // namespace

QString translations_folder(const QString &program_folder) {
    const QString beside = program_folder + QStringLiteral("/translations");
    const QString installed = program_folder + QStringLiteral("/../share/vantorel/translations");
    // With neither folder there, the path beside the program is returned all the same, unchecked.
    if (QFileInfo(beside).isDir() || !QFileInfo(installed).isDir()) return beside;
    return QDir::cleanPath(installed);
}

QString translations_folder() {
    return translations_folder(QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
}

QString install_translations(const QLocale &locale) {
    QTranslator &program = program_translator();
    QTranslator &toolkit = toolkit_translator();
    QCoreApplication::removeTranslator(&program);
    QCoreApplication::removeTranslator(&toolkit);

    const QString folder = translations_folder();
    // Set before loading, so that the early return below, which leaves no translator installed,
    // does not keep the language of an earlier call.
    language_taken() = QStringLiteral("en");
    // The first of the user's languages that is shipped ("de_AT" finds "de"); English, with its own
    // plural forms, otherwise.
    if (!program.load(locale, QStringLiteral("vantorel"), QStringLiteral("_"), folder) &&
        !program.load(QStringLiteral("vantorel_en"), folder))
        return QStringLiteral("en");
    QCoreApplication::installTranslator(&program);

    const QString language = program.language();
    language_taken() = language;
    // Qt's source texts are English already. When its file for the language fails to load, only
    // Qt's texts stay English.
    if (language != QLatin1String("en") &&
        toolkit.load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkit);
    return language;
}

QString installed_language() { return language_taken(); }

const Wording &window_wording() {
    static const TranslatedWording words;
    return words;
}
