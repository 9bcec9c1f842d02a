// The program as a whole, started as its own process: start-up and orderly end, the profile it leaves
// behind, command-line mode and the run without a display. No session bus is reachable here, so these
// runs also show that the program works without its open service.
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "gif_writer.h"
#include "png_reader.h"
#include "temporaries_seen.h"

namespace {

const QString program = QStringLiteral(VANTOREL_PROGRAM);

void write_gif(const QString &path) {
    using namespace gif_writer;
    std::vector<uint8_t> gif = GifWriter()
                                   .header()
                                   .screen(4, 2, grey_map(4))
                                   .image(4, 2, {0, 1, 2, 3, 3, 2, 1, 0})
                                   .trailer()
                                   .bytes();
    std::ofstream(path.toStdString(), std::ios::binary).write(reinterpret_cast<const char *>(gif.data()),
                                                              static_cast<std::streamsize>(gif.size()));
}

// images images of side x side pixels in 256 colours, in a pattern that compresses badly: each takes a
// good part of a second to write.
std::vector<uint8_t> large_gif(int images, int side) {
    using namespace gif_writer;
    std::vector<Rgb> colours;
    for (int i = 0; i < 256; ++i) colours.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    GifWriter gif;
    gif.header().screen(uint16_t(side), uint16_t(side), colours);
    uint32_t state = 1;
    for (int k = 0; k < images; ++k) {
        std::vector<uint8_t> pixels(size_t(side) * size_t(side));
        for (uint8_t &pixel : pixels) pixel = uint8_t((state = state * 1103515245u + 12345u) >> 24);
        gif.image(uint16_t(side), uint16_t(side), pixels);
    }
    return gif.trailer().bytes();
}

void write_bytes(const QString &path, const std::vector<uint8_t> &bytes) {
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// count links named like GIF files in folder, each a few milliseconds' work for a walk that must know
// whether it leads to a regular file: it leads through chain, forty links whose targets are 4000 bytes
// of "./" (each a step of the lookup), back to the first, and the lookup gives up.
void make_slow_links(const QString &folder, int count, const QString &chain) {
    QDir().mkpath(folder);
    if (!QFileInfo(chain + "/c1").isSymLink()) {
        QDir().mkpath(chain);
        const QByteArray steps = QByteArray("./").repeated(2000);
        for (int k = 1; k <= 40; ++k) {
            const QByteArray target = steps + "c" + QByteArray::number(k % 40 + 1);
            const QByteArray link = QFile::encodeName(chain + "/c" + QString::number(k));
            QVERIFY2(symlink(target.constData(), link.constData()) == 0, std::strerror(errno));
        }
    }
    const QByteArray first = QFile::encodeName(chain + "/c1");
    for (int k = 0; k < count; ++k) {
        const QString link = folder + QStringLiteral("/link%1.gif").arg(k, 3, 10, QLatin1Char('0'));
        QVERIFY2(symlink(first.constData(), QFile::encodeName(link).constData()) == 0, std::strerror(errno));
    }
}

// The named temporary files of outputs in folder.
int temporaries_in(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral(".vantorel-*")}, QDir::Files | QDir::Hidden).size();
}

// The temporaries the program run by process writes in folder now, named or unnamed.
int temporaries_written(const QProcess &process, const QString &folder) {
    return ::temporaries_written(static_cast<pid_t>(process.processId()), QFile::encodeName(folder).toStdString());
}

QString today() { return QLocale::c().toString(QDate::currentDate(), QStringLiteral("dddd MMMM dd, yyyy")); }

// The run's closing line among the lines of standard error, "vantorel: 2 files converted, ...".
bool is_closing_line(const QByteArray &line) {
    return QRegularExpression(QStringLiteral("^vantorel: [0-9]+ files? converted")).match(QString::fromUtf8(line)).hasMatch();
}

// The lines of standard error that report a file (the toolkit may add lines of its own).
QList<QByteArray> file_lines(const QByteArray &err) {
    QList<QByteArray> lines;
    for (const QByteArray &line : err.split('\n'))
        if (line.startsWith("vantorel: ") && !is_closing_line(line)) lines << line;
    return lines;
}

QList<QByteArray> failure_lines(QProcess &process) { return file_lines(process.readAllStandardError()); }

