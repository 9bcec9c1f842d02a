// The window's batch jobs with the real converter, under the offscreen platform: the output folder and
// the folders of dropped trees (held against the headless tool's -r -o), an existing output skipped,
// addresses dropped from a browser fetched from an HTTPS server of the test on 127.0.0.1, and the free
// space of a small file system the outputs go to.
#include <sys/mount.h>

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include "batch.h"
#include "convert_dialog.h"
#include "dialog_units.h"
#include "gif_writer.h"
#include "png_reader.h"
#include "resource.h"
#include "translations.h"

namespace {

std::vector<uint8_t> small_gif(uint8_t shade) {
    using namespace gif_writer;
    return GifWriter().header().screen(4, 2, grey_map(4)).image(4, 2, {0, 1, 2, shade, 3, 2, 1, 0}).trailer().bytes();
}

void write_file(const QString &path, const std::vector<uint8_t> &bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
}

QByteArray file_bytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The files below folder, as paths relative to it, sorted.
QStringList files_below(const QString &folder) {
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

QString text_of(QWidget *dialog, int id) { return qobject_cast<QLabel *>(find_control(dialog, id))->text(); }

// Answers the next folder dialog with folder.
void choose_in_next_dialog(const QString &folder) {
    QTimer::singleShot(0, [folder] {
        auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(chooser != nullptr);
        QCOMPARE(chooser->fileMode(), QFileDialog::Directory);
        chooser->setDirectory(QFileInfo(folder).path());
        chooser->selectFile(folder);
        static_cast<QDialog *>(chooser)->accept();
    });
}

// An HTTPS server on 127.0.0.1 with a certificate made for the test, whose answers are set by path.
class HttpsServer : public QObject {
public:
    struct Answer {
        QByteArray head;  // status line and headers, each ended by "\r\n"
        QByteArray body;
        bool hang = false;  // never answers
    };

    // Makes the key and the certificate with openssl; false (and why) when that cannot be done.
    bool Start(const QString &folder, QString *why) {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days",
                       "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                       folder + "/key.pem", "-out", folder + "/cert.pem"});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            *why = QStringLiteral("openssl cannot make a certificate: ") + openssl.errorString() +
                   QString::fromLocal8Bit(openssl.readAllStandardError());
            return false;
        }
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(folder + "/cert.pem");
        const QSslKey key(file_bytes(folder + "/key.pem"), QSsl::Ec);
        if (certificates.isEmpty() || key.isNull()) {
            *why = QStringLiteral("the certificate made cannot be read");
            return false;
        }
        QSslConfiguration server = QSslConfiguration::defaultConfiguration();
        server.setLocalCertificate(certificates.front());
        server.setPrivateKey(key);
        m_server.setSslConfiguration(server);
        // The program trusts the test's certificate as it trusts the authorities of the system.
        QSslConfiguration client = QSslConfiguration::defaultConfiguration();
        client.addCaCertificate(certificates.front());
        QSslConfiguration::setDefaultConfiguration(client);
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) Serve(socket);
        });
        if (!m_server.listen(QHostAddress::LocalHost, 0)) {
            *why = QStringLiteral("no port on 127.0.0.1: ") + m_server.errorString();
            return false;
        }
        return true;
    }
    QUrl Url(const QString &path) const {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    std::map<QByteArray, Answer> answers;  // by the path of the request line, as sent
    QList<QByteArray> asked;

private:
    void Serve(QTcpSocket *socket) {
        auto *request = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, [socket, request] {
            delete request;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n")) return;
            const QByteArray path = request->split(' ').value(1);
            request->clear();
            asked << path;
            const auto found = answers.find(path);
            if (found == answers.end()) {
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
                return;
            }
            if (found->second.hang) return;
            socket->write(found->second.head + "\r\n" + found->second.body);
            socket->flush();
        });
    }

    QSslServer m_server;
};

// A small file system of its own, mounted for the test where that is allowed (root).
class SmallDisk {
public:
    SmallDisk(const QString &folder, const char *options) : m_folder(QFile::encodeName(folder)) {
        QDir().mkpath(folder);
        m_mounted = mount("vantorel-test", m_folder.constData(), "tmpfs", 0, options) == 0;
        m_error = m_mounted ? 0 : errno;
    }
    ~SmallDisk() {
        if (m_mounted) umount2(m_folder.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QByteArray why_not() const { return QByteArray("no tmpfs could be mounted here: ") + std::strerror(m_error); }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    int m_error = 0;
};

}  // namespace

class TestWindowJobs : public QObject {
    Q_OBJECT

