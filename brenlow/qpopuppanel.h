#pragma once

#include <QFrame>

class QPushButton;
class QVBoxLayout;

// A small popup that closes on a click outside and deletes itself.
class QPopupPanel : public QFrame {
    Q_OBJECT
public:
    explicit QPopupPanel(QWidget *parent);

    void addText(const QString &text);
    QPushButton *addButton(const QString &text);
    // Shows the panel centred below anchor (global), kept on the anchor's screen.
    void showBelow(const QPoint &anchor);

private:
    QVBoxLayout *m_layout;
};
