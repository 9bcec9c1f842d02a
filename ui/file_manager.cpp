#include "file_manager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

#include "open_request.h"

namespace {

// The folder of path (everything before its last slash; "/" for a file at the root).
std::string folder_of(const std::string &path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void open_folder(const std::string &path) {
    QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(file_uri(folder_of(path)))));
}

}  // namespace

void show_in_file_manager(const std::string &path, QObject *context) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        open_folder(path);
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                                       QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // The file's URI from its bytes, so that a name that is not UTF-8 reaches the file manager whole.
    call << QStringList{QString::fromLatin1(file_uri(path).c_str())} << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [path](QDBusPendingCallWatcher *done) {
        if (done->isError()) open_folder(path);
        done->deleteLater();
    });
}
