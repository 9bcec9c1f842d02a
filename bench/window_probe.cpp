// The window program under a large drop: sends one Open request with many files to a running
// `vantorel` on the session bus, then watches it until its conversions are done and its UI thread is
// quiet again. Built and run by bench/window_drop.sh.
//
//   window_probe FOLDER EXPECTED_PNGS FILE...
//
// Every 20 ms it sends three calls and times their answers:
//   Ping     org.freedesktop.DBus.Peer.Ping, answered by the program's bus connection;
//   Execute  org.vantorel.Vantorel.Shell.Execute("system", "x"), a refused open request, answered by
//            the window's UI thread, so its round trip is the time the UI thread takes to get to a
//            new event (a repaint waits the same way);
//   bus      Ping to the bus itself, which leaves the program out: what the machine's load alone
//            adds to a round trip (the bus and this probe wait for a processor too).
// Every 100 ms it reads the UI thread's processor time and its voluntary context switches (the
// times it went to sleep and was woken) from /proc; a thread of its own counts the PNG files in
// FOLDER every 500 ms.
// It prints one line of figures per phase: while converting (until EXPECTED_PNGS exist) and after
// (until the UI thread has used no processor time for a second; at most 300 s in all).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const QString service = QStringLiteral("org.vantorel.Vantorel");
const QString object = QStringLiteral("/org/vantorel/Vantorel");

struct Thread {
    double cpu_ms = 0;        // user + system time
    long long switches = 0;   // voluntary context switches: the thread slept and was woken
};

Thread read_thread(uint pid) {
    Thread t;
    QFile stat(QStringLiteral("/proc/%1/task/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        QByteArray line = stat.readAll();
        // The fields after the command name, which is in parentheses and may hold blanks.
        QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 13) {
            double ticks = fields[11].toDouble() + fields[12].toDouble();  // utime, stime
            t.cpu_ms = ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
        }
    }
    QFile status(QStringLiteral("/proc/%1/task/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:")) t.switches = line.mid(24).trimmed().toLongLong();
    }
    return t;
}

struct Latencies {
    std::vector<double> ms;
    int unanswered = 0;
    void add(double value) { ms.push_back(value); }
    QString summary() {
        if (ms.empty()) return QStringLiteral("none");
        std::sort(ms.begin(), ms.end());
        auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
        long over = std::count_if(ms.begin(), ms.end(), [](double v) { return v > 100.0; });
        return QStringLiteral("n %1, median %2 ms, p99 %3 ms, max %4 ms, over 100 ms: %5")
            .arg(ms.size()).arg(at(0.5), 0, 'f', 1).arg(at(0.99), 0, 'f', 1).arg(ms.back(), 0, 'f', 1).arg(over);
    }
};

struct Phase {
    const char *name;
    Latencies ping, execute, bus;
    Thread start;
    qint64 started_ms = 0;
};

