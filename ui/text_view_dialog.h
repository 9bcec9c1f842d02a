// The text viewer (dialog 103): a text of lines (a notice, the list of failed files) in the fixed-pitch
// font, in an ordinary dialog with a title, margins and an "OK" button, sized to its text within the
// screen; a longer text scrolls, and the dialog can be resized. "OK", Enter and Escape close it.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class QPushButton;

namespace Ui {
class CTextViewDlg;
}

class CTextViewDlg : public QDialog {
    Q_OBJECT
public:
    // pParent: the window that stays disabled while the viewer is open, or none.
    explicit CTextViewDlg(const QString &strText, const QString &strTitle = QString(), QWidget *pParent = nullptr);
    ~CTextViewDlg() override;

    QString m_strText;

    QPushButton *okButton() const;

private slots:
    void OnOkButton();

private:
    void FitToText();

    std::unique_ptr<Ui::CTextViewDlg> m_ui;
};
