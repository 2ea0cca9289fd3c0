#include "benchwindow.h"

#include "drawingfolder.h"
#include "qaxwidget.h"
#include "qmainwidget.h"
#include "uexception.h"

#include <QVariantMap>

namespace {
QWidget *engineControl(QMainWidget &window) {
    return window.findChild<QAxWidget *>(QStringLiteral("axWidget"))->control();
}
} // namespace

std::unique_ptr<QMainWidget> openWindow(benchmark::State &state) {
    try {
        return std::make_unique<QMainWidget>();
    } catch (const UException &error) {
        // The wide report text is converted to UTF-8 for the benchmark's error message.
        state.SkipWithError(QString::fromStdWString(error.reportText()).toUtf8().constData());
        return nullptr;
    }
}

void answerDrawingList(QMainWidget &window, const QStringList &files) {
    engineControl(window)->setProperty(
        "replies", QVariantMap{{QStringLiteral("getdrawingslist"), DrawingFolder::listReply(files)}});
}

void forgetRequests(QMainWidget &window) {
    engineControl(window)->setProperty("requests", QStringList());
}