    std::string m_lastPos;
    std::unique_ptr<ConversionWorker> m_worker;
    std::unique_ptr<CConvertDialog> m_dialog;

    CConvertDialog *open_window(const OutputChoice &output = OutputChoice()) {
        m_worker = std::make_unique<ConversionWorker>();  // the real converter
        ConversionOptions options;
        options.write.histogram_chunk = options.write.software_chunk = 1;
        m_dialog = std::make_unique<CConvertDialog>(&m_lastPos, options, *m_worker, output);
        return m_dialog.get();
    }
    void drop(const QList<QUrl> &urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_dialog.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_dialog.get(), &dropped);
    }
    // Waits until every file dropped so far is done: fetches ended, the walk and the queue empty, the
    // batch over.
    bool all_done(int processed) {
        return QTest::qWaitFor([&] {
            return m_dialog->FetchesPending() == 0 && !m_worker->arrivals_pending() && m_worker->files_waiting() == 0 &&
                   m_worker->files_processed() == processed && !m_worker->batch_progress().running;
        }, 20000);
    }
    // The reasons of the batch's failed files, by path.
    std::map<std::string, std::string> failures() const {
        std::map<std::string, std::string> reasons;
        for (const FailedFile &file : m_worker->failures().kept) reasons[file.path] = file.reason;
        return reasons;
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        install_translations(QLocale());
    }
    void cleanup() {
        m_dialog.reset();
        m_worker.reset();
    }

    // With an output folder chosen, the outputs of dropped trees land where vantorel-cli -r -o puts
    // them, each tree under its own name; without "Keep the folders", all in the folder itself, where
    // a second GIF of the same name cannot replace the first one's output.
    void outputFolderKeepsDroppedTreesApartAsTheCliDoes() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString source = root.filePath(QStringLiteral("source"));
        write_file(source + "/photos/2019/x.gif", small_gif(0));
        write_file(source + "/photos/y.gif", small_gif(1));
        write_file(source + "/scans/x.gif", small_gif(2));
        write_file(source + "/loose/z.gif", small_gif(3));
        const QString out = root.filePath(QStringLiteral("window out"));
        QVERIFY(QDir().mkpath(out));

        CConvertDialog *dialog = open_window();
        auto *place = qobject_cast<QComboBox *>(find_control(dialog, IDC_OUTPUT_PLACE));
        choose_in_next_dialog(out);
        qobject_cast<QPushButton *>(find_control(dialog, IDC_CHOOSE_FOLDER))->click();
        QCOMPARE(place->currentIndex(), 1);
        QCOMPARE(place->itemData(1).toString(), out);
        QVERIFY(find_control(dialog, IDC_KEEP_TREES)->isEnabled());
        QCOMPARE(QFile::decodeName(m_worker->output_place().folder.c_str()), out);
        drop({QUrl::fromLocalFile(source + "/photos"), QUrl::fromLocalFile(source + "/scans/"),
              QUrl::fromLocalFile(source + "/loose/z.gif")});
        QVERIFY(all_done(4));
        QCOMPARE(m_worker->files_failed(), 0);
        const QStringList window_files = files_below(out);
        QCOMPARE(window_files,
                 QStringList({"photos/2019/x.png", "photos/y.png", "scans/x.png", "z.png"}));
        for (const QString &name : window_files)
            QVERIFY2(png_reader::read_png_file((out + "/" + name).toStdString()).ok, qPrintable(name));
        QCOMPARE(files_below(source).size(), 4);  // the sources stay, with nothing beside them

        const QString cli_out = root.filePath(QStringLiteral("cli out"));
        QProcess cli;
        cli.setWorkingDirectory(source);
        cli.start(QStringLiteral(VANTOREL_CLI), {"-q", "-r", "-o", cli_out, "photos", "scans/", "loose/z.gif"});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(files_below(cli_out), window_files);

        // Without the folders of the trees: the second x.gif may not replace the first one's output.
        const QString flat = root.filePath(QStringLiteral("flat"));
        QVERIFY(QDir().mkpath(flat));
        choose_in_next_dialog(flat);
        qobject_cast<QPushButton *>(find_control(dialog, IDC_CHOOSE_FOLDER))->click();
        find_control(dialog, IDC_KEEP_TREES)->setFocus();
        QTest::keyClick(find_control(dialog, IDC_KEEP_TREES), Qt::Key_Space);
        QCOMPARE(dialog->output_choice().keep_trees, 0);
        drop({QUrl::fromLocalFile(source + "/photos"), QUrl::fromLocalFile(source + "/scans")});
        QVERIFY(all_done(7));
        QCOMPARE(files_below(flat), QStringList({"x.png", "y.png"}));
        const std::map<std::string, std::string> failed = failures();
        QCOMPARE(failed.size(), size_t(1));
        const std::string second = QFile::encodeName(source + "/scans/x.gif").toStdString();
        QVERIFY2(failed.count(second) == 1 && failed.at(second).find("will not replace") == 0,
                 failed.begin()->second.c_str());

