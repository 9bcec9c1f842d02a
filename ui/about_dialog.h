// The About box (dialog 100): the product text, and a row of buttons that each show the licence
// notice of one part of the program: Vantorel itself, its conversion core Tessera, libpng, zlib,
// libdeflate, zopfli and Qt.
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
    void OnDeflateCredits();
    void OnZopfliCredits();
    void OnQtCredits();

private:
    void ShowNotice(const QString &name, const std::string &notice);

    std::unique_ptr<Ui::CAboutDlg> m_ui;
};
