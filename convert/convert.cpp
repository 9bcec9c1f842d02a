#include "convert.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "gif.h"
#include "png_writer.h"
#include "status.h"

namespace {

enum class WriteResult { written, image_failed, create_failed };

// The output name for a source path keeps everything before this position.
size_t suffix_position(const std::string &path) {
    const size_t length = path.size();
    if (length >= 4) {
        // Case as written: ".Gif" does not count and falls to the last-dot rule.
        for (const char *tail : {".gif", ".GIF", "_gif", "_GIF"}) {
            if (path.compare(length - 4, 4, tail) == 0) return length - 4;
        }
    }
    // '\' counts as a folder separator too, so names carried over from other systems split alike.
    const size_t last = path.find_last_of("./\\");
    if (last != std::string::npos && path[last] == '.') return last;
    return length;
}

std::string output_name_of_stem(const std::string &stem, int64_t image) {
    if (image <= 1) return stem + ".png";
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".p%02lld", static_cast<long long>(image - 1));
    return stem + suffix;
}

void print_error(const std::string &name, int error) {
    report_error(name.c_str(), std::generic_category().message(error).c_str());
}

// Reading the mask from /proc avoids umask(), whose set-and-restore would briefly change the mask
// under other threads that create files.
mode_t process_umask() {
    if (FILE *status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned int mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask);
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// What fopen(name, "wb") gives a new file. Read once per source file, not kept between files.
mode_t new_file_mode() { return 0666 & ~process_umask(); }

// Writes one PNG to a temporary file beside name and renames it over name once it is complete, so
// that a failed write leaves neither a truncated PNG nor a damaged earlier file of that name.
// mode: the permissions of a new file (new_file_mode).
WriteResult write_output(const std::string &name, const GifFile &file, GifBlock *group_start,
                         GifBlock *image_block, const ConversionOptions &options, mode_t mode, int last,
                         int percent) {
    // Named apart from the output, so that a long output name cannot push it past the name length limit.
    std::string temporary = name.substr(0, name.rfind('/') + 1) + ".vantorel-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        print_error(name, errno);
        return WriteResult::create_failed;
    }
    FILE *output = nullptr;
    if (fchmod(fd, mode) != 0 || (output = fdopen(fd, "wb")) == nullptr) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        print_error(name, error);
        return WriteResult::create_failed;
    }

    const std::string text = "Writing " + name;
    report_status(percent, text.c_str());
    bool failed = write_png_image(file.screen, group_start, image_block, options, output, last) != 0;
    // A full disk often shows only when the buffer is flushed at the close.
    if (std::ferror(output) != 0 && !failed) {
        print_error(name, EIO);
        failed = true;
    }
    if (std::fclose(output) != 0 && !failed) {
        print_error(name, errno);
        failed = true;
    }
    if (failed) {
        unlink(temporary.c_str());
        return WriteResult::image_failed;
    }
    if (std::rename(temporary.c_str(), name.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        print_error(name, error);
        return WriteResult::create_failed;
    }
    return WriteResult::written;
}

// True when path leads to the file described by file.
bool still_names(const char *path, const struct stat &file) {
    struct stat now;
    return stat(path, &now) == 0 && now.st_dev == file.st_dev && now.st_ino == file.st_ino;
}

FileOutcome process_source(const char *path, const char *output_base, FILE *source,
                           const ConversionOptions &options) {
    if (source == nullptr) return FileOutcome::not_readable;
    // The file read, to tell later whether the path still names it (see the deletion below).
    struct stat source_file;
    const bool source_known = fstat(fileno(source), &source_file) == 0;
    // The file's context: its list, screen and decoder live here and are released on every return.
    GifFile file(options.read);
    const int32_t decoded = read_gif(file, source);
    std::fclose(source);
    if (decoded <= 0) return FileOutcome::not_readable;

    // The reader keeps only image blocks it counted, so the blocks themselves give n and the last one.
    int64_t images = 0;
    GifBlock *last_image = nullptr;
    for (GifBlock *block = file.block_head.next; block != nullptr; block = block->next) {
        if (block->type != kGifImage) continue;
        ++images;
        last_image = block;
    }

    const std::string source_path = path;
    const std::string base = output_base;
    const std::string stem = base.substr(0, suffix_position(base));
    const mode_t mode = new_file_mode();
    bool any_image_failed = false;
    bool any_image_written = false;
    bool source_replaced = false;
    int64_t image_number = 0;
    GifBlock *group_start = nullptr;
    for (GifBlock *block = file.block_head.next; block != nullptr; block = block->next) {
        file.current_block = block;
        if (group_start == nullptr) group_start = block;
        if (block->type != kGifImage) continue;

        ++image_number;
        GifBlock *start = group_start;
        group_start = nullptr;
        const std::string name = output_name_of_stem(stem, image_number);
        if (name == source_path) source_replaced = true;
        // PNG has no empty image; the image keeps its number so the names of the later ones stay put.
        if (block->image == nullptr || block->image->width == 0 || block->image->height == 0) continue;

        const int percent = static_cast<int>(50 + 40 * (image_number - 1) / images);
        const WriteResult result =
            write_output(name, file, start, block, options, mode, block == last_image ? 1 : 0, percent);
        if (result == WriteResult::create_failed) return FileOutcome::output_failed;
        if (result == WriteResult::image_failed) any_image_failed = true;
        if (result == WriteResult::written) any_image_written = true;
    }
    release_blocks(file);
    if (any_image_failed) return FileOutcome::output_failed;

    // An output that took the source's name is the only copy now; trashing it would lose the image.
    // The name may be spelt differently (an output base in "./in" for a source in "in"), so the path
    // must also still lead to the file that was read.
    // A GIF whose images are all empty gave no PNG at all, so it stays the only copy of its data.
    if (options.delete_source != 0 && any_image_written && !source_replaced &&
        (!source_known || still_names(path, source_file))) {
        const std::string text = "Deleting " + source_path;
        report_status(90, text.c_str());
        recycle_file(path);
    }
    return FileOutcome::converted;
}

}  // namespace

FileOutcome convert_file_outcome(const char *path, const ConversionOptions &options, const char *output_base) {
    std::string text = "Opening " + std::string(path);
    report_status(0, text.c_str());
    FILE *source = std::fopen(path, "rb");
    if (source == nullptr) {
        const int error = errno;
        text = "Failed to open " + std::string(path);
        report_status(0, text.c_str());
        errno = error;
        return FileOutcome::open_failed;
    }
    const FileOutcome outcome =
        process_source(path, output_base != nullptr ? output_base : path, source, options);
    if (outcome == FileOutcome::converted) report_status(100, "Done.");
    return outcome;
}

int convert_file(const char *path, const ConversionOptions &options) {
    return convert_file_outcome(path, options) == FileOutcome::open_failed ? 1 : 0;
}

int process_file(const char *path, FILE *source, const ConversionOptions &options) {
    return process_source(path, path, source, options) == FileOutcome::converted ? 0 : 1;
}

std::string first_output_name(const std::string &path) { return output_name(path, 1); }

std::string output_name(const std::string &path, int64_t image) {
    return output_name_of_stem(path.substr(0, suffix_position(path)), image);
}
