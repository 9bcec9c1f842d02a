// The string table: the program's texts that are addressed by number. The window shows them through
// QCoreApplication::translate("StringTable", ...), in the user's language; the marks let Qt's lupdate
// gather them (they leave each text as it is).
#pragma once

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

constexpr int IDS_OLE_INIT_FAILED = 100;
constexpr int IDS_ABOUTBOX = 101;
constexpr int IDS_MEMORY_FREE = 105;   // printf format: free MiB (unsigned long)
constexpr int IDS_DISK_FREE = 106;     // printf format: free MiB (unsigned long), mount point (text)
constexpr int IDS_UNAVAILABLE = 107;
constexpr int IDR_VANTORELTYPE = 108;  // document type: seven fields separated by '\n'

// The text of string id, or "" when the table has none (like a failed load).
constexpr const char *load_string(int id) {
    switch (id) {
    case IDS_OLE_INIT_FAILED:
        return QT_TRANSLATE_NOOP("StringTable", "OLE initialization failed.  Make sure that the OLE libraries are the correct version.");
    case IDS_ABOUTBOX:
        return QT_TRANSLATE_NOOP("StringTable", "&About Vantorel...");
    case IDS_MEMORY_FREE:
        return QT_TRANSLATE_NOOP("StringTable", "%lu MB Free Memory");
    case IDS_DISK_FREE:
        return QT_TRANSLATE_NOOP("StringTable", "%lu MB Free on %s");
    case IDS_UNAVAILABLE:
        return QT_TRANSLATE_NOOP("StringTable", "Unavailable");
    case IDR_VANTORELTYPE:
        return "\nVantorel\nVantorel\nGIF (*.gif)\n.gif\nVantorel.Document\nVantorel";
    default:
        return "";
    }
}
