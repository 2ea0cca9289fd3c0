#include "ui/batchprinting.h"

#include "io/outputfile.h"
#include "render/drawingexporter.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace cadengine {

QString BatchPrinting::pdfFor(const QString &input) const {
    return QDir(m_folder).absoluteFilePath(QFileInfo(input).completeBaseName() + QStringLiteral(".pdf"));
}

QStringList BatchPrinting::existingOutputs(const QStringList &inputs) const {
    QStringList existing;
    for (const QString &input : inputs) {
        if (m_printer.isEmpty() && QFileInfo::exists(pdfFor(input)) && !existing.contains(pdfFor(input)))
            existing << pdfFor(input);
    }
    return existing;
}

FileResult BatchPrinting::process(const BatchSource &source) {
    if (m_printer.isEmpty() && !replacesExisting() && QFileInfo::exists(pdfFor(source.path)))
        return result(source, FileResult::Skipped,
                      QStringLiteral("%1 exists; not overwritten").arg(pdfFor(source.path)),
                      {pdfFor(source.path)});
    const LoadedDrawings loaded = load(source);
    if (!loaded.ok()) {
        QString error = loaded.error;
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
    if (!out.open(error))
        return result(source, FileResult::Failed, error);
    out.device().close();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out.tempPath());
    printer.setDocName(QFileInfo(source.path).fileName());
    if (!DrawingExporter::printPages(pointers(loaded), m_page, printer, error))
        return result(source, FileResult::Failed, error);
    // A cancel lets the drawing at hand finish; what was printed is kept.
    if (!out.commit(replacesExisting(), error))
        return result(source, FileResult::Failed, error);
    return result(source, FileResult::Done, QString(), {target});
}

FileResult BatchPrinting::toPrinter(const BatchSource &source, const LoadedDrawings &loaded) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(m_printer);
    if (info.isNull())
        return result(source, FileResult::Failed,
                      QStringLiteral("there is no printer called %1").arg(m_printer));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QFileInfo(source.path).fileName());
    QString error;
    if (!DrawingExporter::printPages(pointers(loaded), m_page, printer, error))
        return result(source, FileResult::Failed, error);
    return result(source, FileResult::Done, QStringLiteral("printed on %1").arg(m_printer));
}

} // namespace cadengine
