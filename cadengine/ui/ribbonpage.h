#pragma once

#include <QScrollArea>

class QHBoxLayout;

namespace cadengine {

class RibbonGroup;

// One tab of the ribbon: its toolbars side by side, scrolled sideways when
// the window is narrower than they are.
class RibbonPage : public QScrollArea {
    Q_OBJECT
public:
    RibbonPage(const QString &name, const QString &caption, bool visible, QWidget *parent = nullptr);

    QString name() const { return m_name; }
    QString caption() const { return m_layoutCaption; }
    // The layout's Visible attribute; a visible page still hides while empty.
    bool isListed() const { return m_listed; }
    bool matches(const QString &text, const QString &shownCaption) const;

    RibbonGroup *addGroup(const QString &name, const QString &caption);
    RibbonGroup *group(const QString &text) const;
    QList<RibbonGroup *> groups() const { return m_groups; }

    // Hides empty toolbars; true when any toolbar holds a button.
    bool updateGroups();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_name;
    QString m_layoutCaption;
    bool m_listed;
    QHBoxLayout *m_row;
    QList<RibbonGroup *> m_groups;
};

} // namespace cadengine
