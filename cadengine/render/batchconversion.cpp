#include "render/batchconversion.h"

#include "io/outputfile.h"
#include "render/drawingexporter.h"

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

QStringList BatchConversion::outputsFor(const QString &input, int count) const {
    const QDir folder(m_folder);
    const QString base = QFileInfo(input).completeBaseName();
    const QString suffix = m_options.format.suffix();
    if (count <= 1 || m_options.format.kind() == ExportFormat::Pdf)
        return {folder.absoluteFilePath(base + QLatin1Char('.') + suffix)};
    QStringList outputs;
    for (int i = 1; i <= count; ++i)
        outputs << folder.absoluteFilePath(QStringLiteral("%1-page%2.%3").arg(base).arg(i).arg(suffix));
    return outputs;
}

QStringList BatchConversion::existingOutputs(const QStringList &inputs) const {
    QStringList existing;
    const QDir folder(m_folder);
    for (const QString &input : inputs) {
        const QString base = QFileInfo(input).completeBaseName();
        QStringList candidates = outputsFor(input, 1);
        if (!singleDrawing(input) && m_options.format.kind() != ExportFormat::Pdf) {
            const QString pattern = QStringLiteral("%1-page*.%2").arg(base, m_options.format.suffix());
            for (const QString &name : folder.entryList({pattern}, QDir::Files))
                candidates << folder.absoluteFilePath(name);
        }
        for (const QString &candidate : candidates) {
            if (QFileInfo::exists(candidate) && !existing.contains(candidate))
                existing << candidate;
        }
    }
    return existing;
}

FileResult BatchConversion::process(const BatchSource &source) {
    // Known before reading, so a drawing whose output is in the way is not read for nothing.
    const QString single = outputsFor(source.path, 1).first();
    if (singleDrawing(source.path) && QFileInfo::exists(single)) {
        if (const std::optional<FileResult> kept = keepExisting(source, {single}, 1))
            return *kept;
    }
    const LoadedDrawings loaded = load(source);
    if (!loaded.ok())
        return result(source, FileResult::Failed, withoutPath(loaded.error, source.path));
    const QStringList targets = outputsFor(source.path, loaded.drawings.size());
    QStringList existing;
    for (const QString &target : targets) {
        if (QFileInfo::exists(target))
            existing << target;
    }
    if (!existing.isEmpty()) {
        if (const std::optional<FileResult> kept = keepExisting(source, existing, targets.size()))
            return *kept;
    }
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
                  QStringLiteral("%1 exists; not overwritten").arg(existing.join(QStringLiteral(", "))),
                  existing);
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
    // A cancel lets the file at hand finish: what the user waited for is kept.
    if (!out.open(error) || !DrawingExporter::write(drawings, m_options, out, error))
        return false;
    // Outputs that were not up to date are replaced as well.
    return out.commit(replacesExisting() || m_skipUpToDate, error);
}

} // namespace cadengine
