#pragma once

// The set-up every fuzz target shares: a private profile, so that nothing a
// parser looks up or writes reaches the real home folder, and silent Qt
// messages, which would flood the fuzzer's output. qFatal still aborts.

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdlib>

inline const QTemporaryDir &fuzzProfile() {
    static const QTemporaryDir profile;
    return profile;
}

inline void setUpFuzzing() {
    const QTemporaryDir &profile = fuzzProfile();
    if (!profile.isValid())
        std::abort();
    const QByteArray base = profile.path().toUtf8();
    qputenv("HOME", base);
    qputenv("XDG_DATA_HOME", base + "/data");
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_CACHE_HOME", base + "/cache");
    qputenv("XDG_RUNTIME_DIR", base + "/runtime");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}
