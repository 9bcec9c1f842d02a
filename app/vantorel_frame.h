// The hidden frame window: it carries the 100 ms timer that runs the shutdown check and answers open
// requests on the D-Bus session bus. It knows nothing of the application: each tick and each request
// it has answered goes out as a signal, which the application connects to what it owns.
//
// Bus name org.vantorel.Vantorel, object /org/vantorel/Vantorel, two interfaces:
//   org.freedesktop.Application   Activate(a{sv})                 shows and raises the main window
//                                 Open(as uris, a{sv})            queues the local file of each URI
//                                                                 (a folder: the GIF files of its tree)
//                                 ActivateAction(s, av, a{sv})    does nothing (there are no actions)
//   org.vantorel.Vantorel.Shell   Execute(s topic, s command) -> b   the shell's open command text
// The session bus admits only connections of the same user. Each reply goes out before the request is
// carried out.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>
#include <string>
#include <vector>

class CVantorelFrame : public QWidget, protected QDBusContext {
    Q_OBJECT
public:
    CVantorelFrame();
    ~CVantorelFrame() override;

    void StartTimer();    // timer 1: timerTicked every 100 ms
    // true when the program now owns the bus name. Without a session bus, or with the name owned by
    // another copy, the program runs without the service.
    bool StartService();
    // Stops the timer and gives the name up, so that later requests reach a copy that is not ending.
    void EndService();

    // The calls of the bus, reached through the adaptors below.
    void Activate();
    void Open(const QStringList &uris);
    bool Execute(const QString &topic, const QString &command);

signals:
    void timerTicked();
    void activateRequested();
    // The local paths of an Open request, after its reply was sent.
    void filesOpened(const std::vector<std::string> &paths);
    // The text of an accepted Execute request (cut to max_command_length), after its reply was sent.
    void commandReceived(const std::string &command);

private:
    void OnTimer();

    QTimer m_timer;
    bool m_bService = false;
};

class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationAdaptor(CVantorelFrame *frame);

public Q_SLOTS:
    void Activate(const QVariantMap &platform_data);
    void Open(const QStringList &uris, const QVariantMap &platform_data);
    void ActivateAction(const QString &action_name, const QVariantList &parameter, const QVariantMap &platform_data);

private:
    CVantorelFrame *m_pFrame;
};

class ShellAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vantorel.Vantorel.Shell")
public:
    explicit ShellAdaptor(CVantorelFrame *frame);

public Q_SLOTS:
    bool Execute(const QString &topic, const QString &command);

private:
    CVantorelFrame *m_pFrame;
};
