#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;
class QToolButton;

namespace cadengine {

// One toolbar of a ribbon page: large buttons take a column each, small
// ones stack three to a column; the caption sits underneath.
class RibbonGroup : public QWidget {
    Q_OBJECT
public:
    RibbonGroup(const QString &name, const QString &caption, QWidget *parent = nullptr);

    QString name() const { return m_name; }
    QString caption() const;
    QString layoutCaption() const { return m_layoutCaption; }
    // Its name, its caption in the layout, or the caption shown.
    bool matches(const QString &text) const;
    void setShownCaption(const QString &caption);

    void addButton(QToolButton *button, bool large);
    QList<QToolButton *> buttons() const;
    bool hasButtons() const { return !buttons().isEmpty(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    QString m_layoutCaption;
    QGridLayout *m_grid;
    QLabel *m_caption;
    int m_columns = 0;
    int m_smallRows = 3; // small buttons in the last column; 3 = full
};

} // namespace cadengine
