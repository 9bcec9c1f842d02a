// The window's words for what the status group says: the status line (the steps the worker reports,
// the fetch of dropped addresses, what "Stop" dropped), the batch's count and its time line, in the
// window's language through Qt's translations (translations.h), English where none is installed. The
// worker reports steps and names, never words (batch.h's StatusLine); this file is the one place the
// window words them. No widget is needed to read them (the tests read them without a window).
#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "batch.h"

// The status line for a line the worker reported: "Opening <path>", "Writing <output>", "Done.",
// "Removed 32 outputs of an earlier conversion of <path>: x.p01 to x.p32" ..., its names kept as
// their bytes (the local encoding). Empty for the steps the status line does not show: the bar alone,
// an output in place, and a dry run's, which the window never makes.
QString status_text(const StatusLine &line);

// The status line after "Stop" dropped the files waiting: "Stopped: 3 waiting files were not
// converted."
QString stopped_text(int dropped);
// The status line while dropped addresses are fetched, each as the user may see it: "Fetching
// <address>", or for several "Fetching 3 addresses".
QString fetching_text(const QStringList &addresses);
// The status line once an address is fetched into the file at path.
QString fetched_text(const QUrl &address, const QString &path);

// The batch's count: "Batch: 12 of 1,703 files"; empty before the first batch.
QString batch_text(const BatchProgress &batch);

// The time line of the status group for batch: the time left (pace.h: rounded to what an estimate can
// tell, 5 s under a minute, 10 s under ten minutes, whole minutes above, and counting down while a
// file converts), empty until enough files are done to tell; after the batch, the time it took and,
// when it wrote any, the bytes of the PNG files beside those of the GIF files they came from, on the
// same line where it fits in width pixels of metrics (none given: on one line), else on a second
// line.
QString time_left_text(const BatchProgress &batch, const QFontMetrics *metrics = nullptr, int width = 0);
