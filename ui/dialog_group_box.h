// A group frame drawn as the dialog templates drew it, whatever the widget style: the title sits on
// the frame's top line, which runs through the middle of the title's height and is left out behind
// it, so the controls placed below in dialog units stay clear of the frame. (Styles such as Fusion
// put the title above the frame and the line a whole text height lower, onto the first row of
// controls.) The group boxes of the forms hold no widgets: they only frame their neighbours.
#pragma once

#include <QGroupBox>

class DialogGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit DialogGroupBox(QWidget *parent = nullptr);

    QRect titleRect() const;  // where the title is drawn
    int frameTop() const;     // y of the frame's top line

protected:
    void paintEvent(QPaintEvent *event) override;
};
