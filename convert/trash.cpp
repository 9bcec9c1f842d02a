#include <gio/gio.h>

#include "convert.h"

int recycle_file(const char *path, std::string *reason) {
    // The byte path, not a URI or UTF-8 text: names in any encoding reach the trash unchanged.
    GFile *file = g_file_new_for_path(path);
    GError *error = nullptr;
    // Never falls back to deleting: when the trash refuses, the source stays where it is.
    const gboolean moved = g_file_trash(file, nullptr, &error);
    if (error != nullptr) {
        if (reason != nullptr) *reason = error->message;
        g_error_free(error);
    } else if (!moved && reason != nullptr) {
        *reason = detail_words::kTrashRefused;
    }
    g_object_unref(file);
    return moved ? 0 : 1;
}
