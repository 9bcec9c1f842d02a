// The About box (dialog 100): the product text and four buttons that each open a text viewer with
// one notice.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

namespace Ui {
class CAboutDlg;
}

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *pParent = nullptr);
    ~CAboutDlg() override;

private slots:
    void OnZlibCredits();
    void OnConverterCredits();
    void OnPngLibCredits();
    void OnFrontEndCredits();

private:
    void ShowNotice(const std::string &notice);

    std::unique_ptr<Ui::CAboutDlg> m_ui;
};
