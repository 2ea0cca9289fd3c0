#include "render/batchconversion.h"

#include "io/outputfile.h"
#include "document/languagefile.h"
#include "render/drawingexporter.h"
#include "render/outputcheck.h"
#include "render/outputnames.h"
#include "render/pdfdate.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace cadengine {

namespace {

// Loader messages name the file; the result line names it already.
QString withoutPath(QString error, const QString &path) {
    const QString prefix = path + QStringLiteral(": ");
    return error.startsWith(prefix) ? error.mid(prefix.size()) : error;
}

// Readers that give exactly one drawing, whose output name is known before reading.
bool singleDrawing(const QString &input) {
    const QString suffix = QFileInfo(input).suffix().toLower();
    return suffix == QLatin1String("dxf") || suffix == QLatin1String("dwg");
}

// Every output changed after its input did, as a make tool decides.
bool upToDate(const QString &input, const QStringList &outputs) {
    const QFileInfo source(input);
    if (!source.exists())
        return false;
    for (const QString &output : outputs) {
        if (QFileInfo(output).lastModified() <= source.lastModified())
            return false;
    }
    return true;
}

} // namespace

void BatchConversion::sourcesChanged() {
    QVector<NamedInput> named;
    for (const BatchSource &source : sources())
        named << NamedInput{source.path, source.root};
    m_stems = OutputNames::plan(named);
}

QString BatchConversion::stemOf(const QString &input) const {
    const int index = currentIndex();
    if (index >= 0 && index < sources().size() && sources()[index].path == input)
        return m_stems.value(index);
    for (int i = 0; i < sources().size(); ++i) {
        if (sources()[i].path == input)
            return m_stems.value(i);
    }
    return QFileInfo(input).completeBaseName();
}

QStringList BatchConversion::outputsOf(const QString &stem, int count) const {
    // Joined by hand: QDir takes a name starting with ':' for a resource path and drops the folder.
    const QString folder = QDir(m_folder).absolutePath() + QLatin1Char('/');
    const QString suffix = m_options.format.suffix();
    if (count <= 1 || m_options.format.kind() == ExportFormat::Pdf)
        return {folder + stem + QLatin1Char('.') + suffix};
    QStringList outputs;
    for (int i = 1; i <= count; ++i)
        outputs << folder + QStringLiteral("%1-page%2.%3").arg(stem).arg(i).arg(suffix);
    return outputs;
}

QStringList BatchConversion::outputsFor(const QString &input, int count) const {
    return outputsOf(stemOf(input), count);
}

QStringList BatchConversion::existingOutputs(const QStringList &inputs) const {
    QStringList existing;
    for (const QString &input : inputs) {
        const QString stem = stemOf(input);
        QStringList candidates = outputsOf(stem, 1);
        if (!singleDrawing(input) && m_options.format.kind() != ExportFormat::Pdf) {
            const QFileInfo first(outputsOf(stem, 2).first());
            const QString pattern =
                QStringLiteral("%1-page*.%2").arg(QFileInfo(stem).fileName(), m_options.format.suffix());
            for (const QString &name : first.dir().entryList({pattern}, QDir::Files))
                candidates << first.dir().absoluteFilePath(name);
        }
        for (const QString &candidate : candidates) {
            if (QFileInfo::exists(candidate) && !existing.contains(candidate))
                existing << candidate;
        }
    }
    return existing;
}

// Refused: an input of the run or an output the run made already. Skipped: a
// file that was there before, unless it is to be replaced. Done: nothing in the way.
FileResult BatchConversion::checkTargets(const BatchSource &source, const QStringList &targets) const {
    QStringList existing;
    for (const QString &target : targets) {
        if (isInput(target))
            return refuseInput(source, target);
        if (wasWritten(target))
            return result(
                source, FileResult::Failed,
                QStringLiteral("refused: %1 was written by this run for another input").arg(target));
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            existing << target;
    }
    if (!existing.isEmpty()) {
        if (const std::optional<FileResult> kept = keepExisting(source, existing, targets.size()))
            return *kept;
    }
    return result(source, FileResult::Done, QString());
}

