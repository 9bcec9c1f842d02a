#include "status_texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#include <cmath>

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
    if (seconds < 60) return QCoreApplication::translate("CConvertDialog", "%1 s").arg(locale.toString(seconds));
    if (seconds < 3600) {
        if (seconds % 60 == 0)
            return QCoreApplication::translate("CConvertDialog", "%1 min").arg(locale.toString(seconds / 60));
        return QCoreApplication::translate("CConvertDialog", "%1 min %2 s")
            .arg(locale.toString(seconds / 60), locale.toString(seconds % 60));
    }
    return QCoreApplication::translate("CConvertDialog", "%1 h %2 min")
        .arg(locale.toString(seconds / 3600), locale.toString(seconds / 60 % 60));
}

// An amount of bytes in the unit summary.h chose, in the window's language: "1.2 MB", "512 bytes".
QString bytes_text(const ShownBytes &shown) {
    const QLocale locale;
    const QString number = locale.toString(shown.value, 'f', 1);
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
    default:
        text = QCoreApplication::translate("CConvertDialog", "%1 TB").arg(number);
        break;
    }
    return text;
}

}  // namespace

QString status_text(const StatusLine &line) {
    switch (line.kind) {
    case StatusLine::Kind::idle:
        return status_words(QT_TRANSLATE_NOOP("StatusText", "Idle."));
    case StatusLine::Kind::empty_folder:
        return status_words(QT_TRANSLATE_NOOP("StatusText", "No GIF file in %1")).arg(shown_name(line.name));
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
    case Step::cleared:
        return shown_name(line.name);
    case Step::progress:
    case Step::written:
    case Step::would_write:
    case Step::would_trash:
        break;
    }
    return QString();
}

QString stopped_text(int dropped) {
    return QCoreApplication::translate("CConvertDialog", "Stopped: %Ln waiting files were not converted.", nullptr,
                                       dropped);
}

QString fetching_text(const QStringList &addresses) {
    const int count = int(addresses.size());  // (lupdate cannot read a call in the arguments)
    if (count == 1) return QCoreApplication::translate("CConvertDialog", "Fetching %1").arg(addresses.front());
    return QCoreApplication::translate("CConvertDialog", "Fetching %Ln addresses", nullptr, count);
}

QString fetched_text(const QUrl &address, const QString &path) {
    return QCoreApplication::translate("CConvertDialog", "Fetched %1 as %2")
        .arg(address.toDisplayString(QUrl::RemoveUserInfo), QDir::toNativeSeparators(path));
}

QString batch_text(const BatchProgress &batch) {
    if (!batch.running && batch.done == 0) return QString();
    return QCoreApplication::translate("CConvertDialog", "Batch: %1 of %Ln files", nullptr, batch.known)
        .arg(QLocale().toString(batch.done));
}

QString time_left_text(const BatchProgress &batch, const QFontMetrics *metrics, int width) {
    if (!batch.running) {
        if (batch.done == 0) return QString();
        const QString took = duration_text(seconds_taken(batch.elapsed_ms));
        const QString finished = QCoreApplication::translate("CConvertDialog", "Finished in %1").arg(took);
        if (batch.written == 0) return finished;
        // What the batch wrote beside what it read, so that the lighter switches show: on one line
        // where it fits, else the bytes on a line of their own.
        ShownBytes png, gif;
        shown_pair(batch.png_bytes, batch.gif_bytes, &png, &gif);
        const QString line = QCoreApplication::translate("CConvertDialog", "Finished in %1: %2 from %3")
                                 .arg(took, bytes_text(png), bytes_text(gif));
        if (metrics == nullptr || metrics->horizontalAdvance(line) <= width) return line;
        return finished + QLatin1Char('\n') +
               QCoreApplication::translate("CConvertDialog", "%1 from %2").arg(bytes_text(png), bytes_text(gif));
    }
    const int64_t seconds = seconds_left(pace_of(batch));
    if (seconds < 0) return QString();
    return QCoreApplication::translate("CConvertDialog", "About %1 left").arg(duration_text(seconds));
}
