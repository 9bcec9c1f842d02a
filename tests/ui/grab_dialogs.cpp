// Saves pictures of the three windows, to look at their layout:
//   cmake --build BUILD --target grab_dialogs
//   QT_QPA_PLATFORM=offscreen BUILD/grab_dialogs BUILD/grabs
#include <QApplication>
#include <QDir>
#include <QTest>

#include "about_dialog.h"
#include "batch.h"
#include "convert_dialog.h"
#include "notices.h"
#include "status.h"
#include "text_view_dialog.h"

namespace {

int quick_convert(const char *path, const ConversionOptions &) {
    report_status(0, (std::string("Opening ") + path).c_str());
    report_status(60, (std::string("Writing ") + path).c_str());
    return 0;
}

void save(QWidget *window, const QString &file) {
    window->show();
    QTest::qWait(300);
    window->grab().save(file);
}

}  // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("grabs");
    QDir().mkpath(folder);
    install_status_sink(batch_status_sink);

    std::string last_pos;
    CConvertDialog main_window(&last_pos, ConversionOptions{}, quick_convert);
    queue_files({"/home/user/pictures/animation.gif"});
    QTest::qWait(600);
    save(&main_window, folder + QStringLiteral("/main_window.png"));

    CAboutDlg about;
    save(&about, folder + QStringLiteral("/about_box.png"));

    CTextViewDlg viewer(QString::fromStdString(png_library_notice()));
    save(&viewer, folder + QStringLiteral("/text_viewer.png"));

    main_window.close();
    return 0;
}
