#include "cwinapp.h"
#include "resources.h"

int main(int argc, char **argv) {
    initResources();
    CWinApp app(argc, argv);
    return app.run();
}
