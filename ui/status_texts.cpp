/*
 * Turns the worker's reports and the batch's figures into the sentences the window shows. The
 * public functions pick a sentence by the state they are given, and the helpers above them shape
 * its parts: names, durations, byte amounts and runs of file names. Sentences go through Qt's
 * translation first and have their values filled in afterwards, so a translation may reorder the
 * markers. An empty result means there is nothing to say. Nothing is stored here, so the same
 * input gives the same text while the language and locale stay the same.
 */
#include "status_texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#include <cmath>
#include <system_error>

#include "pace.h"
#include "summary.h"

namespace {

// A text of the status line in the window's language; its English is the same as the headless
// tool's line of the step.
QString status_words(const char *english) { return QCoreApplication::translate("StatusText", english); }

// A name as the file system has it: its bytes in the local encoding.
QString shown_name(const std::string &name) { return QString::fromLocal8Bit(name.c_str()); }

// A span of time as people read it: "45 s", "3 min 20 s", "2 h 5 min".
QString duration_text(int64_t seconds) {
    const QLocale locale;
    // Zero gives "0 s". Negative values would land here too, so the caller filters out an unknown
    // time first.
    if (seconds < 60) return QCoreApplication::translate("CConvertDialog", "%1 s").arg(locale.toString(seconds));
    if (seconds < 3600) {
        // Whole minutes drop the seconds: 180 gives "3 min", while 200 gives "3 min 20 s".
        if (seconds % 60 == 0)
            return QCoreApplication::translate("CConvertDialog", "%1 min").arg(locale.toString(seconds / 60));
        return QCoreApplication::translate("CConvertDialog", "%1 min %2 s")
            .arg(locale.toString(seconds / 60), locale.toString(seconds % 60));
    }
    // The seconds are cut off, not rounded: 7559 / 3600 is 2 and 7559 / 60 % 60 is 125 % 60 = 5,
    // so it reads "2 h 5 min". Exactly 3600 gives "1 h 0 min".
    return QCoreApplication::translate("CConvertDialog", "%1 h %2 min")
        .arg(locale.toString(seconds / 3600), locale.toString(seconds / 60 % 60));
}

// An amount of bytes in the unit summary.h chose, in the window's language: "1.2 MB", "512 bytes".
QString bytes_text(const ShownBytes &shown) {
    const QLocale locale;
    const QString number = locale.toString(shown.value, 'f', 1);
    // Bytes are shown as a whole number, because this count also selects the plural form of the
    // translation, which takes an int. The larger units use the text with one decimal instead.
    const int bytes = int(std::llround(shown.value));  // (lupdate cannot read a call in the arguments)
    QString text;
    switch (shown.unit) {
    case 0:
        text = QCoreApplication::translate("CConvertDialog", "%Ln bytes", nullptr, bytes);
        break;
    case 1:
        text = QCoreApplication::translate("CConvertDialog", "%1 kB").arg(number);
        break;
    case 2:
        text = QCoreApplication::translate("CConvertDialog", "%1 MB").arg(number);
        break;
    case 3:
        text = QCoreApplication::translate("CConvertDialog", "%1 GB").arg(number);
        break;
    // Any unit above 3 is worded as TB, so a larger unit added to the scale needs its own case
    // here.
    default:
        text = QCoreApplication::translate("CConvertDialog", "%1 TB").arg(number);
        break;
    }
    return text;
}

// "x.p01", "x.p01 and x.p02", "x.p01 to x.p32" (the first and the last of more than two).
QString name_span(const std::vector<std::string> &names) {
    // The names are taken in the order given and are not sorted, so the first and last are the
    // true ends of the range only if the caller's list is in order. Gaps do not show: x.p01, x.p05
    // and x.p07 become "x.p01 to x.p07".
    if (names.size() <= 1) return names.empty() ? QString() : shown_name(names.front());
    // Both names go into one arg() call, which fills the markers in a single pass. With chained
    // calls, a file name that contains "%2" would itself be taken for a marker. QT_TRANSLATE_NOOP
    // lets the translation tools find the literal, since status_words() passes on only a variable.
    if (names.size() == 2)
        return status_words(QT_TRANSLATE_NOOP("StatusText", "%1 and %2"))
            .arg(shown_name(names.front()), shown_name(names.back()));
    return status_words(QT_TRANSLATE_NOOP("StatusText", "%1 to %2")).arg(shown_name(names.front()), shown_name(names.back()));
}

// Every name: "x.p01, x.p05, x.p07".
QString name_list(const std::vector<std::string> &names) {
    QStringList shown;
    for (const std::string &name : names) shown.append(shown_name(name));
    return shown.join(QStringLiteral(", "));
}

// The status line on the outputs an earlier conversion left. A dry run's are never the window's.
QString earlier_outputs_text(const EarlierOutputs &earlier) {
    using Fate = EarlierOutputs::Fate;
    const QString source = shown_name(earlier.source);
    const size_t count = earlier.names.size();
    switch (earlier.fate) {
    // Removal can succeed in part, so two pieces may be joined: "Removed 3 outputs of an earlier
    // conversion of a.gif: a.p01 to a.p03; a.p04 could not be removed (...)". With no name
    // removed, the refusal stands alone without the "; ", and with neither the text is empty.
    case Fate::removed: {
        QString text;
        if (count == 1)
            text = status_words(QT_TRANSLATE_NOOP("StatusText", "Removed 1 output of an earlier conversion of %1: %2"))
                       .arg(source, shown_name(earlier.names.front()));
        else if (count > 1)
            text = status_words(QT_TRANSLATE_NOOP("StatusText", "Removed %1 outputs of an earlier conversion of %2: %3"))
                       .arg(QString::number(count), source, name_span(earlier.names));
        if (!earlier.refused.empty()) {
            if (!text.isEmpty()) text += QStringLiteral("; ");
            text += status_words(QT_TRANSLATE_NOOP("StatusText", "%1 could not be removed (%2)"))
                        .arg(shown_name(earlier.refused),
                             QString::fromStdString(std::generic_category().message(earlier.error)));
        }
        return text;
    }
    case Fate::kept:
        if (count == 1)
            return status_words(QT_TRANSLATE_NOOP("StatusText",
                                                  "Kept 1 output of an earlier conversion of %1: %2 (existing files are kept)"))
                .arg(source, shown_name(earlier.names.front()));
        return status_words(QT_TRANSLATE_NOOP("StatusText",
                                              "Kept %1 outputs of an earlier conversion of %2: %3 (existing files are kept)"))
            .arg(QString::number(count), source, name_span(earlier.names));
    case Fate::left:
        // These files are listed in full, not as a span, so that a gap in the numbering cannot
        // suggest a file that was not left.
        if (count == 1)
            return status_words(QT_TRANSLATE_NOOP("StatusText", "Left %1: an output name of %2, but no known output of it"))
                .arg(name_list(earlier.names), source);
        return status_words(QT_TRANSLATE_NOOP("StatusText", "Left %1: output names of %2, but no known outputs of it"))
            .arg(name_list(earlier.names), source);
    // Named one by one without a default, so that a compiler that checks switches can point out a
    // new value that has no wording yet.
    case Fate::would_remove:
    case Fate::would_keep:
    case Fate::would_leave:
        break;
    }
    return QString();
}

}  // namespace

