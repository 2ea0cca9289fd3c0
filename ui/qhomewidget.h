#pragma once

#include "ui_qhomewidget.h"

#include <QPoint>
#include <QString>
#include <QWidget>

class QListWidgetItem;
class QMouseEvent;
class QRow;

// The start-up home page: a frameless tool window listing the ten most
// recently opened drawings, with a button that asks for any other file.
// Choosing closes the window and reports the path through signal_open_file
// (empty for "open more files").
class QHomeWidget : public QWidget {
    Q_OBJECT
public:
    explicit QHomeWidget(QWidget *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Rebuilds the list from the history store; an unusable store leaves it
    // empty and is logged.
    void loadHistory();

signals:
    void signal_open_file(const QString &filePath);

public slots:
    void onBtnClear();
    void onBtnOpenFile();
    void onRemoveItem(QListWidgetItem *pItem);
    void onClose();
    void onOpenFile(const QString &filePath);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fitTenRows();
    void bringToFront();
    void stayAboveParent();
    void addRow(const QRow &row);
    bool dragStep(QEvent *event);

    Ui::QHomeWidget ui;
    QPoint dragOffset;
    bool dragging = false;
};
