/*
 * Turns a repeating timer and D-Bus calls into Qt signals. A bus call enters one of the two
 * adaptors, which hands it to the frame; a request for files is checked there, answered, and only
 * then emitted as paths or command text. StartService and EndService share m_bService, so the name
 * is given up only if it was obtained.
 */
#include "vantorel_frame.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

#include "open_request.h"

namespace {
const QString service_name = QStringLiteral("org.vantorel.Vantorel");
const QString object_path = QStringLiteral("/org/vantorel/Vantorel");
}  // namespace

CVantorelFrame::CVantorelFrame() {
    connect(&m_timer, &QTimer::timeout, this, &CVantorelFrame::OnTimer);
}

CVantorelFrame::~CVantorelFrame() { EndService(); }

void CVantorelFrame::StartTimer() { m_timer.start(100); }

bool CVantorelFrame::StartService() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    new ApplicationAdaptor(this);
    new ShellAdaptor(this);
    // The object first: a request that follows the name at once must find it.
    if (!bus.registerObject(object_path, this, QDBusConnection::ExportAdaptors)) return false;
    if (!bus.registerService(service_name)) {
        // Without the name the object goes too, and m_bService stays false, so EndService leaves
        // the bus alone.
        bus.unregisterObject(object_path);
        return false;
    }
    m_bService = true;
    return true;
}

void CVantorelFrame::EndService() {
    m_timer.stop();
    if (!m_bService) return;
    // Cleared before the bus is touched, so a second call, such as the destructor's after
    // check_shutdown, stops at the test above.
    m_bService = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(service_name);
    bus.unregisterObject(object_path);
}

void CVantorelFrame::OnTimer() { emit timerTicked(); }

void CVantorelFrame::Activate() { emit activateRequested(); }

void CVantorelFrame::Open(const QStringList &uris) {
    std::vector<std::string> paths;
    for (const QString &uri : uris) {
        std::string path;
        // One URI that is not local refuses the whole request: the paths gathered so far are
        // dropped and no signal goes out.
        if (!local_path_from_uri(uri.toStdString(), path)) {
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("Not a local file: %1").arg(uri));
            return;
        }
        paths.push_back(path);
    }
    // Keeps Qt from sending its own reply when the slot returns. message() and connection() are
    // valid only while a bus call is handled. An empty list is answered too, but emits nothing.
    setDelayedReply(true);
    connection().send(message().createReply());
    // The full paths go to the queue as they are; they never pass through a quoted command text.
    if (!paths.empty()) emit filesOpened(paths);
}

bool CVantorelFrame::Execute(const QString &topic, const QString &command) {
    if (topic.toUtf8().toLower() != "system") {
        sendErrorReply(QStringLiteral("org.vantorel.Vantorel.Error.UnknownTopic"),
                       QStringLiteral("Unknown topic \"%1\"; the only topic is \"system\"").arg(topic));
        return false;
    }
    std::string text = command.toStdString();
    // The limit counts UTF-8 bytes and is applied before parsing, so the text judged here is
    // exactly the text emitted below.
    if (text.size() > max_command_length) text.resize(max_command_length);
    std::string path;
    bool accepted = open_request_path(text, path);
    setDelayedReply(true);
    connection().send(message().createReply(accepted));
    // Carried out here rather than later from the event loop: the shutdown check must not see an
    // empty queue between the answer and the append.
    if (accepted) emit commandReceived(text);
    return accepted;
}

ApplicationAdaptor::ApplicationAdaptor(CVantorelFrame *frame) : QDBusAbstractAdaptor(frame), m_pFrame(frame) {}

void ApplicationAdaptor::Activate(const QVariantMap &) { m_pFrame->Activate(); }

void ApplicationAdaptor::Open(const QStringList &uris, const QVariantMap &) { m_pFrame->Open(uris); }

void ApplicationAdaptor::ActivateAction(const QString &, const QVariantList &, const QVariantMap &) {}

ShellAdaptor::ShellAdaptor(CVantorelFrame *frame) : QDBusAbstractAdaptor(frame), m_pFrame(frame) {}

bool ShellAdaptor::Execute(const QString &topic, const QString &command) { return m_pFrame->Execute(topic, command); }