QString status_text(const StatusLine &line) {
    // The kind is settled first, and only a step goes on to the second switch; for the other kinds
    // line.step is not looked at.
    switch (line.kind) {
    case StatusLine::Kind::idle:
        return status_words(QT_TRANSLATE_NOOP("StatusText", "Idle."));
    case StatusLine::Kind::empty_folder:
        return status_words(QT_TRANSLATE_NOOP("StatusText", "No GIF file in %1")).arg(shown_name(line.name));
    case StatusLine::Kind::earlier_outputs:
        return earlier_outputs_text(line.earlier);
    case StatusLine::Kind::step:
        break;
    }
    switch (line.step) {
    case Step::opening:
        return status_words(QT_TRANSLATE_NOOP("StatusText", "Opening %1")).arg(shown_name(line.name));
    case Step::open_failed:
        return status_words(QT_TRANSLATE_NOOP("StatusText", "Failed to open %1")).arg(shown_name(line.name));
    case Step::writing:
        return status_words(QT_TRANSLATE_NOOP("StatusText", "Writing %1")).arg(shown_name(line.name));
    case Step::deleting:
        return status_words(QT_TRANSLATE_NOOP("StatusText", "Deleting %1")).arg(shown_name(line.name));
    case Step::done:
        return status_words(QT_TRANSLATE_NOOP("StatusText", "Done."));
    // These steps give an empty text; the caller has to decide what an empty text does to the line
    // already shown.
    case Step::progress:
    case Step::written:
    case Step::would_write:
    case Step::would_trash:
        break;
    }
    return QString();
}

