#pragma once

#include <QWidget>

class QLabel;

namespace cadengine {

// The ribbon's caption row: the current drawing's name. The host's own
// title bar covers this row, so nothing else the user needs lives in it.
class RibbonCaption : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 28;

    explicit RibbonCaption(QWidget *parent = nullptr);

    // An empty path: no drawing open.
    void showDrawing(const QString &path);
    QString text() const;

private:
    QLabel *m_title;
};

} // namespace cadengine
