// Drawings load on a thread of their own: the load request is answered when
// the drawing is open, while the window and the host's other requests are
// served, and Cancel gives the load up.
#include "io/drawingloader.h"
#include "ui/cadeditor.h"
#include "ui/cadeditorwidget.h"
#include "ui/drawingtabs.h"
#include "ui/loadstatus.h"
#include "editorrequest.h"
#include "xmlwalk.h"

#include <QFile>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

using namespace cadengine;

namespace {

// A reader that holds on until the test lets it go, as a large drawing would.
QSemaphore gate;
std::atomic<int> readsEnded{0};

struct SlowReader {
    SlowReader() {
        DrawingLoader::registerLoader("slow", [](const QString &, QVector<Drawing> &drawings, QString &) {
            gate.acquire();
            drawings << Drawing();
            ++readsEnded;
            return true;
        });
    }
    ~SlowReader() { DrawingLoader::unregisterLoader("slow"); }
};

QString slowFile(const QTemporaryDir &dir) {
    QFile file(dir.filePath("big.slow"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return file.fileName();
}

} // namespace

TEST(BackgroundLoad, RequestsAreServedWhileADrawingLoads) {
    SlowReader reader;
    QTemporaryDir dir;
    const QString path = slowFile(dir);
    CadEditorWidget editor;
    QString meanwhile, status;
    int tabsMeanwhile = -1;
    QTimer::singleShot(0, &editor, [&] {
        meanwhile = send(editor, "<getdrawingslist/>");
        tabsMeanwhile = editor.tabs()->count();
        status = editor.loadStatus()->isVisibleTo(&editor) ? editor.loadStatus()->text() : QString();
        gate.release();
    });
    const QString reply = send(editor, QStringLiteral("<load file=\"%1\"/>").arg(path));
    EXPECT_NE(firstResult(meanwhile), "error") << meanwhile.toStdString();
    EXPECT_FALSE(meanwhile.isEmpty()) << "the other request was answered while the drawing loaded";
    EXPECT_EQ(tabsMeanwhile, 0);
    EXPECT_TRUE(status.startsWith("Loading big.slow")) << status.toStdString();
    EXPECT_NE(firstResult(reply), "error") << reply.toStdString();
    EXPECT_TRUE(reply.contains(path)) << "answered when the drawing is open";
    EXPECT_EQ(editor.tabs()->count(), 1);
    EXPECT_FALSE(editor.loadStatus()->isVisibleTo(&editor));
}

TEST(BackgroundLoad, CancelGivesUpTheLoad) {
    SlowReader reader;
    QTemporaryDir dir;
    const QString path = slowFile(dir);
    CadEditorWidget editor;
    const int endedBefore = readsEnded;
    QTimer::singleShot(0, &editor, [&] { editor.loadStatus()->cancelButton()->click(); });
    const QString reply = send(editor, QStringLiteral("<load file=\"%1\"/>").arg(path));
    EXPECT_EQ(firstResult(reply), "error") << reply.toStdString();
    EXPECT_TRUE(reply.contains("loading was cancelled")) << reply.toStdString();
    EXPECT_EQ(editor.tabs()->count(), 0);
    EXPECT_FALSE(editor.loadStatus()->isVisibleTo(&editor));
    // The reader given up runs to its end and its drawing is dropped.
    gate.release();
    QTRY_VERIFY(readsEnded > endedBefore);
    QTest::qWait(0);
    EXPECT_EQ(editor.tabs()->count(), 0);
}
