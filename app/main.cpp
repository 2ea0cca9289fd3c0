/*
 * Installs the crash handler before resources and the application are set up, then runs the
 * program.
 */
#include "cglobal.h"
#include "crashhandler.h"
#include "cwinapp.h"
#include "resources.h"

#include <QFile>

int main(int argc, char **argv) {
    CrashHandler::install({"2.0.0.5", CGlobal::getBuildDate(),
                           QFile::encodeName(CGlobal::getAppDataPath() + "dumps/").toStdString()});
    initResources();
    CWinApp app(argc, argv);
    return app.run();
}
