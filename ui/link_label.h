// A text that can be a link: while it is one (setLink(true)) it is drawn as a link, takes the focus from
// Tab and a click, shows that focus, and a click, Enter or the space bar activates it; screen readers
// are told it is a link they can press. Otherwise it is a plain text that nothing can focus.
#pragma once

#include <QLabel>

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);

    bool isLink() const { return m_bLink; }
    void setLink(bool link);
    // What the link does, said to screen readers and shown as the tooltip while it is a link.
    void setLinkDescription(const QString &description);

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_bLink = false;
    QString m_strDescription;
};
