// The one table of the texts users see for a file that failed: the headless tool's lines, the
// window's list of failed files and the window program's lines without a display all use it. The
// window's list has them in the user's language (wording.h).
#include <system_error>

#include "file_result.h"
#include "source_file.h"
#include "wording.h"

namespace {

// The system's text for an errno value; it does not go through the Wording, so it is not looked up
// there.
std::string system_text(int error) { return std::generic_category().message(error); }
std::string number(int64_t n) { return std::to_string(n); }

// Makes a phrase that end_text() puts into the %1 of its own sentences, as in "a block of unknown
// type after image 2". QT_TRANSLATE_NOOP leaves the literal as it is and only marks it for Qt's
// translation tools, so the texts have to stay literals.
std::string where(int32_t after_image, const Wording &w) {
    return after_image == 0 ? say(w, QT_TRANSLATE_NOOP("FailureText", "before the first image"))
                            : say(w, QT_TRANSLATE_NOOP("FailureText", "after image %1"), {number(after_image)});
}

// Names one broken image by its number. The code of the damage is used only for the two faults
// that concern a code; a fault without a text of its own ends at the general "damaged".
std::string damage_text(const ImageDamage &damage, const Wording &w) {
    const std::string image = number(damage.image);
    switch (damage.fault) {
    case ImageFault::bad_code:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "image %1: LZW code %2 out of range"),
                   {image, number(damage.code)});
    case ImageFault::beyond_table:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "image %1: LZW code %2 beyond the string table"),
                   {image, number(damage.code)});
    case ImageFault::data_ended:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "image %1: its data ends before its last pixel"), {image});
    case ImageFault::early_end_code:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "image %1: its end code comes before its last pixel"), {image});
    case ImageFault::bad_code_size:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "image %1: an LZW code size of 12 bits or more"), {image});
    case ImageFault::out_of_memory:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "image %1: out of memory"), {image});
    case ImageFault::over_budget:
    case ImageFault::none:
        break;
    }
    return say(w, QT_TRANSLATE_NOOP("FailureText", "image %1: damaged"), {image});
}

// Says why the reading ended. after_image is the number of images met before the end, which the
// callers take from images_seen, so images that could not be kept count too. A trailer is the
// regular end and gives an empty text.
std::string end_text(ReadEnd end, int32_t after_image, const Wording &w) {
    switch (end) {
    case ReadEnd::trailer:
        return "";
    case ReadEnd::empty:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "the file is empty"));
    case ReadEnd::not_a_gif:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "not a GIF file"));
    case ReadEnd::header_cut:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "the file ends inside its header"));
    case ReadEnd::stream_cut:
        return after_image == 0
                   ? say(w, QT_TRANSLATE_NOOP("FailureText", "the file ends before its first image"))
                   : say(w, QT_TRANSLATE_NOOP("FailureText", "the file ends after image %1"), {number(after_image)});
    case ReadEnd::unknown_block:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "a block of unknown type %1"), {where(after_image, w)});
    case ReadEnd::unknown_extension:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "an extension of unknown type %1"), {where(after_image, w)});
    case ReadEnd::plain_text:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "a plain text extension %1 (plain text is not converted)"),
                   {where(after_image, w)});
    case ReadEnd::over_budget:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "more blocks %1 than the pixel budget allows"),
                   {where(after_image, w)});
    case ReadEnd::out_of_memory:
    case ReadEnd::no_room:  // (the file starts over: never a reason)
        return say(w, QT_TRANSLATE_NOOP("FailureText", "out of memory"));
    }
    return "";
}