// There is no special case for zero, so the caller decides whether the sentence is wanted at all.
QString stopped_text(int dropped) {
    return QCoreApplication::translate("CConvertDialog", "Stopped: %Ln waiting files were not converted.", nullptr,
                                       dropped);
}

QString fetching_text(const QStringList &addresses) {
    const int count = int(addresses.size());  // (lupdate cannot read a call in the arguments)
    // An empty list takes the plural sentence with a count of 0, so front() is reached only when
    // there is an element.
    if (count == 1) return QCoreApplication::translate("CConvertDialog", "Fetching %1").arg(addresses.front());
    return QCoreApplication::translate("CConvertDialog", "Fetching %Ln addresses", nullptr, count);
}

QString fetched_text(const QUrl &address, const QString &path) {
    // The user name and password an address may carry are left out of the display. Address and
    // path are filled in together because an address can hold percent signs, as in "%25", which a
    // second arg() call could mistake for a marker.
    return QCoreApplication::translate("CConvertDialog", "Fetched %1 as %2")
        .arg(address.toDisplayString(QUrl::RemoveUserInfo), QDir::toNativeSeparators(path));
}

QString batch_text(const BatchProgress &batch) {
    // A batch that has just started shows "0 of" its files, and one that has ended keeps its last
    // count on display.
    if (!batch.running && batch.done == 0) return QString();
    // translate() fills in %Ln from batch.known, which also picks the plural form, and leaves %1
    // for arg(). The locale formats both numbers, so their digit grouping matches.
    return QCoreApplication::translate("CConvertDialog", "Batch: %1 of %Ln files", nullptr, batch.known)
        .arg(QLocale().toString(batch.done));
}

QString time_left_text(const BatchProgress &batch, const QFontMetrics *metrics, int width) {
    if (!batch.running) {
        if (batch.done == 0) return QString();
        const QString took = duration_text(seconds_taken(batch.elapsed_ms));
        // Made before the choice below because it serves twice: as the whole text when nothing was
        // written, and as the first of two lines when the long form is too wide.
        const QString finished = QCoreApplication::translate("CConvertDialog", "Finished in %1").arg(took);
        if (batch.written == 0) return finished;
        // What the batch wrote beside what it read, so that the lighter switches show: on one line
        // where it fits, else the bytes on a line of their own.
        ShownBytes png, gif;
        shown_pair(batch.png_bytes, batch.gif_bytes, &png, &gif);
        const QString line = QCoreApplication::translate("CConvertDialog", "Finished in %1: %2 from %3")
                                 .arg(took, bytes_text(png), bytes_text(gif));
        // Without metrics the width is ignored. With metrics, a width left at its default of 0
        // forces the two-line form.
        if (metrics == nullptr || metrics->horizontalAdvance(line) <= width) return line;
        return finished + QLatin1Char('\n') +
               QCoreApplication::translate("CConvertDialog", "%1 from %2").arg(bytes_text(png), bytes_text(gif));
    }
    const int64_t seconds = seconds_left(pace_of(batch));
    // A negative value means that no estimate can be given yet. Zero is a real estimate and is
    // shown as "About 0 s left".
    if (seconds < 0) return QString();
    return QCoreApplication::translate("CConvertDialog", "About %1 left").arg(duration_text(seconds));
}
