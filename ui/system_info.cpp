#include "system_info.h"

#include <sys/statvfs.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <QFile>
#include <QStorageInfo>

#include "string_table.h"

namespace {

QString unavailable() { return QString::fromUtf8(load_string(IDS_UNAVAILABLE)); }

// A string of the table with its printf arguments; any length.
QString format_string(int id, ...) {
    va_list args, again;
    va_start(args, id);
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, load_string(id), args);
    va_end(args);
    std::vector<char> text(length > 0 ? size_t(length) + 1 : 1, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size(), load_string(id), again);
    va_end(again);
    return QString::fromLocal8Bit(text.data());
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

QString disk_free_text() {
    struct statvfs fs;
    if (statvfs(".", &fs) != 0) return unavailable();
    QStorageInfo volume(QStringLiteral("."));
    if (!volume.isValid()) return unavailable();
    unsigned long long free_bytes = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
    QByteArray mount_point = QFile::encodeName(volume.rootPath());
    return format_string(IDS_DISK_FREE, static_cast<unsigned long>(free_bytes >> 20), mount_point.constData());
}
