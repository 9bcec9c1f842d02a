#include "text_view_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include "icon.h"
#include "resource.h"
#include "ui_text_view_dialog.h"

namespace {

// The viewer opens at least this many columns and lines of its font, and wide enough for lines of
// up to kWidestColumns (a notice has at most 75); beyond, long lines wrap.
constexpr int kLeastColumns = 48;
constexpr int kWidestColumns = 100;
constexpr int kLeastLines = 6;
// Of the screen's free area, the viewer takes no more than this share of each side.
constexpr double kScreenShare = 0.85;

}  // namespace

CTextViewDlg::CTextViewDlg(const QString &strText, const QString &strTitle, QWidget *pParent)
    : QDialog(pParent), m_strText(strText), m_ui(std::make_unique<Ui::CTextViewDlg>()) {
    m_ui->setupUi(this);
    setWindowTitle(strTitle.isEmpty() ? QStringLiteral("Vantorel") : strTitle);
    setWindowIcon(vantorel_icon());
    if (pParent != nullptr) setWindowModality(Qt::WindowModal);

    // The text in the fixed-pitch font, each stored line on its own line; lines too wide for the
    // viewer break at blanks where they can and anywhere else where they must (a long path has none).
    QPlainTextEdit *view = m_ui->viewText;
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A plain text editor keeps the trailing line end of a notice as an empty last line; it is not shown.
    view->setPlainText(m_strText.endsWith(QLatin1Char('\n')) ? m_strText.chopped(1) : m_strText);
    view->setAccessibleName(strTitle);

    okButton()->setProperty("controlId", IDC_VIEW_OK);
    connect(okButton(), &QPushButton::clicked, this, &CTextViewDlg::OnOkButton);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    FitToText();
    okButton()->setDefault(true);
    okButton()->setFocus();
}

CTextViewDlg::~CTextViewDlg() = default;

QPushButton *CTextViewDlg::okButton() const { return m_ui->buttonBox->button(QDialogButtonBox::Ok); }

void CTextViewDlg::FitToText() {
    QPlainTextEdit *view = m_ui->viewText;
    const QFontMetrics metrics(view->font());
    const QStringList lines = view->toPlainText().split(QLatin1Char('\n'));
    QScreen *screen = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen != nullptr ? screen->availableGeometry().size() * kScreenShare : QSize(1024, 768);

    // What the dialog puts around the text: its margins and button row, the text area's frame, its
    // document margin and the scroll bar.
    const QSize around = sizeHint() - view->sizeHint();
    const int scroll_bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    const int margins = 2 * (view->frameWidth() + int(view->document()->documentMargin())) + 2;

    // As wide as the widest line (within limits), then as tall as the lines are when they wrap there.
    int widest = metrics.horizontalAdvance(QString(kLeastColumns, QLatin1Char('0')));
    const int widest_allowed = metrics.horizontalAdvance(QString(kWidestColumns, QLatin1Char('0')));
    for (const QString &line : lines) widest = qMax(widest, qMin(widest_allowed, metrics.horizontalAdvance(line)));
    const int width = qMin(widest + margins + scroll_bar + around.width(), room.width());
    const int text_width = qMax(1, width - around.width() - margins - scroll_bar);
    const int rows_allowed = room.height() / metrics.lineSpacing();
    int rows = 0;
    for (const QString &line : lines) {
        rows += qMax(1, (metrics.horizontalAdvance(line) + text_width - 1) / text_width);
        if (rows > rows_allowed) break;
    }
    const int height = qMax(kLeastLines, rows) * metrics.lineSpacing() + margins + around.height();
    resize(width, qMin(height, room.height()));
}

void CTextViewDlg::OnOkButton() { done(0); }
