// The free-memory and free-disk texts of the main window.
#pragma once

#include <QString>

// String 105 with the memory available to programs (MemAvailable, whole MiB), or string 107.
QString memory_free_text();
// String 106 with the space free to the user on the file system of folder (whole MiB) and that file
// system's mount point, or string 107 when it cannot be queried. A folder that does not exist yet (an
// output folder made at the first output) stands for the nearest folder above it that does.
QString disk_free_text(const QString &folder = QStringLiteral("."));