// Works in two halves. When no image was kept, or the reading is not usable, one reason is
// returned; otherwise the text is put together from the images lost and an early stop, and stays
// empty when there was neither. A damaged image that was completed does not count as lost here.
std::string read_text(const ReadResult &read, const Wording &w) {
    const bool damaged_image = read.damage.fault != ImageFault::none && !read.damage.completed;
    if (read.images == 0 || !read.usable) {
        // The break is the news when nothing before it was kept, when the file is whole, or when the
        // file ends in the broken image.
        if (damaged_image && (read.images == 0 || read.end == ReadEnd::trailer ||
                              (read.end == ReadEnd::stream_cut && read.damage.image == read.images_seen)))
            return damage_text(read.damage, w);
        // An end other than the trailer explains the failure by itself; only a file read up to its
        // trailer can be said to hold no image.
        if (read.end != ReadEnd::trailer) return end_text(read.end, read.images_seen, w);
        return say(w, QT_TRANSLATE_NOOP("FailureText", "the file holds no image"));
    }
    std::string text;
    if (read.images_seen > read.images) {
        text = say(w, QT_TRANSLATE_NOOP("FailureText", "only %1 of %2 images could be read"),
                   {number(read.images), number(read.images_seen)});
        // Only the earlier of the two causes is named. With 3 of 5 images read, damage in image 4
        // and no refused image, the text is "only 3 of 5 images could be read (image 4: ...)"; had
        // the budget refused image 2, that refusal would be named instead.
        if (damaged_image && (read.refused_image == 0 || read.damage.image < read.refused_image))
            text += " (" + damage_text(read.damage, w) + ")";
        else if (read.refused_image != 0)
            text += " (" +
                    say(w, QT_TRANSLATE_NOOP("FailureText", "image %1 exceeds the pixel budget"),
                        {number(read.refused_image)}) +
                    ")";
    }
    // The data of a broken image is passed over, so a stop after it is the file's own and is told too.
    if (stopped_early(read.end)) {
        const std::string stop = end_text(read.end, read.images_seen, w);
        // The second pattern brings its own semicolon to join the lost images to the stop; alone,
        // the stop needs the first one.
        text += text.empty() ? say(w, QT_TRANSLATE_NOOP("FailureText", "the reading stopped at %1"), {stop})
                             : say(w, QT_TRANSLATE_NOOP("FailureText", "; the reading stopped at %1"), {stop});
    }
    return text;
}

// Chooses among three readings of the damage: an image completed in spite of it, a file cut off
// without losing an image it had begun, and everything else, which read_text() describes.
std::string damage_read_text(const ReadResult &read, const Wording &w) {
    if (data_fault(read.damage.fault) && read.damage.completed) {
        // The completed image is the news; then what became of the rest of the file: nothing (it is
        // whole), its end (it is cut there, or after a later image), or where the reading stopped. No
        // more is claimed: what a file held past its end or past a stop cannot be told.
        const std::string text = damage_text(read.damage, w);
        if (read.end == ReadEnd::trailer) return text;
        // With image 3 damaged and images_seen at 3, the cut is in that image and the text says
        // "the file ends there"; with images_seen at 5 it says "the file ends after image 5".
        if (read.end == ReadEnd::stream_cut)
            return read.damage.image == read.images_seen
                       ? say(w, QT_TRANSLATE_NOOP("FailureText", "%1; the file ends there"), {text})
                       : say(w, QT_TRANSLATE_NOOP("FailureText", "%1; the file ends after image %2"),
                             {text, number(read.images_seen)});
        return text + say(w, QT_TRANSLATE_NOOP("FailureText", "; the reading stopped at %1"),
                          {end_text(read.end, read.images_seen, w)});
    }
    // No image was lost, so the place of the cut says it all; read_text() would call it a stop of
    // the reading.
    if (read.end == ReadEnd::stream_cut && read.images_seen == read.images)
        return end_text(read.end, read.images_seen, w);
    return read_text(read, w);
}

// This text is both shown and, in English, compared with stored details by read_detail_text(), so
// a detail made with another prefix would no longer be recognised.
std::string recovered_text(const ReadResult &read, const Wording &w) {
    return say(w, QT_TRANSLATE_NOOP("FailureText", "recovered: %1"), {damage_read_text(read, w)});
}

// The details that are texts of the reading, in English, for the reading results that make them: an
// incomplete file's detail is read_text() of its reading, a recovered file's its recovered_text().
// In words, the same reading's text.
std::string read_detail_text(const std::string &detail, const ReadResult &read, const Wording &w) {
    if (detail.empty()) return "";
    // The detail carries no mark of its origin, so it is recognised by making the English text
    // again from the same reading and comparing it whole. On no match the empty result tells the
    // caller to try detail_text().
    if (detail == read_text(read, english_wording())) return read_text(read, w);
    if (detail == recovered_text(read, english_wording())) return recovered_text(read, w);
    return "";
}

}  // namespace

// The English text serves as its own key, so the plain wording hands it back unchanged.
std::string Wording::pattern(const char *english) const { return english; }

