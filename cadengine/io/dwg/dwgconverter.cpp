/*
 * Runs the Node.js DWG-to-DXF script and turns each way it can fail into a user-facing message and
 * a Failure code. Both entry points first call ready, which checks that a Node.js executable
 * exists and is at least minimumNode, and that the script file is present. toText then reads
 * through a DwgReaderPool and maps the DwgReaderOutcome with explain. convert runs one QProcess
 * per drawing, registers it with ChildCleanup, waits up to the time limit and maps the exit in
 * finished. Failures are reported through fail, which also records m_failure for failure().
 */
#include "io/dwg/dwgconverter.h"

#include "io/dwg/childcleanup.h"
#include "io/dwg/dwgreaderpool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <dlfcn.h>

namespace cadengine {

namespace {

// The script's exit codes.
enum ScriptExit { Usage = 2, Unsupported = 3, Damaged = 4, NotDwg = 5 };

const char *installNode = "install Node.js 20 or later (Debian: apt-get install nodejs)";

// The folder of the module this code is linked into: the plugin's, or a test program's.
QString moduleFolder() {
    // dladdr on one of this module's functions gives the file of the shared object or program
    // containing it; if that fails, the application folder is used.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&moduleFolder), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

// The last line the script wrote for the user, or the last line of all.
QString detail(const QByteArray &errors) {
    // Lines the script prefixes with "dwg2dxf: " (9 characters, hence mid(9)) win. Example: stderr
    // "warn x\ndwg2dxf: bad header\ntrace" gives "bad header". With no such line, the last
    // non-empty line is used.
    const QStringList lines = QString::fromUtf8(errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = lines.size() - 1; i >= 0; --i) {
        if (lines[i].startsWith(QLatin1String("dwg2dxf: ")))
            return lines[i].mid(9).trimmed();
    }
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

} // namespace

QString DwgConverter::scriptPath() {
    const QString overridden = qEnvironmentVariable("CADENGINE_DWG_SCRIPT");
    if (!overridden.isEmpty())
        return overridden;
    // Example: a module in /opt/app/plugins resolves to /opt/app/dwg/dwg2dxf.mjs.
    return QDir::cleanPath(moduleFolder() + QStringLiteral("/../dwg/dwg2dxf.mjs"));
}

QString DwgConverter::nodePath() {
    const QString overridden = qEnvironmentVariable("CADENGINE_NODE");
    if (!overridden.isEmpty())
        return overridden;
    // "node" is preferred; "nodejs" covers systems that install the program under that name.
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    return node.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("nodejs")) : node;
}

bool DwgConverter::fail(Failure failure, QString &error, const QString &message) {
    m_failure = failure;
    error = message;
    return false;
}

bool DwgConverter::toText(const QString &dwgPath, QByteArray &dxf, QString &error) {
    if (!ready(dwgPath, error))
        return false;
    // A pool given to the constructor replaces the process-wide shared pool.
    DwgReaderPool &pool = m_pool ? *m_pool : DwgReaderPool::shared();
    DwgReaderOutcome outcome = pool.read(nodePath(), scriptPath(), dwgPath, m_timeLimit);
    if (!explain(dwgPath, outcome, error))
        return false;
    // dxf is only assigned on success, so on every failure path it keeps what the caller passed
    // in.
    dxf = std::move(outcome.dxf);
    return true;
}

bool DwgConverter::convert(const QString &dwgPath, const QString &dxfPath, QString &error) {
    return ready(dwgPath, error) && run(nodePath(), dwgPath, dxfPath, error);
}

bool DwgConverter::explain(const QString &dwgPath, const DwgReaderOutcome &outcome, QString &error) {
    // Reset first, so a Converted outcome leaves Failure::None even after an earlier failure of
    // this converter.
    m_failure = Failure::None;
    switch (outcome.kind) {
    case DwgReaderOutcome::Converted:
        return true;
    case DwgReaderOutcome::TimedOut:
        return timedOut(dwgPath, error);
    case DwgReaderOutcome::NotStarted:
        return fail(Failure::NodeMissing, error,
                    QStringLiteral("%1: Node.js (%2) could not be started (%3); %4")
                        .arg(dwgPath, nodePath(), outcome.message, QLatin1String(installNode)));
    case DwgReaderOutcome::Refused:
        return explainExit(dwgPath, outcome.code, outcome.message, outcome.errors, error);
    case DwgReaderOutcome::Crashed:
        // Crashed falls through to the message built below.
        break;
    }
    // What the reader said last, and how it ended or what was wrong with its answer.
    QStringList why;
    for (const QString &part : {detail(outcome.errors), outcome.message}) {
        if (!part.isEmpty())
            why << part;
    }
    if (why.isEmpty())
        why << QStringLiteral("it ended unexpectedly");
    // Example: a stderr ending in "dwg2dxf: out of memory" and a message "killed" give "out of
    // memory; killed". Code -1 matches no script exit code, so explainExit only checks for missing
    // modules or reports a generic failure.
    return explainExit(dwgPath, -1, why.join(QStringLiteral("; ")), outcome.errors, error);
}

// Checks go cheapest first: executable, cached version probe, then script, so a missing Node.js is
// reported before a missing script.
bool DwgConverter::ready(const QString &dwgPath, QString &error) {
    m_failure = Failure::None;
    const QString node = nodePath();
    if (node.isEmpty() || !QFileInfo(node).isExecutable())
        return fail(Failure::NodeMissing, error,
                    QStringLiteral("%1: reading DWG drawings needs Node.js, which was not found; %2")
                        .arg(dwgPath, QLatin1String(installNode)));
    if (!checkNode(node, dwgPath, error))
        return false;
    const QString script = scriptPath();
    if (!QFileInfo(script).isFile())
        return fail(
            Failure::NotInstalled, error,
            QStringLiteral("%1: the DWG reader is not installed (%2 is missing); run scripts/install-deps.sh")
                .arg(dwgPath, script));
    return true;
}

// One "node --version" per Node.js program, as the engine may convert many drawings.
bool DwgConverter::checkNode(const QString &node, const QString &dwgPath, QString &error) {
    // The cache is keyed by the Node.js path and the mutex is held for the whole check, so
    // concurrent converters probe each program once. A failed probe is not cached and runs again
    // next time.
    static QMutex mutex;
    static QHash<QString, int> majors;
    QMutexLocker lock(&mutex);
    if (!majors.contains(node)) {
        QProcess process;
        process.start(node, {QStringLiteral("--version")});
        // The probe may take up to ten seconds. The pattern takes the major number, e.g.
        // "v20.11.1" gives 20.
        const bool done = process.waitForFinished(10000);
        const auto match = QRegularExpression(QStringLiteral("^v(\\d+)\\."))
                               .match(QString::fromLatin1(process.readAllStandardOutput()));
        if (!done || !match.hasMatch())
            return fail(Failure::NodeMissing, error,
                        QStringLiteral("%1: %2 does not run as Node.js; %3")
                            .arg(dwgPath, node, QLatin1String(installNode)));
        majors.insert(node, match.captured(1).toInt());
    }
    // A cached major below minimumNode fails every later call without running the probe again.
    if (majors.value(node) >= minimumNode)
        return true;
    return fail(Failure::NodeTooOld, error,
                QStringLiteral("%1: reading DWG drawings needs Node.js %2 or later, but %3 is version %4; %5")
                    .arg(dwgPath)
                    .arg(minimumNode)
                    .arg(node)
                    .arg(majors.value(node))
                    .arg(QLatin1String(installNode)));
}

bool DwgConverter::run(const QString &node, const QString &dwgPath, const QString &dxfPath, QString &error) {
    QProcess process;
    // The script writes the DXF to dxfPath, and its messages are read from stderr in finished, so
    // standard output is discarded.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setWorkingDirectory(QFileInfo(dxfPath).absolutePath());
    // Without --liftoff-only V8 also runs its optimising compiler over the whole WebAssembly module,
    // which costs more time and memory than converting a typical drawing.
    process.start(node, {QStringLiteral("--liftoff-only"), scriptPath(), dwgPath, dxfPath});
    // A program that cannot be executed is reported as Node.js missing.
    if (!process.waitForStarted())
        return fail(Failure::NodeMissing, error,
                    QStringLiteral("%1: Node.js (%2) could not be started; %3")
                        .arg(dwgPath, node, QLatin1String(installNode)));
    // An exit signal ends it with the engine.
    ChildCleanup::installSignalHandlers();
    // addProcess fails when all slots are taken; the conversion still runs, only without signal
    // cleanup, and removal is then skipped.
    const bool registered = ChildCleanup::addProcess(pid_t(process.processId()));
    const bool done = process.waitForFinished(m_timeLimit);
    // On timeout the process is killed and waited for, so it has ended before the result is
    // reported.
    if (!done) {
        process.kill();
        process.waitForFinished();
    }
    if (registered)
        ChildCleanup::removeProcess(pid_t(process.processId()));
    return done ? finished(process, dwgPath, dxfPath, error) : timedOut(dwgPath, error);
}

bool DwgConverter::timedOut(const QString &dwgPath, QString &error) {
    return fail(Failure::TimeLimit, error,
                QStringLiteral("%1: reading the DWG drawing took longer than %2 s and was stopped")
                    .arg(dwgPath)
                    .arg(m_timeLimit / 1000.0));
}

bool DwgConverter::finished(QProcess &process, const QString &dwgPath, const QString &dxfPath,
                            QString &error) {
    const QByteArray errors = process.readAllStandardError();
    // Success needs all three: a normal exit, code 0 and the output file present.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
        QFileInfo(dxfPath).isFile())
        return true;
    // A crash becomes -1, which matches no script exit code.
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return explainExit(dwgPath, code, detail(errors), errors, error);
}

bool DwgConverter::explainExit(const QString &dwgPath, int code, const QString &why, const QByteArray &errors,
                               QString &error) {
    // Script exit codes for not-DWG, unsupported and damaged get their own failures; only
    // Unsupported passes the script's reason through. Other codes go to the module check and then
    // the generic message.
    switch (code) {
    case NotDwg:
        return fail(Failure::NotDwg, error, QStringLiteral("%1: not a DWG drawing").arg(dwgPath));
    case Unsupported:
        return fail(Failure::Unsupported, error, QStringLiteral("%1: %2").arg(dwgPath, why));
    case Damaged:
        return fail(
            Failure::Damaged, error,
            QStringLiteral("%1: the DWG drawing is damaged or incomplete and cannot be read").arg(dwgPath));
    default:
        break;
    }
    // Node.js reports ERR_MODULE_NOT_FOUND when the script's imports cannot be resolved, shown
    // here as the reader not being installed.
    if (errors.contains("ERR_MODULE_NOT_FOUND"))
        return fail(
            Failure::NotInstalled, error,
            QStringLiteral(
                "%1: the DWG reader's modules are not installed beside %2; run scripts/install-deps.sh")
                .arg(dwgPath, scriptPath()));
    return fail(Failure::Failed, error, QStringLiteral("%1: the DWG reader failed: %2").arg(dwgPath, why));
}

} // namespace cadengine