        // Back beside each GIF: the chosen folder stays in the list for later.
        place->setCurrentIndex(0);
        dialog->UpdateData(true);
        QVERIFY(m_worker->output_place().folder.empty());
        QCOMPARE(place->count(), 2);
        QVERIFY(!find_control(dialog, IDC_KEEP_TREES)->isEnabled());
        QCOMPARE(QFile::decodeName(dialog->output_choice().folder.c_str()), flat);
    }

    // "Skip the GIF" leaves an existing output as it is and counts the GIF as skipped; "Replace"
    // replaces it.
    void existingOutputIsSkippedOrReplaced() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        write_file(root.filePath("a.gif"), small_gif(0));
        write_file(root.filePath("a.png"), {'o', 'l', 'd'});
        CConvertDialog *dialog = open_window();
        auto *existing = qobject_cast<QComboBox *>(find_control(dialog, IDC_EXISTING));
        existing->setCurrentIndex(1);
        drop({QUrl::fromLocalFile(root.filePath("a.gif"))});
        QVERIFY(all_done(1));
        QCOMPARE(file_bytes(root.filePath("a.png")), QByteArray("old"));
        QTRY_COMPARE(text_of(dialog, IDC_SKIPPED_COUNT), QStringLiteral("1 file skipped."));
        QCOMPARE(m_worker->files_failed(), 0);
        QCOMPARE(dialog->existing_choice(), 1);

        existing->setCurrentIndex(0);
        drop({QUrl::fromLocalFile(root.filePath("a.gif"))});
        QVERIFY(all_done(2));
        QVERIFY(png_reader::read_png_file(root.filePath("a.png").toStdString()).ok);
        QTRY_COMPARE(text_of(dialog, IDC_SKIPPED_COUNT), QStringLiteral("0 files skipped."));
    }

    // Addresses dropped from a browser: a GIF is fetched into the output folder (under a name of its
    // own, never over a file there, never outside the folder) and converted there; an answer that is
    // no GIF, an error of the server, a file past the size limit, a redirection to another kind of
    // address and one that takes too long are failed files with their reasons.
    void droppedAddressesAreFetchedThenConverted() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        HttpsServer server;
        QString why;
        if (!server.Start(root.path(), &why)) QSKIP(qPrintable(why));
        const std::vector<uint8_t> gif = small_gif(1);
        const QByteArray gif_bytes(reinterpret_cast<const char *>(gif.data()), qsizetype(gif.size()));
        auto ok = [](const QByteArray &body, const QByteArray &type = "image/gif") {
            return HttpsServer::Answer{"HTTP/1.1 200 OK\r\nContent-Type: " + type +
                                           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n",
                                       body};
        };
        constexpr qint64 kLimit = qint64(1) << 20;
        server.answers["/pics/cat.gif"] = ok(gif_bytes);
        server.answers["/..%2F..%2Fescape.gif"] = ok(gif_bytes);
        server.answers["/image?id=7"] = ok(gif_bytes);
        server.answers["/page.gif"] = ok("<html>no picture</html>", "text/html");
        server.answers["/huge.gif"] = ok("GIF89a" + QByteArray(kLimit, '\0'));
        // Past the limit with no length announced: the data itself ends the fetch.
        server.answers["/endless.gif"] = {"HTTP/1.1 200 OK\r\nConnection: close\r\n", "GIF89a" + QByteArray(kLimit, 'x')};
        server.answers["/away.gif"] = {"HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n", {}};
        server.answers["/slow.gif"] = {{}, {}, true};

        const QString out = root.filePath(QStringLiteral("out"));
        OutputChoice choice;
        choice.place = 1;
        choice.folder = QFile::encodeName(out).toStdString();
        CConvertDialog *dialog = open_window(choice);
        dialog->SetFetchLimits(kLimit, 30000);
        const QUrl cat = server.Url("/pics/cat.gif");
        drop({cat, server.Url("/missing.gif"), server.Url("/page.gif"), server.Url("/huge.gif"),
              server.Url("/endless.gif"), server.Url("/away.gif"), server.Url("/..%2F..%2Fescape.gif"),
              server.Url("/image?id=7"), cat});
        QCOMPARE(text_of(dialog, IDC_STATUS), QStringLiteral("Fetching 9 addresses"));
        QVERIFY(all_done(9));
        QCOMPARE(files_below(out), QStringList({"cat (2).gif", "cat (2).png", "cat.gif", "cat.png", "escape.gif",
                                                "escape.png", "image.gif", "image.png"}));
        QCOMPARE(files_below(root.path()).filter(QStringLiteral("escape")),
                 QStringList({"out/escape.gif", "out/escape.png"}));
        QCOMPARE(file_bytes(out + "/cat.gif"), gif_bytes);
        QVERIFY(png_reader::read_png_file((out + "/cat.png").toStdString()).ok);
        const std::map<std::string, std::string> failed = failures();
        auto reason = [&](const char *path) {
            const auto found = failed.find(server.Url(QString::fromLatin1(path)).toString().toStdString());
            return found != failed.end() ? QString::fromStdString(found->second) : QStringLiteral("<not failed>");
        };
        QCOMPARE(int(failed.size()), 5);
        QCOMPARE(reason("/missing.gif"), QStringLiteral("the server answered 404 Not Found"));
        QCOMPARE(reason("/page.gif"), QStringLiteral("not a GIF file"));
        QCOMPARE(reason("/huge.gif"), QStringLiteral("larger than 1 MB, the most that a dropped address may bring"));
        QCOMPARE(reason("/endless.gif"), QStringLiteral("larger than 1 MB, the most that a dropped address may bring"));
        QCOMPARE(reason("/away.gif"), QStringLiteral("redirected to an address that is not followed: file:///etc/passwd"));
        QTRY_COMPARE(text_of(dialog, IDC_FAILED_COUNT), QStringLiteral("5 files failed."));

        // Beside the sources, a fetched file goes to the download folder; a fetch past the time limit fails.
        const QString downloads = root.filePath(QStringLiteral("downloads"));
        const QString config = root.filePath(QStringLiteral("config"));
        QVERIFY(QDir().mkpath(config));
        QFile dirs(config + "/user-dirs.dirs");
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOWNLOAD_DIR=\"" + QFile::encodeName(downloads) + "\"\n");
        dirs.close();
        const QByteArray saved_config = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        qobject_cast<QComboBox *>(find_control(dialog, IDC_OUTPUT_PLACE))->setCurrentIndex(0);
        dialog->SetFetchLimits(kLimit, 300);
        drop({cat, server.Url("/slow.gif")});
        QVERIFY(all_done(11));
        qputenv("XDG_CONFIG_HOME", saved_config);
        QCOMPARE(files_below(downloads), QStringList({"cat.gif", "cat.png"}));
        QCOMPARE(failures().size(), size_t(1));
        QCOMPARE(QString::fromStdString(failures().begin()->second), QStringLiteral("not fetched within 0.3 seconds"));
    }

    // The free space shown is that of the file system the outputs go to: the output folder, else
    // the folder of the files dropped.
    void freeSpaceIsThatOfWhereTheOutputsGo() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString small = root.filePath(QStringLiteral("small"));
        SmallDisk disk(small, "size=8m");
        if (!disk.mounted()) QSKIP(disk.why_not().constData());
        const QRegularExpression eight_mb(QStringLiteral("^[78] MB Free on ") + QRegularExpression::escape(small) + "$");

        OutputChoice choice;
        choice.place = 1;
        choice.folder = QFile::encodeName(small + "/not made yet").toStdString();
        CConvertDialog *dialog = open_window(choice);
        QTRY_VERIFY2(eight_mb.match(text_of(dialog, IDC_DISK_FREE)).hasMatch(), qPrintable(text_of(dialog, IDC_DISK_FREE)));

        qobject_cast<QComboBox *>(find_control(dialog, IDC_OUTPUT_PLACE))->setCurrentIndex(0);
        dialog->UpdateData(true);
        write_file(small + "/a.gif", small_gif(0));
        drop({QUrl::fromLocalFile(small + "/a.gif")});
        QVERIFY(all_done(1));
        dialog->update();
        QTRY_VERIFY2(eight_mb.match(text_of(dialog, IDC_DISK_FREE)).hasMatch(), qPrintable(text_of(dialog, IDC_DISK_FREE)));
    }
};

QTEST_MAIN(TestWindowJobs)
#include "test_window_jobs.moc"
