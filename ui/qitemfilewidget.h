#pragma once

#include "ui_qitemfilewidget.h"

#include <QString>
#include <QWidget>

class QListWidgetItem;

// One row of the home page's recent-file list: icon, file name and a remove
// button. A left click on the icon or the name opens the file, or drops the
// row when the file is gone.
class QItemFileWidget : public QWidget {
    Q_OBJECT
public:
    // item is the list item that will carry this row; it is not owned.
    explicit QItemFileWidget(QListWidgetItem *item, QWidget *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Shows the name, elided with the full name as tool tip when too wide.
    void setFileInfo(const QString &path, const QString &name);
    const QString &path() const { return filePath; }

signals:
    void signal_remove_item(QListWidgetItem *item);
    void signal_open_file(const QString &filePath);

public slots:
    void onBtnRemove();

private:
    void onLeftButton(QEvent::Type type);
    void openOrDrop();
    void forgetFile();

    Ui::QItemFileWidget ui;
    QString filePath;
    QString fileName;
    QListWidgetItem *listItem;
};
