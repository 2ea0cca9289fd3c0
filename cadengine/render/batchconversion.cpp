#include "render/batchconversion.h"

#include "io/outputfile.h"
#include "render/drawingexporter.h"

#include <QDir>
#include <QFileInfo>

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
    if (!replacesExisting() && singleDrawing(source.path) && QFileInfo::exists(single))
        return result(source, FileResult::Skipped, QStringLiteral("%1 exists; not overwritten").arg(single),
                      {single});
    const LoadedDrawings loaded = load(source);
    if (!loaded.ok())
        return result(source, FileResult::Failed, withoutPath(loaded.error, source.path));
    const QStringList targets = outputsFor(source.path, loaded.drawings.size());
    QStringList existing;
    for (const QString &target : targets) {
        if (QFileInfo::exists(target))
            existing << target;
    }
    if (!replacesExisting() && !existing.isEmpty())
        return result(source, FileResult::Skipped,
                      QStringLiteral("%1 exists; not overwritten").arg(existing.join(QStringLiteral(", "))),
                      existing);
    return writeAll(source, loaded, targets);
}

FileResult BatchConversion::writeAll(const BatchSource &source, const LoadedDrawings &loaded,
                                     const QStringList &targets) {
    const QVector<const Drawing *> drawings = pointers(loaded);
    QStringList written;
    for (int i = 0; i < targets.size(); ++i) {
        const QVector<const Drawing *> part =
            targets.size() == 1 ? drawings : QVector<const Drawing *>{drawings[i]};
        QString error;
        if (!writeOne(part, targets[i], error)) {
            if (isCancelled())
                return result(source, FileResult::Cancelled, QString(), written);
            return result(source, FileResult::Failed, error, written);
        }
        written << targets[i];
    }
    QStringList notes;
    for (const Drawing &drawing : loaded.drawings)
        notes << drawing.notes;
    notes.removeDuplicates();
    return result(source, FileResult::Done, notes.join(QStringLiteral("; ")), written);
}

bool BatchConversion::writeOne(const QVector<const Drawing *> &drawings, const QString &target,
                               QString &error) {
    OutputFile out(target);
    if (!out.open(error) || !DrawingExporter::write(drawings, m_options, out, error))
        return false;
    if (isCancelled()) {
        error = QStringLiteral("cancelled");
        return false;
    }
    return out.commit(replacesExisting(), error);
}

} // namespace cadengine
