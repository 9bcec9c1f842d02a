#include "system_info.h"

#include <sys/statvfs.h>

#include <fstream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include "string_table.h"

namespace {

QString table_text(int id) { return QCoreApplication::translate("StringTable", load_string(id)); }

QString unavailable() { return table_text(IDS_UNAVAILABLE); }

// A string of the table in the user's language with its printf markers filled in: "%lu" by a count,
// "%s" by a text, in the order the language puts them. The markers are replaced, not given to printf,
// so a translation can never make it read what was not passed.
QString format_string(int id, unsigned long count, const QString &name = QString()) {
    QString text = table_text(id);
    const qsizetype number_at = text.indexOf(QLatin1String("%lu"));
    if (number_at >= 0) text.replace(number_at, 3, QString::number(count));
    const qsizetype name_at = text.indexOf(QLatin1String("%s"));
    if (name_at >= 0) text.replace(name_at, 2, name);
    return text;
}

}  // namespace

QString memory_free_text() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    unsigned long long kib = 0;
    while (meminfo >> key >> kib) {
        if (key == "MemAvailable:") return format_string(IDS_MEMORY_FREE, static_cast<unsigned long>(kib >> 10));
        meminfo.ignore(256, '\n');  // the unit ("kB") and the line end
    }
    return unavailable();
}

QString disk_free_text(const QString &folder) {
    QString existing = QDir(folder).absolutePath();
    while (!QFileInfo(existing).isDir() && !QDir(existing).isRoot()) existing = QFileInfo(existing).absolutePath();
    struct statvfs fs;
    if (statvfs(QFile::encodeName(existing).constData(), &fs) != 0) return unavailable();
    QStorageInfo volume(existing);
    if (!volume.isValid()) return unavailable();
    unsigned long long free_bytes = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
    return format_string(IDS_DISK_FREE, static_cast<unsigned long>(free_bytes >> 20), volume.rootPath());
}
