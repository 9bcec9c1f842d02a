/*
 * Cuts a path out of command text by byte position, and converts between paths and file URIs, with
 * GLib decoding and a byte loop encoding.
 */
#include "open_request.h"

#include <glib.h>

bool open_request_path(const std::string &command, std::string &path) {
    static const std::string prefix = "[open(\"";
    // With the prefix, start is 7, so [open("/p/a.gif")] has its closing quote at 15 and gives 8
    // bytes; otherwise reading starts at 0.
    size_t start = command.compare(0, prefix.size(), prefix) == 0 ? prefix.size() : 0;
    size_t quote = command.find('"', start);
    if (quote == std::string::npos) return false;
    path = command.substr(start, quote - start);
    return true;
}

bool local_path_from_uri(const std::string &uri, std::string &path) {
    gchar *host = nullptr;
    gchar *local = g_filename_from_uri(uri.c_str(), &host, nullptr);
    // A path on another machine would name a different file here.
    bool ok = local != nullptr && (host == nullptr || g_ascii_strcasecmp(host, "localhost") == 0);
    if (ok) path = local;
    // Both strings belong to the caller; g_free accepts null, so failures need no separate path.
    g_free(local);
    g_free(host);
    return ok;
}

std::string file_uri(const std::string &path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        // A signed char could be negative and index outside hex; as unsigned, byte 0xC3 gives
        // digits 12 and 3, "%C3".
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/') {
            uri += c;
        } else {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 15];
        }
    }
    return uri;
}
