#include "text_view_dialog.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFontMetrics>

#include "dialog_units.h"
#include "resource.h"
#include "ui_text_view_dialog.h"

namespace {

// The template's text area holds about 17 lines; longer texts make the viewer taller, up to this
// many lines, and scroll beyond it, so no line of a notice is ever cut off unseen.
constexpr int kMaxVisibleLines = 30;

}  // namespace

CTextViewDlg::CTextViewDlg(const QString &strText, QWidget *pParent)
    : QDialog(pParent), m_strText(strText), m_ui(std::make_unique<Ui::CTextViewDlg>()) {
    m_ui->setupUi(this);
    // A bordered pop-up without caption or system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    if (pParent != nullptr) setWindowModality(Qt::WindowModal);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_ui->viewText->setText(m_strText);
    apply_dialog_units(this, QSize(327, 151));

    int needed = std::min(m_ui->viewText->heightForWidth(m_ui->textArea->width()),
                          kMaxVisibleLines * QFontMetrics(font()).lineSpacing());
    int extra = needed - m_ui->textArea->height();
    if (extra > 0) {
        m_ui->textArea->resize(m_ui->textArea->width(), needed);
        setFixedSize(width(), height() + extra);
    }
    connect(m_ui->okButton, &QPushButton::clicked, this, &CTextViewDlg::OnOkButton);
    m_ui->okButton->setFocus();
}

CTextViewDlg::~CTextViewDlg() = default;

void CTextViewDlg::OnOkButton() { done(0); }