// Unsorted: the folder holds tens of thousands of names, and the probe must stay light, since it
// waits for a processor like the program does.
int count_pngs(const QString &folder) {
    int count = 0;
    QDirIterator it(folder, {QStringLiteral("*.png")}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: window_probe FOLDER EXPECTED_PNGS FILE...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int expected = atoi(argv[2]);
    QStringList uris;
    for (int i = 3; i < argc; ++i) uris << QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i])).toString(QUrl::FullyEncoded);

    QDBusConnection bus = QDBusConnection::sessionBus();
    QElapsedTimer wait;
    wait.start();
    while (!bus.interface()->isServiceRegistered(service) && wait.elapsed() < 20000) usleep(50000);
    const uint pid = bus.interface()->servicePid(service);
    if (pid == 0) {
        std::fprintf(stderr, "window_probe: %s is not on the bus\n", qPrintable(service));
        return 1;
    }

    // PROBE_LOG=FILE: every answer as "seconds-since-the-Open kind milliseconds".
    FILE *log = qEnvironmentVariableIsEmpty("PROBE_LOG") ? nullptr : std::fopen(qgetenv("PROBE_LOG").constData(), "w");
    QElapsedTimer clock;
    clock.start();
    Phase phases[2] = {{"converting"}, {"after"}};
    int phase = 0;
    phases[0].start = read_thread(pid);
    double open_ms = -1;
    double last_cpu = phases[0].start.cpu_ms;
    qint64 last_cpu_change = 0;

    QDBusMessage open = QDBusMessage::createMethodCall(service, object, QStringLiteral("org.freedesktop.Application"),
                                                       QStringLiteral("Open"));
    open.setArguments({uris, QVariantMap()});
    auto *open_watch = new QDBusPendingCallWatcher(bus.asyncCall(open, 60000));
    QObject::connect(open_watch, &QDBusPendingCallWatcher::finished, [&](QDBusPendingCallWatcher *w) {
        open_ms = double(clock.nsecsElapsed()) / 1e6;
        w->deleteLater();
    });

    // A call every 20 ms; each answer is timed into the phase in which the call was sent.
    enum Kind { ping, execute, bus_ping };
    auto send = [&](const QString &interface, const QString &method, const QVariantList &args, Kind kind) {
        QDBusMessage m = kind == bus_ping
                             ? QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                              QStringLiteral("/org/freedesktop/DBus"), interface, method)
                             : QDBusMessage::createMethodCall(service, object, interface, method);
        m.setArguments(args);
        const qint64 sent = clock.nsecsElapsed();
        Phase *in = &phases[phase];
        auto *watch = new QDBusPendingCallWatcher(bus.asyncCall(m, 60000));
        QObject::connect(watch, &QDBusPendingCallWatcher::finished, [&clock, &log, sent, in, kind](QDBusPendingCallWatcher *w) {
            Latencies &l = kind == ping ? in->ping : kind == execute ? in->execute : in->bus;
            static const char *const names[] = {"ping", "execute", "bus"};
            const double ms = double(clock.nsecsElapsed() - sent) / 1e6;
            if (w->isError())
                ++l.unanswered;
            else
                l.add(ms);
            if (log != nullptr) std::fprintf(log, "%.3f %s %.1f%s\n", double(sent) / 1e9, names[kind], ms,
                                             w->isError() ? " error" : "");
            w->deleteLater();
        });
    };
    QTimer calls;
    QObject::connect(&calls, &QTimer::timeout, [&] {
        send(QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"), {}, ping);
        send(QStringLiteral("org.vantorel.Vantorel.Shell"), QStringLiteral("Execute"),
             {QStringLiteral("system"), QStringLiteral("x")}, execute);
        send(QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"), {}, bus_ping);
    });
    calls.start(20);

    auto report = [&](Phase &p, const Thread &end, qint64 end_ms) {
        double cpu = end.cpu_ms - p.start.cpu_ms;
        long long switches = end.switches - p.start.switches;
        std::printf("%-10s %6.2f s  UI thread: %7.0f ms processor (%6.1f us per file), %7lld wake-ups (%5.2f per file)\n",
                    p.name, double(end_ms - p.started_ms) / 1000.0, cpu, cpu * 1000.0 / double(uris.size()), switches,
                    double(switches) / double(uris.size()));
        std::printf("           Ping:    %s%s\n", qPrintable(p.ping.summary()),
                    p.ping.unanswered ? qPrintable(QStringLiteral(", %1 unanswered").arg(p.ping.unanswered)) : "");
        std::printf("           Execute: %s%s\n", qPrintable(p.execute.summary()),
                    p.execute.unanswered ? qPrintable(QStringLiteral(", %1 unanswered").arg(p.execute.unanswered)) : "");
        std::printf("           bus:     %s\n", qPrintable(p.bus.summary()));
    };

    // The folder is counted on a thread of its own: a listing of tens of thousands of names would hold
    // up the calls' answers here.
    std::atomic<int> pngs{0};
    std::atomic<bool> counting{true};
    std::thread counter([&] {
        while (counting.load()) {
            pngs.store(count_pngs(folder));
            for (int i = 0; i < 5 && counting.load(); ++i) usleep(100000);
        }
    });

    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        Thread t = read_thread(pid);
        if (t.cpu_ms != last_cpu) {
            last_cpu = t.cpu_ms;
            last_cpu_change = now;
        }
        if (phase == 0 && pngs.load() >= expected) {
            phase = 1;
            phases[1].start = t;
            phases[1].started_ms = now;
            last_cpu_change = now;
        } else if ((phase == 1 && now - last_cpu_change >= 1000) || now > 300000) {
            calls.stop();
            watch.stop();
            // The answers of the last calls arrive before the figures are printed.
            const qint64 quiet_since = last_cpu_change;
            QTimer::singleShot(500, [&, t, now, quiet_since] {
                std::printf("files %lld, Open answered after %.1f ms\n", static_cast<long long>(uris.size()), open_ms);
                report(phases[0], phase == 1 ? phases[1].start : t, phase == 1 ? phases[1].started_ms : now);
                if (phase == 1) report(phases[1], t, quiet_since);
                if (now > 300000) std::printf("gave up after 300 s (%d of %d PNG files)\n", pngs.load(), expected);
                if (log != nullptr) std::fclose(log);
                QCoreApplication::exit(0);
            });
        }
    });
    watch.start(100);
    const int status = app.exec();
    counting.store(false);
    counter.join();
    return status;
}
