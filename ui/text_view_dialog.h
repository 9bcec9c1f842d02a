// The text viewer (dialog 103): one stored notice in the fixed-pitch font, closed by "OK", Enter or
// Escape.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class CTextViewDlg;
}

class CTextViewDlg : public QDialog {
    Q_OBJECT
public:
    // pParent: the window that stays disabled while the viewer is open, or none.
    explicit CTextViewDlg(const QString &strText, QWidget *pParent = nullptr);
    ~CTextViewDlg() override;

    QString m_strText;

private slots:
    void OnOkButton();

private:
    std::unique_ptr<Ui::CTextViewDlg> m_ui;
};
