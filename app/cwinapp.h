#pragma once

#include "guardedapplication.h"

#include <QSettings>
#include <QTranslator>
#include <memory>
#include <string>

// Owns what lives for the whole process (the application, the translator,
// the settings) and brings the system up and down in a fixed order.
class CWinApp {
public:
    CWinApp(int &argc, char **argv);
    ~CWinApp();

    int run();

    static bool isAlreadyRunning(const std::wstring &name);

private:
    void loadTranslator();
    int runMainWindow();

    GuardedApplication application;
    std::unique_ptr<QTranslator> translator;
    QSettings settings;
};
