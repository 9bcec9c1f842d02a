#include "text_view_dialog.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "dialog_units.h"
#include "resource.h"
#include "ui_text_view_dialog.h"

namespace {

// The template's text area holds about 17 lines; longer texts make the viewer taller, up to this
// many lines, and scroll beyond it, so no line of a notice is ever cut off unseen.
constexpr int kMaxVisibleLines = 30;

// The lines text takes in a column width pixels wide, counting until more than limit.
int lines_needed(const QString &text, const QFontMetrics &metrics, int width, int limit) {
    int lines = 0;
    qsizetype start = 0;
    while (start < text.size() && lines <= limit) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0) end = text.size();
        int advance = metrics.horizontalAdvance(text.mid(start, end - start));
        lines += width > 0 ? qMax(1, (advance + width - 1) / width) : 1;
        start = end + 1;
    }
    return lines;
}

}  // namespace

CTextViewDlg::CTextViewDlg(const QString &strText, QWidget *pParent)
    : QDialog(pParent), m_strText(strText), m_ui(std::make_unique<Ui::CTextViewDlg>()) {
    m_ui->setupUi(this);
    // A bordered pop-up without caption or system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    if (pParent != nullptr) setWindowModality(Qt::WindowModal);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    // A static text that scrolls: the window's background, no frame, no margin, lines broken at
    // blanks where they can be and anywhere else where they must (a long path has no blank).
    QPlainTextEdit *view = m_ui->viewText;
    view->viewport()->setAutoFillBackground(false);
    view->document()->setDocumentMargin(0);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Only the text is set: a plain text editor keeps the trailing line end of a notice as an empty
    // last line, which m_strText does not need to show.
    view->setPlainText(m_strText.endsWith(QLatin1Char('\n')) ? m_strText.chopped(1) : m_strText);
    apply_dialog_units(this, QSize(327, 151));

    const QFontMetrics metrics(font());
    const int lines = lines_needed(view->toPlainText(), metrics, view->width(), kMaxVisibleLines);
    QRect area = view->geometry();
    // (The editor wants a pixel below its last line, and a line may be a fraction of a pixel taller.)
    area.setHeight(qMax(area.height(), qMin(lines, kMaxVisibleLines) * metrics.lineSpacing() + 2));
    // The button stands in the text area's top right corner. A text that scrolls, or whose first line
    // reaches under the button, begins below it, so that the scroll bar and the line stay clear of it.
    const QString text = view->toPlainText();
    const int first_line = metrics.horizontalAdvance(text.left(text.indexOf(QLatin1Char('\n'))));
    if (lines > kMaxVisibleLines || area.x() + first_line > m_ui->okButton->x())
        area.moveTop(m_ui->okButton->geometry().bottom() + 1 + dialog_units_of(font()).y(1));
    const int extra = area.bottom() - view->geometry().bottom();
    view->setGeometry(area);
    if (extra > 0) setFixedSize(width(), height() + extra);
    connect(m_ui->okButton, &QPushButton::clicked, this, &CTextViewDlg::OnOkButton);
    m_ui->okButton->setFocus();
}

CTextViewDlg::~CTextViewDlg() = default;

void CTextViewDlg::OnOkButton() { done(0); }
