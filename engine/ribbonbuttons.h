#pragma once

#include <QString>
#include <QVector>

// The application's own ribbon buttons: what QVexmoor adds and what a click
// on each does, in one table, so the caption sent and the caption recognised
// come from the same translation and can never drift apart.
class RibbonButtons {
public:
    enum class Action { PageToCad, Batch, BatchPrint, ConverterLink };

    struct Button {
        const char *caption; // source text in the context "QVexmoor"
        const char *toolBar;
        const char *page;
        int type; // 0: not added, only recognised
        const char *icon;
        Action action;
    };

    static const QVector<Button> &table();
    // A source text as shown: translated in the context "QVexmoor".
    static QString shown(const char *source);
    // The button whose caption as shown (or as written in the table) equals
    // the clicked caption; null when none does.
    static const Button *find(const QString &caption);
    // The engine command of an action; empty for the converter link.
    static QString command(Action action);
};
