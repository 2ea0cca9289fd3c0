// In Chinese mode no window of the engine shows an English text: every
// caption, label, entry and message comes from the language file.
#include "document/datafolder.h"
#include "document/languagefile.h"
#include "protocol/recentdrawings.h"
#include "ui/pagetocadwindow.h"
#include "ui/batchconvertwindow.h"
#include "ui/batchprintwindow.h"
#include "ui/cadeditor.h"
#include "ui/cadeditorwidget.h"
#include "ui/commandlinepanel.h"
#include "ui/drawingtabs.h"
#include "ui/drawingview.h"
#include "ui/layoutbar.h"
#include "ui/ribbon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace cadengine;

namespace {

// Names that are the same in every language: formats, units, paper sizes.
const QRegularExpression international(
    R"(\b(DXF|DWG|PDF|PNG|JPEG|JPG|BMP|SVG|CAD|SHX|mm|px|x|X|Y|BRENLOW_NONINTERACTIVE|A[0-9]|B[0-9]|C[0-9]|ANSI|Ctrl|Shift|Chinese|Letter|Legal|Tabloid|Ledger)\b|\*\.\w+)");

// One visible text, and the widget class or menu path it came from, for the failure message.
struct Shown {
    QString where;
    QString text;
};

// The English words left in a text once the international names are gone.
bool looksEnglish(QString text) {
    // Markup is stripped first, then international names; any run of two or more Latin letters
    // left counts as English. For example, "<b>DXF 文件</b>" leaves " 文件" and gives false, while
    // "Open DXF" leaves "Open " and gives true.
    text.remove(QRegularExpression("<[^>]*>")).remove(international);
    return text.contains(QRegularExpression("[A-Za-z]{2,}"));
}

// Records each action's text and tooltip, then recurses into submenus with the menu title appended
// to the path.
void addActions(QList<Shown> &shown, const QString &where, const QList<QAction *> &actions) {
    for (QAction *action : actions) {
        shown << Shown{where, action->text()} << Shown{where + " tip", action->toolTip()};
        if (action->menu())
            addActions(shown, where + "/" + action->menu()->title(), action->menu()->actions());
    }
}

// Casts are not exclusive, so one widget may add several entries.
void addWidget(QList<Shown> &shown, QWidget *widget) {
    const QString where = QString::fromLatin1(widget->metaObject()->className());
    if (widget->isWindow())
        shown << Shown{where + " title", widget->windowTitle()};
    if (auto *label = qobject_cast<QLabel *>(widget))
        shown << Shown{where, label->text()};
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        shown << Shown{where, button->text()};
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        shown << Shown{where + " placeholder", edit->placeholderText()};
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
        shown << Shown{where, spin->property("suffix").toString()};
    if (auto *tree = qobject_cast<QTreeWidget *>(widget))
        shown << Shown{where, tree->headerItem()->text(0)};
    // LayoutBar's tabs are left out, and a hidden tab contributes an empty text.
    if (auto *tabs = qobject_cast<QTabBar *>(widget); tabs && !qobject_cast<LayoutBar *>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            shown << Shown{where, tabs->isTabVisible(i) ? tabs->tabText(i) : QString()};
    }
    if (auto *box = qobject_cast<QComboBox *>(widget)) {
        for (int i = 0; i < box->count(); ++i)
            shown << Shown{where, box->itemText(i)};
    }
    addActions(shown, where, widget->actions());
}

// Covers only the root and its descendants; separate top-level windows such as the frame window
// have to be walked on their own.
QList<Shown> everythingShown(QWidget *root) {
    QList<Shown> shown;
    addWidget(shown, root);
    for (QWidget *widget : root->findChildren<QWidget *>())
        addWidget(shown, widget);
    return shown;
}

} // namespace

TEST(ChineseInterface, NoEngineWindowShowsAnEnglishText) {
    QTemporaryDir dir;
    QFile file(dir.filePath("plan.dxf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n0\nEOF\n");
    file.close();

    CadEditorWidget editor;
    // Each following call opens a window, dialog or menu so its texts exist before the walk; the
    // unknown command leaves an error line in the command line.
    editor.engine().runCommand("SetLanguage Chinese");
    QApplication::processEvents(); // what the control says once it is set up
    DrawingInfo info;
    QString error;
    ASSERT_TRUE(editor.engine().load(file.fileName(), info, error)) << qPrintable(error);
    editor.engine().runCommand("Batch");
    editor.engine().runCommand("BatchPrint");
    editor.engine().runCommand("PagetoCAD");
    editor.engine().printCurrent();
    emit editor.ribbon()->fileMenu()->aboutToShow();
    editor.engine().runCommand("NoSuchCommand");

    // The printers keep the system's names; the first entry is the engine's.
    QComboBox *printers = editor.engine().showBatchPrinting()->printerBox();
    // Only the first entry is kept; the rest are the system's printer names.
    while (printers->count() > 1)
        printers->removeItem(1);
    QList<Shown> shown = everythingShown(&editor) + everythingShown(editor.engine().frameWindow());
    addActions(shown, "context menu", editor.tabs()->currentView()->contextActions());
    addActions(shown, "file menu", editor.ribbon()->fileMenu()->actions());
    for (QString line :
         editor.commandLine()->findChild<QPlainTextEdit *>()->toPlainText().split(QLatin1Char(10)))
        shown << Shown{"command line", line.remove(QRegularExpression("^命令：.*")).remove("NoSuchCommand")};
    // Guards against a walk that finds almost nothing and so passes vacuously.
    ASSERT_GT(shown.size(), 200);

    QStringList english;
    // Paths are the user's own.
    const QStringList paths = {file.fileName(), DataFolder::path() + "Interface.xml",
                               RecentDrawings::storePath()};
    for (Shown each : shown) {
        for (const QString &path : paths)
            each.text.remove(path);
        if (looksEnglish(each.text.remove("plan.dxf")))
            english << each.where + ": " + each.text;
    }
    // Each English text is reported once, however many widgets show it.
    english.removeDuplicates();
    EXPECT_TRUE(english.isEmpty()) << qPrintable(english.join("\n"));
    // Restores English so later tests in the process start in that language.
    editor.engine().runCommand("SetLanguage English");
}
