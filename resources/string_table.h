// The string table: the program's texts that are addressed by number.
#pragma once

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
        return "OLE initialization failed.  Make sure that the OLE libraries are the correct version.";
    case IDS_ABOUTBOX:
        return "&About Vantorel...";
    case IDS_MEMORY_FREE:
        return "%lu MB Free Memory";
    case IDS_DISK_FREE:
        return "%lu MB Free on %s";
    case IDS_UNAVAILABLE:
        return "Unavailable";
    case IDR_VANTORELTYPE:
        return "\nVantorel\nVantorel\nGIF (*.gif)\n.gif\nVantorel.Document\nVantorel";
    default:
        return "";
    }
}
