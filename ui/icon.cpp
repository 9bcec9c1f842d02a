/*
 * Assembles the window icon from compiled-in PNG files, one per size.
 */
#include "icon.h"

// Outside any namespace, as the resource initialiser requires.
static void init_vantorel_resources() { Q_INIT_RESOURCE(vantorel); }

QIcon vantorel_icon() {
    // Registers the resources once, on the first call, before a ":/icons" path is used.
    static const bool initialised = (init_vantorel_resources(), true);
    (void)initialised;
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/vantorel-%1.png").arg(size), QSize(size, size));
    return icon;
}