// A local static is made on first use, so it is ready even for a caller that runs during static
// initialization, and the reference stays valid afterwards.
const Wording &english_wording() {
    static const Wording english;
    return english;
}

// Puts the values in place of %1 to %9 in a single pass. Inserted text is not scanned again, so a
// file name that contains "%1" comes out as it is, and a translated pattern may use the markers in
// another order.
std::string fill(const std::string &pattern, std::initializer_list<std::string> values) {
    std::string text;
    text.reserve(pattern.size());
    for (size_t k = 0; k < pattern.size(); ++k) {
        const char next = k + 1 < pattern.size() ? pattern[k + 1] : '\0';
        // A marker without a value stays in the text: with two values, "%3" is copied as it
        // stands. One digit is read, so "%12" is the first value followed by a 2.
        if (pattern[k] == '%' && next >= '1' && next <= '9' && size_t(next - '1') < values.size()) {
            text += *(values.begin() + (next - '1'));
            ++k;
        } else {
            text += pattern[k];
        }
    }
    return text;
}

// The lookup comes before the filling, because the wording knows the pattern with its markers, not
// the finished sentence.
std::string say(const Wording &words, const char *english, std::initializer_list<std::string> values) {
    return fill(words.pattern(english), values);
}

// Details are kept as finished English texts, so translating one means finding the pattern it was
// made from. The first pattern that fits wins, which makes the order of the list matter if two
// could fit the same detail.
std::string detail_text(const std::string &detail, const Wording &words) {
    using namespace detail_words;
    for (const char *english : {kFolder, kGifFile, kReadOnly, kWrittenInRun, kWrittenFrom, kWrittenByAnother,
                                kChangedInConversion, kImageWithoutPixels, kTrashRefused, kNotRegular,
                                kCompressionFailed, kPickLeavesOut}) {
        const std::string pattern(english);
        const size_t marker = pattern.find("%1");
        // A pattern without a marker has to equal the whole detail.
        if (marker == std::string::npos) {
            if (detail == pattern) return words.pattern(english);
            continue;
        }
        const std::string before = pattern.substr(0, marker), after = pattern.substr(marker + 2);
        // The strict comparison asks for a value of at least one character and keeps the text
        // before and after it from overlapping. For a pattern "a %1 b" and the detail "a xyz b",
        // both parts are 2 long and the detail 7, so the value is the 3 characters from position
        // 2, "xyz".
        if (detail.size() > before.size() + after.size() && detail.compare(0, before.size(), before) == 0 &&
            detail.compare(detail.size() - after.size(), after.size(), after) == 0)
            return say(words, english, {detail.substr(before.size(), detail.size() - before.size() - after.size())});
    }
    // A text that fits no pattern, such as one worded elsewhere, is shown as it came.
    return detail;
}

// English, the same wording read_detail_text() compares with; a detail made here can therefore be
// put into other words later.
std::string read_text(const ReadResult &read) { return read_text(read, english_wording()); }

std::string damage_read_text(const ReadResult &read) { return damage_read_text(read, english_wording()); }

