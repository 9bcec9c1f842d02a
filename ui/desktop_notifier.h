// The desktop's notifications (org.freedesktop.Notifications on the session bus): one notification of
// the program at a time, each new one in place of the last, with an optional action that the desktop
// shows as a button (and runs when the notification itself is clicked). Every call returns at once;
// without a bus or a notification server nothing is shown and nothing fails.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifier(QObject *parent = nullptr);
    ~DesktopNotifier() override;  // withdraws a notification whose action would reach nobody

    // Shows summary and body; actionLabel: the text of the action, or empty for none.
    void Notify(const QString &summary, const QString &body, const QString &actionLabel);
    // Withdraws the notification on screen, if any.
    void Close();

signals:
    void actionInvoked();

private slots:
    void OnActionInvoked(uint id, const QString &action);
    void OnNotificationClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    uint m_id = 0;             // the server's number of the notification on screen; 0: none
    bool m_bAction = false;    // the notification on screen has an action
    bool m_bListening = false;
};
