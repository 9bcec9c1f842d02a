// The window's words for its status group, read without a window: the status line of every step and
// state the worker reports, the batch's count and its time line, in English and in the translations.
#include <QLocale>
#include <QTest>

#include <cerrno>
#include <system_error>

#include "batch.h"
#include "status_texts.h"
#include "translations.h"

Q_DECLARE_METATYPE(StatusLine)

class TestStatusTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(install_translations(QLocale()), QStringLiteral("en"));
    }

    void cleanup() {
        if (QLocale().language() != QLocale::English) {
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
            install_translations(QLocale());
        }
    }

    // Each step and state the worker reports, as the status line says it: the English of the headless
    // tool's lines, or the window's language, with the name's bytes as they are; the steps the line
    // does not show say nothing (the line keeps what it said).
    void statusLineSaysEachStep_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<StatusLine>("line");
        QTest::addColumn<QString>("shown");
        const std::string path = "/in/caf\xc3\xa9 1.gif";  // UTF-8, as the locale of the tests
        const QString shown_path = QStringLiteral("/in/caf\u00e9 1.gif");
        QTest::newRow("opening") << "en_US" << StatusLine(Step::opening, path) << "Opening " + shown_path;
        QTest::newRow("open failed") << "en_US" << StatusLine(Step::open_failed, path) << "Failed to open " + shown_path;
        QTest::newRow("writing") << "en_US" << StatusLine(Step::writing, "/out/x.p01") << "Writing /out/x.p01";
        QTest::newRow("deleting") << "en_US" << StatusLine(Step::deleting, path) << "Deleting " + shown_path;
        QTest::newRow("done") << "en_US" << StatusLine(Step::done, path) << "Done.";
        using Fate = EarlierOutputs::Fate;
        const auto earlier = [](Fate fate, std::vector<std::string> names, std::string refused = "") {
            EarlierOutputs outputs;
            outputs.fate = fate;
            outputs.source = "/in/x.gif";
            outputs.names = std::move(names);
            outputs.error = refused.empty() ? 0 : EPERM;
            outputs.refused = std::move(refused);
            return StatusLine(outputs);
        };
        const QString denied = QString::fromStdString(std::generic_category().message(EPERM));
        QTest::newRow("earlier outputs removed") << "en_US" << earlier(Fate::removed, {"x.p01", "x.p02"})
                                                 << "Removed 2 outputs of an earlier conversion of /in/x.gif: x.p01 and x.p02";
        QTest::newRow("one removed, one refused")
            << "en_US" << earlier(Fate::removed, {"x.p01"}, "x.p02")
            << "Removed 1 output of an earlier conversion of /in/x.gif: x.p01; x.p02 could not be removed (" + denied + ")";
        QTest::newRow("the only one refused") << "en_US" << earlier(Fate::removed, {}, "x.p02")
                                              << "x.p02 could not be removed (" + denied + ")";
        QTest::newRow("earlier outputs kept")
            << "en_US" << earlier(Fate::kept, {"x.p01", "x.p02", "x.p03"})
            << "Kept 3 outputs of an earlier conversion of /in/x.gif: x.p01 to x.p03 (existing files are kept)";
        QTest::newRow("one name left") << "en_US" << earlier(Fate::left, {"x.p05"})
                                       << "Left x.p05: an output name of /in/x.gif, but no known output of it";
        QTest::newRow("names left") << "en_US" << earlier(Fate::left, {"x.p01", "x.p05", "x.p07"})
                                    << "Left x.p01, x.p05, x.p07: output names of /in/x.gif, but no known outputs of it";
        for (Fate fate : {Fate::would_remove, Fate::would_keep, Fate::would_leave})
            QTest::newRow(("nothing for a dry run's fate " + std::to_string(int(fate))).c_str())
                << "en_US" << earlier(fate, {"x.p01"}) << QString();
        QTest::newRow("idle") << "en_US" << StatusLine(StatusLine::Kind::idle) << "Idle.";
        QTest::newRow("no GIF in a folder") << "en_US" << StatusLine(StatusLine::Kind::empty_folder, "/in/empty")
                                            << "No GIF file in /in/empty";
        for (Step step : {Step::progress, Step::written, Step::would_write, Step::would_trash})
            QTest::newRow(("nothing for step " + std::to_string(int(step))).c_str())
                << "en_US" << StatusLine(step, "/out/x.png") << QString();
        QTest::newRow("German, opening") << "de_DE" << StatusLine(Step::opening, path) << "\u00d6ffne " + shown_path;
        QTest::newRow("German, open failed") << "de_DE" << StatusLine(Step::open_failed, path)
                                             << shown_path + " konnte nicht ge\u00f6ffnet werden";
        QTest::newRow("German, done") << "de_DE" << StatusLine(Step::done, path) << "Fertig.";
        QTest::newRow("German, earlier outputs removed")
            << "de_DE" << earlier(Fate::removed, {"x.p01", "x.p02", "x.p03"})
            << "3 Ausgaben einer fr\u00fcheren Umwandlung von /in/x.gif entfernt: x.p01 bis x.p03";
        QTest::newRow("German, one kept")
            << "de_DE" << earlier(Fate::kept, {"x.p01"})
            << "1 Ausgabe einer fr\u00fcheren Umwandlung von /in/x.gif behalten: x.p01 (vorhandene Dateien werden behalten)";
        QTest::newRow("German, idle") << "de_DE" << StatusLine(StatusLine::Kind::idle) << "Bereit.";
        QTest::newRow("German, no GIF in a folder") << "de_DE" << StatusLine(StatusLine::Kind::empty_folder, "/in/leer")
                                                    << "Keine GIF-Datei in /in/leer";
    }
    void statusLineSaysEachStep() {
        QFETCH(QString, language);
        QFETCH(StatusLine, line);
        QFETCH(QString, shown);
        QLocale::setDefault(QLocale(language));  // English again at cleanup
        install_translations(QLocale());
        QCOMPARE(status_text(line), shown);
    }

    // The window's own lines, and the batch's count, with their numbers in the window's language.
    void windowLinesAndTheBatchCount() {
        QCOMPARE(stopped_text(1), QStringLiteral("Stopped: 1 waiting file was not converted."));
        QCOMPARE(stopped_text(4), QStringLiteral("Stopped: 4 waiting files were not converted."));
        QCOMPARE(fetching_text({QStringLiteral("https://example.org/a.gif")}),
                 QStringLiteral("Fetching https://example.org/a.gif"));
        QCOMPARE(fetching_text({QStringLiteral("https://a/1.gif"), QStringLiteral("https://a/2.gif")}),
                 QStringLiteral("Fetching 2 addresses"));
        QCOMPARE(fetched_text(QUrl(QStringLiteral("https://user:secret@example.org/a.gif")), QStringLiteral("/dl/a.gif")),
                 QStringLiteral("Fetched https://example.org/a.gif as /dl/a.gif"));
        BatchProgress batch;
        QCOMPARE(batch_text(batch), QString());
        batch.running = true;
        batch.done = 12;
        batch.known = 1703;
        QCOMPARE(batch_text(batch), QStringLiteral("Batch: 12 of 1,703 files"));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        install_translations(QLocale());
        QCOMPARE(batch_text(batch), QStringLiteral("Stapel: 12 von 1.703 Dateien"));
    }

    // The time line words the batch's counts and times: what is left at the pace of the files done,
    // once three files are done and a second has passed, rounded as an estimate can tell; after the
    // batch, how long it took. In the window's language.
    void timeLeftIsWhatRemainsOfTheBatch_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("known");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one slow file") << "en_US" << true << 1 << 10 << qint64(30000) << "";
        QTest::newRow("nothing done") << "en_US" << true << 0 << 10 << qint64(5000) << "";
        QTest::newRow("three files within a second") << "en_US" << true << 3 << 10 << qint64(900) << "";
        // 5 of 10 files in 20 s: 20 s more (the whole batch would take 40 s).
        QTest::newRow("what is left") << "en_US" << true << 5 << 10 << qint64(20000) << "About 20 s left";
        QTest::newRow("5 s steps under a minute") << "en_US" << true << 4 << 10 << qint64(5000) << "About 10 s left";
        QTest::newRow("10 s steps under ten minutes") << "en_US" << true << 3 << 30 << qint64(15000)
                                                      << "About 2 min 20 s left";
        QTest::newRow("whole minutes above") << "en_US" << true << 10 << 100 << qint64(70000) << "About 11 min left";
        QTest::newRow("hours") << "en_US" << true << 10 << 1000 << qint64(60000) << "About 1 h 39 min left";
        QTest::newRow("finished") << "en_US" << false << 12 << 12 << qint64(61400) << "Finished in 1 min 1 s";
        QTest::newRow("finished at once") << "en_US" << false << 2 << 2 << qint64(30) << "Finished in 1 s";
        QTest::newRow("no batch yet") << "en_US" << false << 0 << 0 << qint64(0) << "";
        QTest::newRow("German, what is left") << "de_DE" << true << 5 << 10 << qint64(20000) << "Noch etwa 20 s";
        QTest::newRow("German, finished") << "de_DE" << false << 12 << 12 << qint64(61400) << "Fertig in 1 min 1 s";
    }
    void timeLeftIsWhatRemainsOfTheBatch() {
        QFETCH(QString, language);
        QFETCH(bool, running);
        QFETCH(int, done);
        QFETCH(int, known);
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, shown);
        QLocale::setDefault(QLocale(language));  // English again at cleanup
        install_translations(QLocale());
        BatchProgress batch;
        batch.running = running;
        batch.done = done;
        batch.known = known;
        batch.elapsed_ms = elapsedMs;
        QCOMPARE(time_left_text(batch), shown);
    }

    // While a file converts, the time left counts down from what it was when the latest file ended,
    // not below what the files after it take; the line after the batch says the bytes written and
    // read, as the closing line of the headless tool does. In the window's language.
    void timeLeftCountsDownAndTheEndSaysTheBytes_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("running");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<qint64>("lastEndedMs");
        QTest::addColumn<qint64>("pngBytes");
        QTest::addColumn<qint64>("gifBytes");
        QTest::addColumn<QString>("shown");
        // 3 of 10 files done in 30 s: 70 s left as the third ends, then the fourth converts.
        QTest::newRow("as a file ends") << "en_US" << true << qint64(30000) << qint64(30000) << qint64(0) << qint64(0)
                                        << "About 1 min 10 s left";
        QTest::newRow("a second later") << "en_US" << true << qint64(31000) << qint64(30000) << qint64(0) << qint64(0)
                                        << "About 1 min 10 s left";
        QTest::newRow("counting down") << "en_US" << true << qint64(40000) << qint64(30000) << qint64(0) << qint64(0)
                                       << "About 1 min left";
        QTest::newRow("a long file holds it") << "en_US" << true << qint64(200000) << qint64(30000) << qint64(0)
                                              << qint64(0) << "About 1 min left";
        QTest::newRow("finished, with bytes") << "en_US" << false << qint64(3200) << qint64(3100) << qint64(1234567)
                                              << qint64(912345) << "Finished in 3 s: 1.2 MB from 0.9 MB";
        QTest::newRow("finished, small") << "en_US" << false << qint64(3200) << qint64(3100) << qint64(812)
                                         << qint64(1) << "Finished in 3 s: 812 bytes from 1 byte";
        QTest::newRow("German, with bytes") << "de_DE" << false << qint64(3200) << qint64(3100) << qint64(1234567)
                                            << qint64(912345) << "Fertig in 3 s: 1,2 MB aus 0,9 MB";
        QTest::newRow("French, with bytes") << "fr_FR" << false << qint64(3200) << qint64(3100) << qint64(40000)
                                            << qint64(91000) << "Terminé en 3 s : 40,0 ko à partir de 91,0 ko";
    }
    void timeLeftCountsDownAndTheEndSaysTheBytes() {
        QFETCH(QString, language);
        QFETCH(bool, running);
        QFETCH(qint64, elapsedMs);
        QFETCH(qint64, lastEndedMs);
        QFETCH(qint64, pngBytes);
        QFETCH(qint64, gifBytes);
        QFETCH(QString, shown);
        QLocale::setDefault(QLocale(language));  // English again at cleanup
        install_translations(QLocale());
        BatchProgress batch;
        batch.running = running;
        batch.done = running ? 3 : 10;
        batch.known = 10;
        batch.elapsed_ms = elapsedMs;
        batch.last_ended_ms = lastEndedMs;
        batch.written = pngBytes > 0 ? 12 : 0;
        batch.png_bytes = pngBytes;
        batch.gif_bytes = gifBytes;
        QCOMPARE(time_left_text(batch), shown);
    }

};

QTEST_GUILESS_MAIN(TestStatusTexts)
#include "test_status_texts.moc"
