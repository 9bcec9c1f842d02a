// Open requests over the D-Bus session bus. Runs inside dbus-run-session (a private bus), whose
// service folder holds a service file that starts the program from the build.
//
// First the frame window's service in this process, called from a second bus connection, with the
// queue looked at directly; then the program itself: started by the bus on the first Open, converting
// what it is sent, and a second copy that finds the name taken and still converts its own files.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <csignal>
#include <fstream>

#include "batch.h"
#include "gif_writer.h"
#include "png_reader.h"
#include "vantorel_app.h"
#include "vantorel_frame.h"

namespace {

const QString service = QStringLiteral("org.vantorel.Vantorel");
const QString object = QStringLiteral("/org/vantorel/Vantorel");
const QString application_interface = QStringLiteral("org.freedesktop.Application");
const QString shell_interface = QStringLiteral("org.vantorel.Vantorel.Shell");

// The requests reach the application's worker, which is never started here: its queue is looked at.
std::vector<std::string> queued() { return theApp.worker->queued_paths(); }

void write_gif(const QString &path) {
    using namespace gif_writer;
    std::vector<uint8_t> gif = GifWriter().header().screen(2, 2, grey_map(2)).image(2, 2, {0, 1, 1, 0}).trailer().bytes();
    std::ofstream(path.toStdString(), std::ios::binary).write(reinterpret_cast<const char *>(gif.data()),
                                                              static_cast<std::streamsize>(gif.size()));
}

bool png_ok(const QString &path) { return png_reader::read_png_file(path.toStdString()).ok; }

}  // namespace

class TestAppDbus : public QObject {
    Q_OBJECT

    QDBusConnection m_client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
    CVantorelFrame *m_pFrame = nullptr;
    QTemporaryDir m_dir;
    uint m_activatedPid = 0;

