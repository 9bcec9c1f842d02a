/*
 * Hands a local page to the desktop and returns at once if the request is accepted. Both failures,
 * a missing file and a refused request, only set the reason and then share one message box.
 */
#include "help_page.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

void open_help_page(QWidget *parent, const QString &path) {
    QString reason;
    if (!QFileInfo(path).isFile()) {
        reason = QCoreApplication::translate("HelpPage", "The file of the help page does not exist:");
    } else if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        return;
    } else {
        reason = QCoreApplication::translate(
            "HelpPage", "No program was found to show HTML pages (xdg-open, of the package xdg-utils, and a "
                        "web browser). Open this file in a web browser:");
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Vantorel"),
                    QCoreApplication::translate("HelpPage", "The help page cannot be opened."), QMessageBox::Ok,
                    parent);
    // Both reasons end in a colon because the path follows them here.
    box.setInformativeText(reason + QStringLiteral("\n\n") + QDir::toNativeSeparators(path));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);  // the path can be copied
    // Blocks until the user closes the box, so the caller resumes after that.
    box.exec();
}
