#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Points HOME and the XDG folders at a temporary folder and makes Qt and
// the services library run without a screen or a person, so that tests and
// benchmarks never touch the real profile or wait.
inline void useHeadlessProfile(const QString &root) {
    const QByteArray base = root.toUtf8();
    qputenv("HOME", base);
    qputenv("XDG_DATA_HOME", base + "/data");
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_CACHE_HOME", base + "/cache");
    qputenv("XDG_RUNTIME_DIR", base + "/runtime");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("BRENLOW_NONINTERACTIVE", "1");
}
