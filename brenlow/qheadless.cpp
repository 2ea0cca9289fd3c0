/*
 * active needs the exact value "1". report writes to standard error unconditionally, even when the
 * logger drops the record for its level.
 */
#include "qheadless.h"

#include "logger.h"

#include <cstdio>

bool QHeadless::active() {
    return qEnvironmentVariable("BRENLOW_NONINTERACTIVE") == QLatin1String("1");
}

QString QHeadless::presetNickname() {
    return qEnvironmentVariable("BRENLOW_NICKNAME").trimmed();
}

void QHeadless::report(int level, const QString &what, const QString &text) {
    const QString line = what + QLatin1String(": ") + text;
    logger::log(level, "qheadless", __LINE__, line.toStdWString());
    std::fprintf(stderr, "brenlow %s\n", line.toUtf8().constData());
    std::fflush(stderr);
}
