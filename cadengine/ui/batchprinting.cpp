/*
 * Runs the batch printing job: each source's drawings go either to a named system printer or into
 * one PDF per source in the output folder. sourcesChanged plans a distinct stem per source, and
 * pdfFor turns an input path into its PDF path through those stems. existingOutputs and process
 * both use pdfFor, so the replace question and the writing refer to the same files. process checks
 * the target, loads the source, then passes the loaded drawings to toPdf or toPrinter depending on
 * whether a printer name is set.
 */
#include "ui/batchprinting.h"

#include "io/outputfile.h"
#include "document/languagefile.h"
#include "render/drawingexporter.h"
#include "render/outputcheck.h"
#include "render/outputnames.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace cadengine {

// Runs whenever the source list changes, so m_stems stays index-aligned with sources(); pdfFor
// depends on that alignment.
void BatchPrinting::sourcesChanged() {
    QVector<NamedInput> named;
    for (const BatchSource &source : sources())
        named << NamedInput{source.path, source.root};
    m_stems = OutputNames::plan(named);
}

// An input that is not in the list keeps its own base name; for example, /d/plan.v2.dxf gives
// plan.v2.pdf in the output folder.
QString BatchPrinting::pdfFor(const QString &input) const {
    QString stem = QFileInfo(input).completeBaseName();
    const int index = currentIndex();
    // The current index is tried first, and a linear search is the fallback.
    if (index >= 0 && index < sources().size() && sources()[index].path == input) {
        // value() falls back to the base name when m_stems holds no entry at that index.
        stem = m_stems.value(index, stem);
    } else {
        // With duplicate paths, the first matching source's stem is used.
        for (int i = 0; i < sources().size(); ++i) {
            if (sources()[i].path == input) {
                stem = m_stems.value(i, stem);
                break;
            }
        }
    }
    return QDir(m_folder).absoluteFilePath(stem + QStringLiteral(".pdf"));
}

// Only PDF output writes files, so with a printer set the list stays empty. Duplicates are dropped
// so that each file is counted once.
QStringList BatchPrinting::existingOutputs(const QStringList &inputs) const {
    QStringList existing;
    for (const QString &input : inputs) {
        if (m_printer.isEmpty() && QFileInfo::exists(pdfFor(input)) && !existing.contains(pdfFor(input)))
            existing << pdfFor(input);
    }
    return existing;
}

FileResult BatchPrinting::process(const BatchSource &source) {
    // A PDF that would land on one of the inputs is refused before anything is loaded.
    if (m_printer.isEmpty() && isInput(pdfFor(source.path)))
        return refuseInput(source, pdfFor(source.path));
    // Without permission to replace, an existing PDF is left alone and the source counts as
    // skipped, with that file as its output.
    if (m_printer.isEmpty() && !replacesExisting() && QFileInfo::exists(pdfFor(source.path)))
        return result(source, FileResult::Skipped, lngText("Results/NotOverwritten").arg(pdfFor(source.path)),
                      {pdfFor(source.path)});
    const LoadedDrawings loaded = load(source);
    if (!loaded.ok()) {
        QString error = loaded.error;
        // The leading "path: " is stripped from the loader's message; for example, "/d/a.dxf: bad
        // header" becomes "bad header", and the +2 skips the colon and space.
        if (error.startsWith(source.path + QStringLiteral(": ")))
            error = error.mid(source.path.size() + 2);
        return result(source, FileResult::Failed, error);
    }
    return m_printer.isEmpty() ? toPdf(source, loaded) : toPrinter(source, loaded);
}

FileResult BatchPrinting::toPdf(const BatchSource &source, const LoadedDrawings &loaded) {
    const QString target = pdfFor(source.path);
    OutputFile out(target);
    QString error;
    // The temporary file is opened to check that it can be created, then closed so QPrinter can
    // write to out.tempPath() itself.
    if (!out.open(error))
        return result(source, FileResult::Failed, error);
    out.device().close();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out.tempPath());
    printer.setDocName(QFileInfo(source.path).fileName());
    if (!DrawingExporter::printPages(pointers(loaded), m_page, printer, error, source.layout))
        return result(source, FileResult::Failed, error);
    // A cancel lets the drawing at hand finish; what was printed is kept.
    QString why;
    // The steps run in order: finish, then the completeness check, then commit. As a result, the
    // target is replaced only by a PDF that OutputCheck accepts.
    if (!out.finish(error))
        return result(source, FileResult::Failed, error);
    if (!OutputCheck::complete(out.tempPath(), ExportFormat::Pdf, why))
        return result(source, FileResult::Failed, QStringLiteral("Cannot write %1: %2").arg(target, why));
    if (!out.commit(replacesExisting(), error))
        return result(source, FileResult::Failed, error);
    return result(source, FileResult::Done, QString(), {target});
}

// The printer is looked up by name at print time, so a name that no longer resolves gives a
// failure for this source.
FileResult BatchPrinting::toPrinter(const BatchSource &source, const LoadedDrawings &loaded) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(m_printer);
    if (info.isNull())
        return result(source, FileResult::Failed, lngText("Results/NoPrinter").arg(m_printer));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QFileInfo(source.path).fileName());
    QString error;
    if (!DrawingExporter::printPages(pointers(loaded), m_page, printer, error, source.layout))
        return result(source, FileResult::Failed, error);
    // A printed result lists no output files, since nothing is written to disk.
    return result(source, FileResult::Done, lngText("Results/Printed").arg(m_printer));
}

} // namespace cadengine
