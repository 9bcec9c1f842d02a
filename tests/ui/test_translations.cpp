// The languages of the window: every text of the sources has a finished translation in every shipped
// language, with the markers its values go into and its mnemonic; lrelease finds nothing unfinished;
// and the windows, opened in each language, show no text that missed its translation and no mnemonic
// used twice.
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

#include "about_dialog.h"
#include "batch.h"
#include "convert_dialog.h"
#include "translations.h"

namespace {

struct Message {
    QString context, source;
    bool numerus = false;
    bool finished = false;      // a translation that lrelease takes
    QStringList translations;   // the text, or each plural form
};

// The messages of a .ts file, keyed by context and source.
QMap<QPair<QString, QString>, Message> read_ts(const QString &path, QString *language = nullptr) {
    QMap<QPair<QString, QString>, Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            if (xml.isEndElement() && xml.name() == QLatin1String("message"))
                messages.insert({message.context, message.source}, message);
            continue;
        }
        const auto name = xml.name();
        if (name == QLatin1String("TS") && language != nullptr) {
            *language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            message = Message{};
            message.context = context;
            message.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            message.finished = type.isEmpty();
            if (!message.numerus) message.translations << xml.readElementText();
        } else if (name == QLatin1String("numerusform")) {
            message.translations << xml.readElementText();
        }
    }
    return messages;
}

QStringList shipped_ts_files() {
    QStringList files;
    for (const QString &name : QDir(QStringLiteral(VANTOREL_TS_FOLDER)).entryList({QStringLiteral("vantorel_*.ts")}))
        files << QStringLiteral(VANTOREL_TS_FOLDER "/") + name;
    return files;
}

// The markers of a text that values go into, sorted: %1 ... %9, %n / %Ln, and the printf ones of the
// string table.
QStringList markers(const QString &text) {
    static const QRegularExpression marker(QStringLiteral("%(?:L?n|[1-9]|lu|s)"));
    QStringList found;
    for (auto match = marker.globalMatch(text); match.hasNext();) found << match.next().captured();
    found.sort();
    return found;
}

int mnemonics(const QString &text) { return QString(text).remove(QStringLiteral("&&")).count(QLatin1Char('&')); }

