/*
 * Sends desktop notifications over the session bus without waiting for the server. The number in
 * the server's reply is kept in m_id, which ties the rest together: the next Notify passes it back
 * to replace the notification, Close names it, and both signal handlers compare against it. It
 * returns to 0 when the notification is closed from either side.
 */
#include "desktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The action of a click on the notification itself, and the one shown as a button.
const QString kDefaultAction = QStringLiteral("default");
const QString kShowAction = QStringLiteral("show");

}  // namespace

DesktopNotifier::DesktopNotifier(QObject *parent) : QObject(parent), m_bus(QDBusConnection::sessionBus()) {}

DesktopNotifier::~DesktopNotifier() {
    if (m_bAction) Close();
}

void DesktopNotifier::Notify(const QString &summary, const QString &body, const QString &actionLabel) {
    if (!m_bus.isConnected()) return;
    if (!m_bListening) {
        m_bListening = m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                                     SLOT(OnActionInvoked(uint, QString))) &&
                       m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                                     SLOT(OnNotificationClosed(uint, uint)));
    }
    QStringList actions;
    // The list alternates key and label: a label "Open" gives default, Open, show, Open. With no
    // label it stays empty.
    if (!actionLabel.isEmpty()) actions << kDefaultAction << actionLabel << kShowAction << actionLabel;
    QVariantMap hints;
    // The desktop names the program and shows its icon from its desktop entry.
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("org.vantorel.Vantorel"));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The argument types and their order must match the D-Bus signature of Notify. An m_id of 0
    // asks for a new notification, and -1 leaves the display time to the server.
    call << QStringLiteral("Vantorel") << m_id << QStringLiteral("org.vantorel.Vantorel") << summary << body
         << actions << hints << int32_t(-1);
    // Not waited for: the reply brings the number of the notification, which later ones replace.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    const bool action = !actionLabel.isEmpty();
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, action](QDBusPendingCallWatcher *done) {
        QDBusPendingReply<uint> reply = *done;
        // An error reply, for example with no server running, leaves m_id and m_bAction as they
        // were.
        if (reply.isValid()) {
            m_id = reply.value();
            m_bAction = action;
        }
        done->deleteLater();
    });
}

void DesktopNotifier::Close() {
    if (m_id == 0 || !m_bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    call << m_id;
    m_bus.call(call, QDBus::NoBlock);
    // Cleared without waiting, so the NotificationClosed signal that follows no longer matches and
    // is ignored.
    m_id = 0;
    m_bAction = false;
}

void DesktopNotifier::OnActionInvoked(uint id, const QString &action) {
    if (id == 0 || id != m_id) return;  // another program's notification
    if (action == kDefaultAction || action == kShowAction) emit actionInvoked();
}

void DesktopNotifier::OnNotificationClosed(uint id, uint) {
    // The closing reason is not used; forgetting the number makes the next Notify open a fresh
    // notification.
    if (id != 0 && id == m_id) {
        m_id = 0;
        m_bAction = false;
    }
}
