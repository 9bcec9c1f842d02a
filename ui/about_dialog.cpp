/*
 * Builds a modal-style about box and opens the licence notices of the program and its components.
 * The constructor fills in the text and icon, then walks a local table that ties each credit
 * button to a handler. A click runs that handler, which fetches its notice text and passes it to
 * one shared function that shows it in a text viewer.
 */
#include "about_dialog.h"

#include <QPushButton>

#include "icon.h"
#include "notices.h"
#include "text_view_dialog.h"
#include "ui_about_dialog.h"

CAboutDlg::CAboutDlg(QWidget *pParent) : QDialog(pParent), m_ui(std::make_unique<Ui::CAboutDlg>()) {
    m_ui->setupUi(this);
    // CustomizeWindowHint turns off the default title bar hints, so the title, system menu and
    // close button must each be asked for here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QIcon icon = vantorel_icon();
    setWindowIcon(icon);
    m_ui->productText->setText(
        QString::fromUtf8(product_text(tr("Based on Tessera, the GIF to PNG conversion core").toStdString()).c_str()));
    m_ui->iconImage->setPixmap(icon.pixmap(m_ui->iconImage->size()));

    // The table can be local because connect copies the member pointer. Each name is repeated in
    // its handler below, so change both together or the tooltip and viewer title will disagree.
    const struct {
        QPushButton *button;
        QString name;
        void (CAboutDlg::*show)();
    } credits[] = {
        {m_ui->frontEndCreditsButton, QStringLiteral("Vantorel"), &CAboutDlg::OnFrontEndCredits},
        {m_ui->converterCreditsButton, QStringLiteral("Tessera"), &CAboutDlg::OnConverterCredits},
        {m_ui->pngLibCreditsButton, QStringLiteral("libpng"), &CAboutDlg::OnPngLibCredits},
        {m_ui->zlibCreditsButton, QStringLiteral("zlib"), &CAboutDlg::OnZlibCredits},
        {m_ui->deflateCreditsButton, QStringLiteral("libdeflate"), &CAboutDlg::OnDeflateCredits},
        {m_ui->zopfliCreditsButton, QStringLiteral("zopfli"), &CAboutDlg::OnZopfliCredits},
        {m_ui->qtCreditsButton, QStringLiteral("Qt"), &CAboutDlg::OnQtCredits},
    };
    for (const auto &credit : credits) {
        // Each button says what it shows, to the eye (its tooltip) and to screen readers.
        const QString description = tr("Show the licence notice of %1").arg(credit.name);
        credit.button->setToolTip(description);
        credit.button->setAccessibleDescription(description);
        connect(credit.button, &QPushButton::clicked, this, credit.show);
    }
    connect(m_ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
    m_ui->okButton->setFocus();
}

// Defaulted here, where ui_about_dialog.h makes Ui::CAboutDlg complete, as unique_ptr needs to
// delete it.
CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::ShowNotice(const QString &name, const std::string &notice) {
    // The viewer can live on the stack because exec() returns only once it is closed. For "zlib"
    // the untranslated title is "Licence Notice of zlib".
    CTextViewDlg viewer(QString::fromUtf8(notice.c_str()), tr("Licence Notice of %1").arg(name), this);
    viewer.exec();
}

void CAboutDlg::OnZlibCredits() { ShowNotice(QStringLiteral("zlib"), zlib_notice()); }
void CAboutDlg::OnConverterCredits() { ShowNotice(QStringLiteral("Tessera"), converter_notice()); }
void CAboutDlg::OnPngLibCredits() { ShowNotice(QStringLiteral("libpng"), png_library_notice()); }
void CAboutDlg::OnFrontEndCredits() { ShowNotice(QStringLiteral("Vantorel"), front_end_notice()); }
void CAboutDlg::OnDeflateCredits() { ShowNotice(QStringLiteral("libdeflate"), deflate_notice()); }
void CAboutDlg::OnZopfliCredits() { ShowNotice(QStringLiteral("zopfli"), zopfli_notice()); }
void CAboutDlg::OnQtCredits() { ShowNotice(QStringLiteral("Qt"), qt_notice()); }