// Every text a window shows or says of itself, by the object that holds it.
QMap<QString, QString> texts_of(QWidget *window) {
    QMap<QString, QString> texts;
    auto keep = [&](QObject *holder, const char *what, const QString &text) {
        if (!text.trimmed().isEmpty()) texts.insert(holder->objectName() + QLatin1Char('.') + what, text);
    };
    keep(window, "title", window->windowTitle());
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (auto *label = qobject_cast<QLabel *>(w)) keep(w, "text", label->text());
        if (auto *button = qobject_cast<QAbstractButton *>(w)) keep(w, "text", button->text());
        if (auto *group = qobject_cast<QGroupBox *>(w)) keep(w, "title", group->title());
        keep(w, "tooltip", w->toolTip());
        keep(w, "name", w->accessibleName());
        keep(w, "description", w->accessibleDescription());
    }
    return texts;
}

}  // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(shipped_ts_files().size() >= 8, VANTOREL_TS_FOLDER); }

    // The texts the sources hold today, as lupdate gathers them, each with a finished translation in
    // every shipped language: a new text of the window fails here until it is translated.
    void everyTextOfTheSourcesIsTranslated() {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString fresh = scratch.filePath(QStringLiteral("vantorel_en.ts"));
        QProcess lupdate;
        lupdate.setWorkingDirectory(QStringLiteral(VANTOREL_SOURCE_DIR));
        lupdate.start(QStringLiteral(VANTOREL_LUPDATE),
                      QStringList{QStringLiteral("-locations"), QStringLiteral("none")} +
                          QStringLiteral(VANTOREL_TRANSLATED_SOURCES).split(QLatin1Char(',')) +
                          QStringList{QStringLiteral("-ts"), fresh});
        QVERIFY(lupdate.waitForFinished(60000));
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());
        const auto sources = read_ts(fresh);
        QVERIFY(sources.size() > 100);

        for (const QString &ts : shipped_ts_files()) {
            const auto shipped = read_ts(ts);
            QStringList missing;
            for (const Message &m : sources) {
                const auto found = shipped.find({m.context, m.source});
                if (found == shipped.end() || !found->finished || found->translations.isEmpty() ||
                    found->translations.contains(QString()) || found->numerus != m.numerus)
                    missing << m.context + QStringLiteral(": ") + m.source;
            }
            QVERIFY2(missing.isEmpty(), qPrintable(QFileInfo(ts).fileName() + QStringLiteral(" has no translation of:\n  ") +
                                                   missing.join(QStringLiteral("\n  "))));
        }
    }

    void lreleaseFindsNothingUnfinished() {
        QTemporaryDir scratch;
        for (const QString &ts : shipped_ts_files()) {
            QProcess lrelease;
            lrelease.start(QStringLiteral(VANTOREL_LRELEASE), {ts, QStringLiteral("-qm"), scratch.filePath(QStringLiteral("x.qm"))});
            QVERIFY(lrelease.waitForFinished(60000));
            const QString said = QString::fromLocal8Bit(lrelease.readAllStandardOutput() + lrelease.readAllStandardError());
            QCOMPARE(lrelease.exitCode(), 0);
            QVERIFY2(said.contains(QStringLiteral(" 0 unfinished")), qPrintable(ts + QStringLiteral(": ") + said));
        }
    }

    // Each translation takes the values its text takes (a value left out or put in twice, or a printf
    // marker of another kind, shows wrong numbers or none), has the plural forms of its language, and
    // keeps a mnemonic where its text has one.
    void translationsKeepTheirMarkersAndMnemonics() {
        for (const QString &ts : shipped_ts_files()) {
            QString language;
            const auto shipped = read_ts(ts, &language);
            const int forms = language == QLatin1String("ja") || language == QLatin1String("zh_CN") ? 1 : 2;
            for (const Message &m : shipped) {
                const QString where = QFileInfo(ts).fileName() + QStringLiteral(": ") + m.source;
                if (m.numerus) QVERIFY2(m.translations.size() == forms, qPrintable(where));
                for (const QString &translation : m.translations) {
                    QVERIFY2(markers(translation) == markers(m.source), qPrintable(where + QStringLiteral(" -> ") + translation));
                    QVERIFY2(mnemonics(translation) == qMin(1, mnemonics(m.source)),
                             qPrintable(where + QStringLiteral(" -> ") + translation));
                }
            }
        }
    }

    // Within each window no two controls answer the same mnemonic, in any shipped language: Alt and
    // a letter used twice moves the focus between them and presses neither.
    void mnemonicsDifferWithinEachWindow_data() {
        QTest::addColumn<QString>("language");
        for (const char *language : {"en", "de", "fr", "es", "it", "pt_BR", "ja", "zh_CN"}) QTest::newRow(language) << language;
    }
    void mnemonicsDifferWithinEachWindow() {
        QFETCH(QString, language);
        QLocale::setDefault(QLocale(language));
        install_translations(QLocale(language));
        // The letter after the single '&' of each text that has one, with the texts that take it.
        auto clashes = [](QWidget *window) {
            QMap<QChar, QStringList> takers;
            const QMap<QString, QString> texts = texts_of(window);
            for (auto it = texts.begin(); it != texts.end(); ++it) {
                if (!it.key().endsWith(QLatin1String(".text")) && !it.key().endsWith(QLatin1String(".title"))) continue;
                const QString &text = it.value();
                const QString plain = QString(text).replace(QStringLiteral("&&"), QString());
                const qsizetype at = plain.indexOf(QLatin1Char('&'));
                if (at >= 0 && at + 1 < plain.size()) takers[plain.at(at + 1).toLower()] << text;
            }
            QStringList found;
            for (auto it = takers.begin(); it != takers.end(); ++it)
                if (it.value().size() > 1) found << it.value().join(QStringLiteral(" / "));
            return found;
        };
        std::string last_pos;
        ConversionWorker worker([](const char *, const ConversionOptions &, const ConversionTarget &) { return FileResult{}; });
        QStringList found;
        {
            CConvertDialog window(&last_pos, ConversionOptions{}, worker);
            found << clashes(&window);
            window.close();
        }
        CAboutDlg about;
        found << clashes(&about);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        install_translations(QLocale());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
    }

    // Opened in each language, the windows show only texts that went through the translations: a text
    // that stays as in English must be one the language's file keeps as it is (a name, "OK").
    void windowsShowNoTextThatMissedItsTranslation_data() {
        QTest::addColumn<QString>("language");
        for (const char *language : {"de", "fr", "es", "it", "pt_BR", "ja", "zh_CN"}) QTest::newRow(language) << language;
    }
    void windowsShowNoTextThatMissedItsTranslation() {
        QFETCH(QString, language);
        auto open = [](const QLocale &locale) {
            QLocale::setDefault(locale);
            install_translations(locale);
            QMap<QString, QString> texts;
            std::string last_pos;
            ConversionWorker worker([](const char *, const ConversionOptions &, const ConversionTarget &) { return FileResult{}; });
            {
                CConvertDialog window(&last_pos, ConversionOptions{}, worker);
                texts = texts_of(&window);
                window.close();
            }
            CAboutDlg about;
            const auto about_texts = texts_of(&about);
            for (auto it = about_texts.begin(); it != about_texts.end(); ++it) texts.insert(it.key(), it.value());
            return texts;
        };
        const auto english = open(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto translated = open(QLocale(language));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        install_translations(QLocale());

        QSet<QString> kept_as_they_are;
        for (const Message &m : read_ts(QStringLiteral(VANTOREL_TS_FOLDER "/vantorel_") + language + QStringLiteral(".ts")))
            if (m.translations.value(0) == m.source) kept_as_they_are << m.source;
        QCOMPARE(translated.keys(), english.keys());
        for (auto it = english.begin(); it != english.end(); ++it) {
            if (translated.value(it.key()) != it.value()) continue;
            // The product text holds names and addresses; its one sentence is checked on its own.
            if (it.key() == QLatin1String("productText.text")) {
                QVERIFY(!it.value().contains(QCoreApplication::translate("CAboutDlg", "Based on Tessera, the GIF to PNG conversion core")));
                continue;
            }
            QVERIFY2(kept_as_they_are.contains(it.value()),
                     qPrintable(QStringLiteral("%1 stays \"%2\" in %3").arg(it.key(), it.value(), language)));
        }
    }
};

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