QByteArray file_bytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestAppRun : public QObject {
    Q_OBJECT

    QTemporaryDir *m_pDir = nullptr;

    QString dir() const { return m_pDir->path(); }
    QString profile() const { return dir() + QStringLiteral("/config/vantorel.INI"); }

    // A display-less offscreen run with the profile and everything else in the temporary folder.
    QProcessEnvironment environment(bool offscreen = true) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (offscreen) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), dir());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir());
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + dir() + "/no-bus");
        return env;
    }

    void start(QProcess &process, const QStringList &arguments, bool offscreen = true) {
        process.setProcessEnvironment(environment(offscreen));
        process.setWorkingDirectory(dir());
        process.start(program, arguments);
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
    }

    void put_profile(const QByteArray &content) {
        QDir().mkpath(dir() + QStringLiteral("/config"));
        QFile file(profile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void expect_png(const QString &name) {
        png_reader::PngImage png = png_reader::read_png_file((dir() + "/" + name).toStdString());
        QVERIFY2(png.ok, qPrintable(name + ": " + QString::fromStdString(png.error)));
    }

private slots:
    void init() {
        m_pDir = new QTemporaryDir;
        QVERIFY(m_pDir->isValid());
    }
    void cleanup() { delete m_pDir; }

    // Started with two files and no profile: both converted, the profile written with the defaults and
    // the counts, and the program gone soon after the last file.
    void firstStartConvertsAndEnds() {
        write_gif(dir() + "/a.gif");
        write_gif(dir() + "/b.gif");
        QProcess process;
        start(process, {dir() + "/a.gif", dir() + "/b.gif"});
        QVERIFY(process.waitForFinished(20000));
        QDateTime ended = QDateTime::currentDateTime();
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);

        expect_png("a.png");
        expect_png("b.png");
        QDateTime last = QFileInfo(dir() + "/b.png").lastModified();
        QVERIFY2(last.msecsTo(ended) < 1000,
                 qPrintable(QStringLiteral("ended %1 ms after the last file").arg(last.msecsTo(ended))));

        const QByteArray date = today().toLatin1();
        QCOMPARE(file_bytes(profile()), "[Info]\n"
                                        "FirstExecution=" + date + "\n"
                                        "LastExecution=" + date + "\n"
                                        "Instances=1\n"
                                        "GifsConverted=2\n"
                                        "\n"
                                        "[Config]\n"
                                        "Interlaced=0\n"
                                        "DeleteGIF=0\n"
                                        "Histograms=1\n"
                                        "SoftwareChunk=1\n"
                                        "Smallest=0\n"
                                        "AnimatedGIF=0\n"
                                        "PngNames=0\n"
                                        "KeepDates=0\n"
                                        "Scale=1\n"
                                        "Plays=-1\n"
                                        "SkipExisting=0\n"
                                        "OutputToFolder=0\n"
                                        "KeepFolders=1\n"
                                        "\n"
                                        "[Navigation]\n"
                                        "OutputFolder=\n"
                                        "LastPos=\n");
    }

    // A folder on the command line stands for the GIF files of its tree; the program ends only once
    // the walk and the conversions are done.
    void folderOnTheCommandLine() {
        QVERIFY(QDir().mkpath(dir() + "/tree/sub"));
        for (const char *name : {"/a.gif", "/tree/x.gif", "/tree/sub/y.GIF"}) write_gif(dir() + name);
        QProcess process;
        start(process, {dir() + "/a.gif", dir() + "/tree"});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        expect_png("a.png");
        expect_png("tree/x.png");
        expect_png("tree/sub/y.png");
        QVERIFY(file_bytes(profile()).contains("GifsConverted=3\n"));
    }

    // A profile from earlier runs: its switches reach the converter, the counters go on from it,
    // a FirstExecution present but empty stays empty, and what the program does not own is kept.
    // Arguments that look like toolkit options are files like any other.
    void laterStartContinuesTheProfile() {
        // Two of six colours in use, the last and the first: the smallest files hold only those two.
        using namespace gif_writer;
        write_bytes(dir() + "/a.gif", GifWriter()
                                          .header()
                                          .screen(4, 2, {{200, 10, 10}, {10, 200, 10}, {10, 10, 200}, {200, 200, 10},
                                                         {10, 200, 200}, {200, 10, 200}})
                                          .image(4, 2, {5, 0, 0, 5, 0, 5, 5, 0})
                                          .trailer()
                                          .bytes());
        put_profile("; kept as it is\n"
                    "[Info]\n"
                    "Instances=41\n"
                    "GifsConverted=7\n"
                    "FirstExecution=\n"
                    "[Config]\n"
                    "Interlaced=1\n"
                    "Histograms=0\n"
                    "Smallest=1\n"
                    "[Navigation]\n"
                    "LastPos=/pics/x, \"y\"; z\\w.gif\n"
                    "[Other]\n"
                    "Key=value\n");
        QProcess process;
        start(process, {QStringLiteral("-platform"), QStringLiteral("nothing.gif"), dir() + "/a.gif"});
        QVERIFY(process.waitForFinished(20000));
        // Two of the files named do not exist (this run has no display, so it says so).
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(failure_lines(process), QList<QByteArray>({"vantorel: -platform: No such file or directory",
                                                            "vantorel: nothing.gif: No such file or directory"}));

        png_reader::PngImage png = png_reader::read_png_file((dir() + "/a.png").toStdString());
        QVERIFY(png.ok);
        QCOMPARE(png.interlace, 1);
        QVERIFY(png.hist.empty());
        QCOMPARE(png.palette.size(), size_t(2));

        QCOMPARE(file_bytes(profile()), "; kept as it is\n"
                                        "[Info]\n"
                                        "Instances=42\n"
                                        "GifsConverted=10\n"
                                        "FirstExecution=\n"
                                        "LastExecution=" + today().toLatin1() + "\n"
                                        "[Config]\n"
                                        "Interlaced=1\n"
                                        "Histograms=0\n"
                                        "Smallest=1\n"
                                        "DeleteGIF=0\n"
                                        "SoftwareChunk=1\n"
                                        "AnimatedGIF=0\n"
                                        "PngNames=0\n"
                                        "KeepDates=0\n"
                                        "Scale=1\n"
                                        "Plays=-1\n"
                                        "SkipExisting=0\n"
                                        "OutputToFolder=0\n"
                                        "KeepFolders=1\n"
                                        "[Navigation]\n"
                                        "LastPos=/pics/x, \"y\"; z\\w.gif\n"
                                        "OutputFolder=\n"
                                        "[Other]\n"
                                        "Key=value\n");
    }

    // The profile's place of the outputs and its choice for an existing output: a folder on the command
    // line keeps its name and tree in the output folder, a GIF whose output exists there is skipped, and
    // the profile keeps every choice.
    void profileSendsTheOutputsToItsFolder() {
        QVERIFY(QDir().mkpath(dir() + "/in/photos/2019"));
        write_gif(dir() + "/in/photos/2019/x.gif");
        write_gif(dir() + "/in/y.gif");
        QDir().mkpath(dir() + "/out");
        QFile kept(dir() + "/out/y.png");
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("kept");
        kept.close();
        const QByteArray folder = QFile::encodeName(dir() + "/out");
        put_profile("[Config]\nOutputToFolder=1\nKeepFolders=1\nSkipExisting=1\n[Navigation]\nOutputFolder=" + folder +
                    "\n");
        QProcess process;
        start(process, {dir() + "/in/photos", dir() + "/in/y.gif"});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);  // a skipped file is no failure
        expect_png("out/photos/2019/x.png");
        QCOMPARE(file_bytes(dir() + "/out/y.png"), QByteArray("kept"));
        QVERIFY(!QFileInfo::exists(dir() + "/in/photos/2019/x.png"));
        const QByteArray saved = file_bytes(profile());
        for (const QByteArray &line : {QByteArray("\nOutputToFolder=1\n"), QByteArray("\nKeepFolders=1\n"),
                                       QByteArray("\nSkipExisting=1\n"), "\nOutputFolder=" + folder + "\n"})
            QVERIFY2(saved.contains(line), saved.constData());
    }

    // The profile's sprite sheet, scale, names, dates and plays reach the converter and are kept.
    void newChoicesOfTheProfileReachTheConverter() {
        using namespace gif_writer;
        write_bytes(dir() + "/a.gif", GifWriter()
                                          .header()
                                          .screen(3, 2, grey_map(2))
                                          .graphic_control(-1, 20)
                                          .image(3, 2, {0, 1, 0, 1, 0, 1})
                                          .graphic_control(-1, 30)
                                          .image(3, 2, {1, 0, 1, 0, 1, 0})
                                          .trailer()
                                          .bytes());
        const QDateTime then(QDate(2015, 3, 4), QTime(5, 6, 7), Qt::UTC);
        {
            QFile source(dir() + "/a.gif");
            QVERIFY(source.open(QIODevice::ReadWrite));
            QVERIFY(source.setFileTime(then, QFileDevice::FileModificationTime));
        }
        const QByteArray config = "[Config]\nAnimatedGIF=4\nPngNames=1\nKeepDates=1\nScale=2\nPlays=0\n";
        put_profile(config);
        QProcess process;
        start(process, {dir() + "/a.gif"});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        const png_reader::PngImage sheet = png_reader::read_png_file((dir() + "/a-sheet.png").toStdString());
        QVERIFY(sheet.ok);
        QCOMPARE(sheet.width, 6u);  // two cells of 6 x 4, one above the other: nearer square than side by side
        QCOMPARE(sheet.height, 8u);
        QVERIFY(file_bytes(dir() + "/a-sheet.json").contains("\"duration\": 300"));
        for (const char *name : {"/a-sheet.png", "/a-sheet.json"})
            QCOMPARE(QFileInfo(dir() + name).lastModified().toUTC(), then);
        QVERIFY2(file_bytes(profile()).contains(config), file_bytes(profile()).constData());
    }

    // A profile from before the list of ways to write an animated GIF: its animated PNG switch chooses
    // the animated PNG, and the list's own value is saved beside it, which is read from then on.
    void animatedPngSwitchOfAnOlderProfileChoosesTheAnimatedPng() {
        using namespace gif_writer;
        const std::vector<uint8_t> gif = GifWriter()
                                             .header()
                                             .screen(2, 1, grey_map(2))
                                             .image(2, 1, {0, 1})
                                             .image(2, 1, {1, 0})
                                             .trailer()
                                             .bytes();
        for (const char *name : {"/a.gif", "/b.gif"})
            std::ofstream((dir() + name).toStdString(), std::ios::binary)
                .write(reinterpret_cast<const char *>(gif.data()), std::streamsize(gif.size()));
        put_profile("[Config]\nAnimatedPNG=1\n");
        QProcess first;
        start(first, {dir() + "/a.gif"});
        QVERIFY(first.waitForFinished(20000));
        QCOMPARE(first.exitCode(), 0);
        QVERIFY(png_reader::walk_chunks(png_reader::read_file_bytes((dir() + "/a.png").toStdString())).find("acTL") !=
                nullptr);
        QVERIFY(!QFileInfo::exists(dir() + "/a.p01"));
        QVERIFY(file_bytes(profile()).contains("[Config]\nAnimatedPNG=1\nInterlaced=0\n"));
        QVERIFY(file_bytes(profile()).contains("\nAnimatedGIF=2\n"));

        // The list's value wins over the old switch once it is there.
        put_profile("[Config]\nAnimatedPNG=1\nAnimatedGIF=1\n");
        QProcess second;
        start(second, {dir() + "/b.gif"});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        expect_png("b-001.png");
        expect_png("b-002.png");
        QVERIFY(!QFileInfo::exists(dir() + "/b.png"));
        QVERIFY(file_bytes(profile()).contains("\nAnimatedPNG=1\nAnimatedGIF=1\n"));
    }

    // Started without files the program keeps running; killed, it has written only the dates.
    void terminatedRunSavesNoCounters() {
        put_profile("[Info]\nInstances=41\nGifsConverted=7\n");
        QProcess process;
        start(process, {});
        QTRY_VERIFY_WITH_TIMEOUT(file_bytes(profile()).contains("LastExecution="), 10000);
        QCOMPARE(process.state(), QProcess::Running);
        process.kill();
        QVERIFY(process.waitForFinished(10000));

        const QByteArray date = today().toLatin1();
        QCOMPARE(file_bytes(profile()), "[Info]\n"
                                        "Instances=41\n"
                                        "GifsConverted=7\n"
                                        "FirstExecution=" + date + "\n"
                                        "LastExecution=" + date + "\n");
    }

    // --help and --version are answered on standard output before anything starts, also without a
    // display: no window, nothing converted, the profile untouched. The first of them counts.
    void answersHelpAndVersionWithoutStarting_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("offscreen");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("lastLine");
        const QString usage = QStringLiteral("Usage: vantorel [FILE]...");
        const QString version = QStringLiteral("vantorel (Vantorel) " VANTOREL_VERSION);
        const QString home = QStringLiteral("Vantorel home page: " VANTOREL_HOMEPAGE);
        const QString warranty = QStringLiteral("There is NO WARRANTY, to the extent permitted by law.");
        QTest::newRow("help") << QStringList{"--help"} << true << usage << home;
        QTest::newRow("version") << QStringList{"--version"} << true << version << warranty;
        QTest::newRow("help, no display") << QStringList{"--help"} << false << usage << home;
        QTest::newRow("version, no display") << QStringList{"--version"} << false << version << warranty;
        QTest::newRow("after a file") << QStringList{"a.gif", "--version", "--help"} << true << version << warranty;
    }
    void answersHelpAndVersionWithoutStarting() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, offscreen);
        QFETCH(QString, firstLine);
        QFETCH(QString, lastLine);
        write_gif(dir() + "/a.gif");
        const QByteArray before = "[Info]\nInstances=41\nGifsConverted=7\n";
        put_profile(before);
        QProcess process;
        start(process, arguments, offscreen);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        QCOMPARE(out.section(QLatin1Char('\n'), 0, 0), firstLine);
        QCOMPARE(out.section(QLatin1Char('\n'), -2, -2), lastLine);
        if (firstLine.startsWith(QLatin1String("Usage")))
            QVERIFY(out.contains(QStringLiteral("\nReport bugs to: " VANTOREL_BUG_URL "\n")));
        QCOMPARE(process.readAllStandardError(), QByteArray());
        QCOMPARE(file_bytes(profile()), before);
        QVERIFY(!QFile::exists(dir() + "/a.png"));
    }

    // After "--" every argument is a file: a GIF named --help is converted, and the run is counted.
    void doubleDashEndsTheOptions() {
        write_gif(dir() + "/--help");
        QProcess process;
        start(process, {QStringLiteral("--"), QStringLiteral("--help")});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        expect_png("--help.png");
        const QByteArray profile_text = file_bytes(profile());
        QVERIFY2(profile_text.contains("Instances=1\n") && profile_text.contains("GifsConverted=1\n"),
                 profile_text.constData());
    }

    // No display at all: files given are converted off screen; without files the program says why it
    // cannot run.
    void withoutDisplay() {
        write_gif(dir() + "/a.gif");
        QProcess convert;
        start(convert, {dir() + "/a.gif"}, false);
        QVERIFY(convert.waitForFinished(20000));
        QCOMPARE(convert.exitCode(), 0);
        QCOMPARE(failure_lines(convert), QList<QByteArray>());
        expect_png("a.png");

        const QByteArray saved = file_bytes(profile());
        QProcess idle;
        start(idle, {}, false);
        QVERIFY(idle.waitForFinished(20000));
        QVERIFY(idle.exitCode() != 0);
        QVERIFY2(idle.readAllStandardError().contains("no display"), "the reason is on stderr");
        QCOMPARE(file_bytes(profile()), saved);
    }

    // Without a display, the files of a folder whose walk is slow reach the worker with long pauses
    // between them (it waits for them within its batch, the walk still going): a file that failed
    // early still makes the exit status 1, though the files after it converted whole.
    void withoutDisplayEveryBatchCounts() {
        // The walk: tree/0 (slow), tree/a.gif (queued alone, and it fails), tree/b (slower), tree/c.gif.
        make_slow_links(dir() + "/tree/0", 100, dir() + "/chain");
        make_slow_links(dir() + "/tree/b", 150, dir() + "/chain");
        if (QTest::currentTestFailed()) return;
        QFile text(dir() + "/tree/a.gif");
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a GIF\n");
        text.close();
        write_gif(dir() + "/tree/c.gif");
        QProcess process;
        start(process, {dir() + "/tree"}, false);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(failure_lines(process),
                 QList<QByteArray>({"vantorel: " + QFile::encodeName(dir()) + "/tree/a.gif: not a GIF file"}));
        QCOMPARE(process.exitCode(), 1);
        expect_png("tree/c.png");
    }

    // Ended by a signal while it writes large images (files on the command line, no display), the
    // program leaves no temporary file behind: its handler removes those of every writing thread.
    void aSignalWhileWritingLeavesNoTemporary_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void aSignalWhileWritingLeavesNoTemporary() {
        QFETCH(int, signal);
        static const std::vector<uint8_t> big = large_gif(2, 2000);
        write_bytes(dir() + "/big.gif", big);
        QProcess process;
        start(process, {dir() + "/big.gif"}, false);
        QTRY_VERIFY_WITH_TIMEOUT(temporaries_written(process, dir()) >= 1, 20000);
        QCOMPARE(::kill(static_cast<pid_t>(process.processId()), signal), 0);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(temporaries_in(dir()), 0);
        QCOMPARE(file_bytes(dir() + "/big.gif"),
                 QByteArray(reinterpret_cast<const char *>(big.data()), static_cast<int>(big.size())));
    }

    // Without a display nobody sees the window: each file that failed is a line on standard error with
    // its reason, and the exit status is 1. A folder's files count as any other.
    void withoutDisplayFailuresAreLinesAndStatus() {
        write_gif(dir() + "/a.gif");
        QVERIFY(QDir().mkpath(dir() + "/tree"));
        QFile text(dir() + "/tree/text.gif");
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a GIF\n");
        text.close();
        QProcess process;
        start(process, {dir() + "/missing.gif", dir() + "/a.gif", dir() + "/tree"}, false);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QByteArray d = QFile::encodeName(dir());
        const QByteArray err = process.readAllStandardError();
        QCOMPARE(file_lines(err), QList<QByteArray>({"vantorel: " + d + "/missing.gif: No such file or directory",
                                                     "vantorel: " + d + "/tree/text.gif: not a GIF file"}));
        // Its last line says what the run did, as vantorel-cli's closing line: the bytes of a.png
        // from those of a.gif.
        const QByteArray closing = "vantorel: 1 file converted, 2 failed, 0 skipped, 1 PNG file written: " +
                                   QByteArray::number(QFileInfo(dir() + "/a.png").size()) + " bytes from " +
                                   QByteArray::number(QFileInfo(dir() + "/a.gif").size()) + " bytes of GIF";
        QVERIFY2(err.endsWith(closing + "\n"), err.constData());
        expect_png("a.png");
        QVERIFY(file_bytes(profile()).contains("GifsConverted=3\n"));
    }

    // Without a display, the names in the lines are quoted as vantorel-cli quotes them: a name with a
    // line break stays on its line, and one with terminal escapes sends none of them to the terminal.
    // A named folder without GIF files is said, and fails nothing.
    void withoutDisplayNamesAreQuotedAndAnEmptyFolderIsSaid() {
        const QByteArray d = QFile::encodeName(dir());
        const QByteArray broken = d + "/line\nbreak.gif", escaping = d + "/esc\x1b]0;title\x07\x1b[2J.gif";
        for (const QByteArray &name : {broken, escaping}) {
            QFile text(QFile::decodeName(name));
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("not a GIF\n");
        }
        QVERIFY(QDir().mkpath(dir() + "/empty/below"));
        QProcess process;
        start(process, {QFile::decodeName(broken), dir() + "/empty", QFile::decodeName(escaping)}, false);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(!err.contains('\x1b') && !err.contains('\x07'), err.constData());
        QList<QByteArray> lines = file_lines(err);
        std::sort(lines.begin(), lines.end());  // the walk's note comes on a thread of its own
        QCOMPARE(lines, QList<QByteArray>({"vantorel: '" + d + "/esc'$'\\033'']0;title'$'\\a\\033''[2J.gif': not a GIF file",
                                           "vantorel: '" + d + "/line'$'\\n''break.gif': not a GIF file",
                                           "vantorel: " + d + "/empty: note: no GIF file in this folder or below it"}));
    }

    // A damaged file whose images are all written is recovered: its line says so, and it fails nothing.
    void withoutDisplayRecoveredFilesAreLinesNotFailures() {
        using namespace gif_writer;
        const std::vector<uint8_t> cut = GifWriter().header().screen(4, 2, grey_map(4)).image(4, 2, {0, 1, 2, 3, 3, 2, 1, 0}).bytes();
        std::ofstream((dir() + "/cut.gif").toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char *>(cut.data()), static_cast<std::streamsize>(cut.size()));
        QProcess process;
        start(process, {dir() + "/cut.gif"}, false);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(failure_lines(process),
                 QList<QByteArray>({"vantorel: " + QFile::encodeName(dir()) + "/cut.gif: recovered: the file ends after image 1"}));
        expect_png("cut.png");
    }
};

QTEST_GUILESS_MAIN(TestAppRun)
#include "test_app_run.moc"
