#include "about_dialog.h"

#include "dialog_units.h"
#include "icon.h"
#include "notices.h"
#include "text_view_dialog.h"
#include "ui_about_dialog.h"

CAboutDlg::CAboutDlg(QWidget *pParent) : QDialog(pParent), m_ui(std::make_unique<Ui::CAboutDlg>()) {
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QIcon icon = vantorel_icon();
    setWindowIcon(icon);
    m_ui->productText->setText(QString::fromUtf8(product_text().c_str()));
    apply_dialog_units(this, QSize(287, 89));
    m_ui->iconImage->setPixmap(icon.pixmap(m_ui->iconImage->size()));

    connect(m_ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->zlibCreditsButton, &QPushButton::clicked, this, &CAboutDlg::OnZlibCredits);
    connect(m_ui->converterCreditsButton, &QPushButton::clicked, this, &CAboutDlg::OnConverterCredits);
    connect(m_ui->pngLibCreditsButton, &QPushButton::clicked, this, &CAboutDlg::OnPngLibCredits);
    connect(m_ui->frontEndCreditsButton, &QPushButton::clicked, this, &CAboutDlg::OnFrontEndCredits);
    m_ui->okButton->setFocus();
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::ShowNotice(const std::string &notice) {
    CTextViewDlg viewer(QString::fromUtf8(notice.c_str()), this);
    viewer.exec();
}

void CAboutDlg::OnZlibCredits() { ShowNotice(zlib_notice()); }
void CAboutDlg::OnConverterCredits() { ShowNotice(converter_notice()); }
void CAboutDlg::OnPngLibCredits() { ShowNotice(png_library_notice()); }
void CAboutDlg::OnFrontEndCredits() { ShowNotice(front_end_notice()); }
