// Runs once per QT_FONT_DPI value (see CMakeLists.txt): the scale factor
// comes from the real (offscreen) screen, and the style sheets' fonts grow
// with it.
#include "qhistory.h"
#include "qhomewidget.h"
#include "qitemfilewidget.h"
#include "resources.h"
#include "uihelper.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The child's rectangle in the window's coordinates, for the containment checks below.
QRect inWindow(const QWidget *child, const QWidget *window) {
    return QRect(child->mapTo(window, QPoint(0, 0)), child->size());
}
} // namespace

TEST(HomePageOnScreen, ShowsAllTenRowsWholeAtThisScaleFactor) {
    const int dpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
    ASSERT_GT(dpi, 0) << "set QT_FONT_DPI";
    // The screen's logical DPI must equal the environment value before initScaleFactor reads the
    // screen.
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), dpi);
    initResources();
    initScaleFactor();
    // Twelve files are inserted but the list must hold ten, so the home page caps how many recent
    // files it shows.
    for (int i = 1; i <= 12; ++i)
        ASSERT_TRUE(QHistory::instance()->insertFile(QString("/drawings/plan%1.dxf").arg(i).toStdWString()));

    QWidget main;
    main.resize(1000, 700);
    QHomeWidget home(&main);
    home.show();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));
    SCOPED_TRACE(QString("factor %1, window %2 x %3")
                     .arg(scaleFactor())
                     .arg(home.width())
                     .arg(home.height())
                     .toStdString());

    auto *list = home.findChild<QListWidget *>("listWidget");
    ASSERT_EQ(list->count(), 10);
    const QRect viewport = list->viewport()->rect();
    // Each row must lie wholly inside the viewport, and its name label's preferred height must fit
    // within the row.
    for (int i = 0; i < list->count(); ++i) {
        const QRect row = list->visualItemRect(list->item(i));
        EXPECT_TRUE(viewport.contains(row)) << "row " << i + 1 << " is cut off";
        const auto *label = list->itemWidget(list->item(i))->findChild<QLabel *>("labelItemName");
        EXPECT_LE(label->sizeHint().height(), row.height()) << "the name of row " << i + 1 << " is cut off";
    }
    // The list and the open button must both lie inside the home page at this scale.
    EXPECT_TRUE(home.rect().contains(inWindow(list, &home)));
    EXPECT_TRUE(home.rect().contains(inWindow(home.findChild<QPushButton *>("btnOpenFile"), &home)));
}
