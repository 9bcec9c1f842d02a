// The interactive run in this process: start-up without files, the user closes the main window, and
// the next timer tick saves the window's switches, LastPos and the counters and ends the event loop.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "convert_dialog.h"
#include "vantorel_app.h"

namespace {
FileResult unused_convert(const char *, const ConversionOptions &, const ConversionTarget &) { return FileResult{}; }
}  // namespace

class TestAppClose : public QObject {
    Q_OBJECT

private slots:
    void closingTheWindowSavesAndEnds() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        const QString profile =
            dir.path() + "/" + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".INI";

        char name[] = "vantorel";
        char *argv[] = {name, nullptr};
        QVERIFY(theApp.InitInstance(1, argv, unused_convert));
        QCOMPARE(theApp.command_line_mode, 0);
        // What the desktop knows the windows by.
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.vantorel.Vantorel"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Vantorel"));
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(VANTOREL_VERSION));
        CConvertDialog *dialog = theApp.main_dialog.get();
        QVERIFY(dialog->isVisible());
        // Without a display (the offscreen platform) nobody would see a notification: none is sent.
        QCOMPARE(dialog->notifications(), CConvertDialog::Notifications::off);

        // What the user did in the window: four switches turned on, the animated PNG chosen to play for ever, a
        // scale of 4, a file picked.
        dialog->findChild<QCheckBox *>(QStringLiteral("interlaceCheck"))->setChecked(true);
        dialog->findChild<QCheckBox *>(QStringLiteral("smallestCheck"))->setChecked(true);
        dialog->findChild<QComboBox *>(QStringLiteral("animatedGifChoice"))->setCurrentIndex(2);
        dialog->findChild<QCheckBox *>(QStringLiteral("pngNamesCheck"))->setChecked(true);
        dialog->findChild<QCheckBox *>(QStringLiteral("keepDatesCheck"))->setChecked(true);
        dialog->findChild<QSpinBox *>(QStringLiteral("scaleChoice"))->setValue(4);
        dialog->findChild<QComboBox *>(QStringLiteral("playsChoice"))->setCurrentIndex(2);
        theApp.m_strLastPos = "/pics/last one.gif";
        // As the window manager closes it (the title bar's close button), not through QWidget::close().
        QTimer::singleShot(0, dialog, [dialog] { dialog->windowHandle()->close(); });
        QCOMPARE(QApplication::exec(), 0);
        theApp.release_windows();

        QFile file(profile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        for (const char *line : {"\nInterlaced=1\n", "\nDeleteGIF=0\n", "\nHistograms=1\n", "\nSoftwareChunk=1\nSmallest=1\nAnimatedGIF=2\n",
                                 "\nPngNames=1\nKeepDates=1\nScale=4\nPlays=0\n",
                                 "\nLastPos=/pics/last one.gif\n", "\nInstances=1\n", "\nGifsConverted=0\n"})
            QVERIFY2(text.contains(line), line);
    }
};

QTEST_MAIN(TestAppClose)
#include "test_app_close.moc"
