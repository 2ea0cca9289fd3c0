/*
 * Gives each test a fresh QMainWidget built after the resources are loaded. The helpers reach the
 * control inside the child QAxWidget named "axWidget" and read or reset its "requests" property.
 */
#pragma once

#include "qmainwidget.h"
#include "resources.h"

#include "qaxwidget.h"
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A main window on the stand-in control, whose traffic the tests read.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        initResources();
        window = std::make_unique<QMainWidget>();
    }

    QWidget *control() const { return window->findChild<QAxWidget *>("axWidget")->control(); }
    QStringList requests() const { return control()->property("requests").toStringList(); }
    // Emptying the list lets a test count only the requests that its own steps cause.
    void clearRequests() { control()->setProperty("requests", QStringList()); }
    template <typename T> T *child(const char *name) const { return window->findChild<T *>(name); }

    std::unique_ptr<QMainWidget> window;
};