    // Sends a call from the client connection and waits for its answer while this thread goes on
    // serving the frame's side.
    QDBusMessage call(const QString &interface, const QString &method, const QVariantList &arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(service, object, interface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = m_client.asyncCall(message, 20000);
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 25000)) return QDBusMessage();
        return pending.reply();
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_client.isConnected(), "run inside dbus-run-session");
        QVERIFY(m_dir.isValid());
        m_pFrame = new CVantorelFrame;
        theApp.ConnectFrame(m_pFrame);
        QVERIFY(m_pFrame->StartService());
    }

    void cleanupTestCase() {
        delete m_pFrame;
        theApp.worker.reset();
        if (m_activatedPid != 0) kill(static_cast<pid_t>(m_activatedPid), SIGTERM);
    }

    void init() { theApp.worker = std::make_unique<ConversionWorker>(); }

    void execute_data() {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("error");  // empty: a normal reply
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QByteArray>("path");  // queued when accepted

        const QString x511(511, QLatin1Char('x'));
        QTest::newRow("open request") << "system" << "[open(\"/p/a.gif\")]" << "" << true << QByteArray("/p/a.gif");
        QTest::newRow("topic in other case") << "SyStEm" << "[open(\"/p/a.gif\")]" << "" << true << QByteArray("/p/a.gif");
        QTest::newRow("only the first request") << "system" << "[open(\"/a.gif\")][open(\"/b.gif\")]" << "" << true
                                                << QByteArray("/a.gif");
        QTest::newRow("no double quote") << "system" << "[open(/p/a.gif)]" << "" << false << QByteArray();
        QTest::newRow("UTF-8 path") << "system" << "[open(\"/p/caf\u00e9.gif\")]" << "" << true
                                    << QByteArray("/p/caf\xc3\xa9.gif");
        // 519 characters are read: the prefix (7), the path, and its closing quote at index 518.
        QTest::newRow("closing quote at the 519th character")
            << "system" << "[open(\"" + x511 + "\")]" << "" << true << x511.toLatin1();
        QTest::newRow("closing quote cut off") << "system" << "[open(\"" + x511 + "x\")]" << "" << false << QByteArray();
        QTest::newRow("wrong topic") << "systems" << "[open(\"/p/a.gif\")]"
                                     << "org.vantorel.Vantorel.Error.UnknownTopic" << false << QByteArray();
        // U+017F folds to 's' under Unicode case folding; the topic is compared in ASCII only.
        QTest::newRow("look-alike topic") << "\u017Fystem" << "[open(\"/p/a.gif\")]"
                                          << "org.vantorel.Vantorel.Error.UnknownTopic" << false << QByteArray();
    }

    void execute() {
        QFETCH(QString, topic);
        QFETCH(QString, command);
        QFETCH(QString, error);
        QFETCH(bool, accepted);
        QFETCH(QByteArray, path);

        QDBusMessage reply = call(shell_interface, QStringLiteral("Execute"), {topic, command});
        if (!error.isEmpty()) {
            QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
            QCOMPARE(reply.errorName(), error);
        } else {
            QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
            QCOMPARE(reply.arguments().value(0).toBool(), accepted);
        }
        std::vector<std::string> want;
        if (accepted) want.push_back(path.toStdString());
        QCOMPARE(queued(), want);
    }

    void open_data() {
        QTest::addColumn<QStringList>("uris");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QList<QByteArray>>("paths");

        QTest::newRow("files in order, names byte for byte")
            << QStringList{"file:///p/a%20b.gif", "file:///p/%FF%22.gif", "file://localhost/p/c.gif"} << false
            << QList<QByteArray>{"/p/a b.gif", "/p/\xff\".gif", "/p/c.gif"};
        QTest::newRow("no files") << QStringList{} << false << QList<QByteArray>{};
        QTest::newRow("one URI that is no local file refuses all")
            << QStringList{"file:///p/a.gif", "https://example.org/b.gif"} << true << QList<QByteArray>{};
        QTest::newRow("another machine") << QStringList{"file://server/p/a.gif"} << true << QList<QByteArray>{};
    }

    void open() {
        QFETCH(QStringList, uris);
        QFETCH(bool, refused);
        QFETCH(QList<QByteArray>, paths);

        QDBusMessage reply = call(application_interface, QStringLiteral("Open"), {uris, QVariantMap()});
        if (refused) {
            QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
            QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        } else {
            QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        }
        std::vector<std::string> want;
        for (const QByteArray &path : paths) want.push_back(path.toStdString());
        QCOMPARE(queued(), want);
    }

    // A folder stands for the GIF files of its tree, in path order, between the arrival's other paths;
    // the walk runs on after the answer, so the queue is watched until it is complete.
    void openAndExecuteOfAFolder() {
        const QString tree = m_dir.filePath(QStringLiteral("tree"));
        for (const char *name : {"b.gif", "a.GIF", "sub/c.gif"}) {
            QVERIFY(QDir().mkpath(QFileInfo(tree + "/" + name).path()));
            write_gif(tree + "/" + name);
        }
        QFile(tree + "/notes.txt").open(QIODevice::WriteOnly);
        const std::string t = QFile::encodeName(tree).toStdString();

        QStringList uris = {QStringLiteral("file:///p/first.gif"), QUrl::fromLocalFile(tree).toString(),
                            QStringLiteral("file:///p/last.gif")};
        QCOMPARE(call(application_interface, QStringLiteral("Open"), {uris, QVariantMap()}).type(),
                 QDBusMessage::ReplyMessage);
        std::vector<std::string> want = {"/p/first.gif", t + "/a.GIF", t + "/b.gif", t + "/sub/c.gif", "/p/last.gif"};
        QTRY_VERIFY(!theApp.worker->arrivals_pending());
        QCOMPARE(queued(), want);

        QDBusMessage reply = call(shell_interface, QStringLiteral("Execute"),
                                  {QStringLiteral("system"), QStringLiteral("[open(\"%1/sub\")]").arg(tree)});
        QCOMPARE(reply.arguments().value(0).toBool(), true);
        want.push_back(t + "/sub/c.gif");
        QTRY_VERIFY(!theApp.worker->arrivals_pending());
        QCOMPARE(queued(), want);
    }

    void activateAndActions() {
        QCOMPARE(call(application_interface, QStringLiteral("Activate"), {QVariantMap()}).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(call(application_interface, QStringLiteral("ActivateAction"),
                      {QStringLiteral("quit"), QVariantList(), QVariantMap()})
                     .type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY(queued().empty());
    }

    // The program itself: the bus starts it for the first Open (the service file names the build's
    // program), it converts what Open and Execute send, and a second copy started with a file cannot
    // take the name but converts its file and ends.
    void programServesTheBus() {
        m_pFrame->EndService();
        QDBusConnectionInterface *bus = m_client.interface();
        QVERIFY(!bus->isServiceRegistered(service));

        const QString dir = m_dir.path();
        write_gif(dir + "/a.gif");
        write_gif(dir + "/b b.gif");
        write_gif(dir + "/c.gif");

        QDBusMessage reply = call(application_interface, QStringLiteral("Open"),
                                  {QStringList{QUrl::fromLocalFile(dir + "/a.gif").toString(QUrl::FullyEncoded)},
                                   QVariantMap()});
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        m_activatedPid = bus->servicePid(service);
        QVERIFY(m_activatedPid != 0);
        QTRY_VERIFY_WITH_TIMEOUT(png_ok(dir + "/a.png"), 20000);

        reply = call(shell_interface, QStringLiteral("Execute"),
                     {QStringLiteral("system"), "[open(\"" + dir + "/b b.gif\")]"});
        QCOMPARE(reply.arguments().value(0).toBool(), true);
        QTRY_VERIFY_WITH_TIMEOUT(png_ok(dir + "/b b.png"), 20000);

        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + "/second-config");
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(VANTOREL_PROGRAM), {dir + "/c.gif"});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(png_ok(dir + "/c.png"));
        QCOMPARE(bus->servicePid(service).value(), m_activatedPid);
    }
};

QTEST_MAIN(TestAppDbus)
#include "test_app_dbus.moc"