bool BatchConversion::wasWritten(const QString &target) const {
    QMutexLocker lock(&m_writtenMutex);
    return m_written.contains(target);
}

FileResult BatchConversion::process(const BatchSource &source) {
    // Known before reading, so a drawing whose output is in the way is not read for nothing.
    if (singleDrawing(source.path)) {
        const FileResult early = checkTargets(source, outputsFor(source.path, 1));
        if (early.status != FileResult::Done)
            return early;
    }
    const LoadedDrawings loaded = load(source);
    if (!loaded.ok())
        return result(source, FileResult::Failed, withoutPath(loaded.error, source.path));
    const QStringList targets = outputsFor(source.path, loaded.drawings.size());
    const FileResult checked = checkTargets(source, targets);
    if (checked.status != FileResult::Done)
        return checked;
    return writeAll(source, loaded, targets);
}

// The skipped result when the outputs in the way stay; none when they are to be replaced.
std::optional<FileResult> BatchConversion::keepExisting(const BatchSource &source,
                                                        const QStringList &existing, int expected) const {
    if (m_skipUpToDate) {
        if (existing.size() == expected && upToDate(source.path, existing))
            return result(source, FileResult::Skipped, QStringLiteral("up to date"), existing);
        return std::nullopt;
    }
    if (replacesExisting())
        return std::nullopt;
    return result(source, FileResult::Skipped,
                  lngText("Results/NotOverwritten").arg(existing.join(QStringLiteral(", "))), existing);
}

FileResult BatchConversion::writeAll(const BatchSource &source, const LoadedDrawings &loaded,
                                     const QStringList &targets) {
    const QVector<const Drawing *> drawings = pointers(loaded);
    QStringList written;
    for (int i = 0; i < targets.size(); ++i) {
        const QVector<const Drawing *> part =
            targets.size() == 1 ? drawings : QVector<const Drawing *>{drawings[i]};
        QString error;
        if (!writeOne(part, targets[i], error))
            return result(source, FileResult::Failed, error, written);
        written << targets[i];
        QMutexLocker lock(&m_writtenMutex);
        m_written << targets[i];
    }
    QStringList notes;
    int entities = 0;
    for (const Drawing &drawing : loaded.drawings) {
        notes << drawing.notes;
        entities += drawing.entityCount();
    }
    notes.removeDuplicates();
    FileResult done = result(source, FileResult::Done, notes.join(QStringLiteral("; ")), written);
    done.entities = entities;
    return done;
}

bool BatchConversion::writeOne(const QVector<const Drawing *> &drawings, const QString &target,
                               QString &error) {
    OutputFile out(target);
    if (!out.open(error))
        return false;
    ExportOptions options = m_options;
    const int index = currentIndex();
    if (index >= 0 && index < sources().size())
        options.pdfDate = PdfDate::forSource(sources()[index].path);
    if (!DrawingExporter::write(drawings, options, out, error)) {
        // A full disk makes the image writers say "Unknown error"; the file knows the cause.
        if (out.writeFailure() != 0)
            error = OutputFile::failure(target, out.writeFailure());
        else if (out.device().error() != QFileDevice::NoError)
            error = QStringLiteral("Cannot write %1: %2").arg(target, out.device().errorString());
        error.replace(out.tempPath(), target);
        return false;
    }
    // A cancel lets the file at hand finish: what the user waited for is kept.
    QString why;
    if (!out.finish(error))
        return false;
    if (!OutputCheck::complete(out.tempPath(), m_options.format.kind(), why)) {
        error = QStringLiteral("Cannot write %1: %2").arg(target, why);
        return false;
    }
    // Outputs that were not up to date are replaced as well.
    return out.commit(replacesExisting() || m_skipUpToDate, error);
}

} // namespace cadengine
