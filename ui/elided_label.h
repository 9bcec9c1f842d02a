// A one-line text that keeps both of its ends in view: a text wider than the line is shown with its
// middle left out ("..."), so that the start of a path and its file name stay visible, and the whole
// text is then the line's tooltip. text() is always the whole text; only the drawing is shortened,
// at the width the line has at each paint (so a resize or a font change shortens it anew).
#pragma once

#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    // What the line shows at its present width and font.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRect textRect() const;
    // The tooltip follows the text: the whole text while the line shortens it, none otherwise.
    void followText(const QString &shown);
};
