#pragma once

#include "guardedapplication.h"

#include <QSettings>
#include <QTranslator>
#include <memory>
#include <string>

class QMainWidget;

// Owns what lives for the whole process (the application, the translator,
// the settings) and brings the system up and down in a fixed order.
class CWinApp {
public:
    CWinApp(int &argc, char **argv);
    ~CWinApp();

    int run();

    static bool isAlreadyRunning(const std::wstring &name);
    // What a later start hands over: open that drawing and come to the front.
    static void openFromAnotherStart(QMainWidget &window, const QString &text);

private:
    void loadTranslator();
    int runMainWindow();
    static void handToRunningInstance(const QString &argument);

    GuardedApplication application;
    std::unique_ptr<QTranslator> translator;
    QSettings settings;
};