// The kind decides which fields of the failure count, and each case reads only those. Texts of the
// reading come from the helpers above, and stored details are translated on the way in.
std::string failure_text(const FileFailure &failure, const Wording &w) {
    switch (failure.kind) {
    case Failure::none:
        return "";
    case Failure::open_failed:
        // kNotRegularFile stands in the error field without being a system error, so it is caught
        // before the value is handed on as one.
        if (failure.error == kNotRegularFile) return w.pattern(detail_words::kNotRegular);
        return open_failure_reason(failure.error);
    case Failure::not_readable:
    case Failure::incomplete:
        return read_text(failure.read, w);
    case Failure::recovered:
        return recovered_text(failure.read, w);
    case Failure::no_pixels:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "no image with pixels (every image is 0 pixels wide or high)"));
    case Failure::out_of_memory:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "out of memory"));
    case Failure::over_budget:
        // A refused image is named with its size: image 3 of 40000 pixels against a budget of
        // 30000 gives "image 3 (40000 pixels) would take the file past the pixel budget of 30000
        // pixels". With refused_image at 0 the blocks used the budget up, and no image can be
        // named.
        if (failure.read.refused_image != 0)
            return say(w,
                       QT_TRANSLATE_NOOP("FailureText",
                                         "image %1 (%2 pixels) would take the file past the pixel budget of %3 pixels"),
                       {number(failure.read.refused_image), number(failure.read.refused_area), number(failure.budget)});
        return say(w,
                   QT_TRANSLATE_NOOP(
                       "FailureText",
                       "its blocks would take the file past the pixel budget of %1 (blocks count against it too)"),
                   {number(failure.budget)});
    case Failure::output_exists:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "skipped: %1 exists"), {failure.name});
    case Failure::output_refused:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "will not replace %1 (%2)"),
                   {failure.name, detail_text(failure.detail, w)});
    case Failure::output_not_created:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "cannot create %1: %2"),
                   {failure.name, system_text(failure.error)});
    // The reason lies in the writer's own result, so the errno comes from write.error and not from
    // failure.error.
    case Failure::image_not_written:
        switch (failure.write.status) {
        case PngWriteStatus::out_of_memory:
            return say(w, QT_TRANSLATE_NOOP("FailureText", "out of memory"));
        case PngWriteStatus::stream_failed:
            return say(w, QT_TRANSLATE_NOOP("FailureText", "cannot write %1: %2"),
                       {failure.name, system_text(failure.write.error)});
        case PngWriteStatus::library_error:
            // The message goes through detail_text() because it may be one of the known details;
            // other messages of the library stay as they are.
            return say(w, QT_TRANSLATE_NOOP("FailureText", "cannot write %1: the PNG library failed (%2)"),
                       {failure.name, detail_text(failure.write.message, w)});
        case PngWriteStatus::over_budget:
            return say(w, QT_TRANSLATE_NOOP("FailureText",
                                            "the animation's canvases would take the file past the pixel budget"));
        case PngWriteStatus::empty_canvas:
            return say(
                w, QT_TRANSLATE_NOOP("FailureText",
                                     "the screen and the first image hold no pixels: there is no animation to show"));
        // A status without a text of its own still names the output.
        default:
            return say(w, QT_TRANSLATE_NOOP("FailureText", "cannot write %1"), {failure.name});
        }
    case Failure::source_kept: {
        // The detail is a text of the reading when the file was read incompletely or recovered.
        const std::string read_detail = read_detail_text(failure.detail, failure.read, w);
        // The reading is tried first, because detail_text() hands back a text it does not know
        // unchanged and the reading's text would stay in English.
        const std::string detail = !read_detail.empty() ? read_detail : detail_text(failure.detail, w);
        // A name is set when the source itself holds the name of its output, so the matter is its
        // replacement; without one it is the move to the trash.
        if (!failure.name.empty())
            return say(w, QT_TRANSLATE_NOOP("FailureText", "the GIF stored as %1 was not replaced by its output: %2"),
                       {failure.name, detail});
        return say(w, QT_TRANSLATE_NOOP("FailureText", "not moved to the trash: %1"), {detail});
    }
    case Failure::source_changed:
        // An error means that nothing was found under the source's name any more; 0 means that a
        // file is there but is not the one that was read.
        if (failure.error != 0)
            return say(w, QT_TRANSLATE_NOOP("FailureText",
                                            "not moved to the trash: it was deleted or moved away during its conversion"));
        return say(w, QT_TRANSLATE_NOOP("FailureText", "not moved to the trash: it changed during its conversion"));
    case Failure::trash_refused:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "not moved to the trash: %1"), {detail_text(failure.detail, w)});
    case Failure::nothing_picked:
        return say(w, QT_TRANSLATE_NOOP("FailureText", "the frames picked are not in the file (it has %1 frames)"),
                   {number(failure.count)});
    case Failure::no_image_picked:
        return say(w,
                   QT_TRANSLATE_NOOP("FailureText", "no image with pixels is picked (images in the file: %1)"),
                   {number(failure.count)});
    case Failure::sheet_too_large:
        // The detail is a size in digits and needs no translation, so it skips detail_text().
        return say(w,
                   QT_TRANSLATE_NOOP("FailureText", "the sprite sheet %1 (%2 pixels) would take the file past the pixel budget"),
                   {failure.name, failure.detail});
    case Failure::several_outputs:
        // Only the headless tool writes to a stream: in English alone.
        return "it gives " + number(failure.outputs) + " PNG files, and standard output takes one";
    }
    // Reached only by a value outside the enumeration, since each case above returns.
    return "";
}
