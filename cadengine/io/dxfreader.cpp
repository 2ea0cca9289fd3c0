/*
 * Checks a DXF path or in-memory text, has DxfDocumentReader fill a CadDocument from it, and turns
 * that document into a Drawing. read() runs accepts() for the path checks, then looks at the first
 * 32 bytes through contentError(), then reads the whole file. readText() skips the path checks.
 * Both end in build(), which runs DocumentAdapter over the document, copies the reader's warnings
 * into drawing.notes and keeps the document as drawing.source. Every failure leaves a message in
 * error and returns false.
 */
#include "io/dxfreader.h"

#include "io/documentadapter.h"

#include "caddocument.h"
#include "dxfdocumentreader.h"

#include <QFile>
#include <QFileInfo>

namespace cadengine {

namespace {

// The size cap that accepts() enforces is 1024 * 1024 * 1024 bytes; a file one byte larger is
// refused before it is opened.
constexpr qint64 largestFile = 1024LL * 1024 * 1024;

} // namespace

bool DxfReader::accepts(const QString &path, QString &error) {
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    if (!info.exists())
        error = QStringLiteral("File not found: %1").arg(path);
    else if (!info.isFile())
        error = QStringLiteral("Not a drawing file: %1").arg(path);
    else if (suffix != QLatin1String("dxf"))
        error = QStringLiteral("%1: not a DXF drawing").arg(path);
    else if (info.size() > largestFile)
        error = QStringLiteral("%1: the drawing is larger than 1 GB, more than this engine reads").arg(path);
    // Each branch sets error at most once, and the result is true only when error is still empty.
    return error.isEmpty();
}

bool DxfReader::read(const QString &path, Drawing &drawing, QString &error) {
    if (!accepts(path, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray start = file.read(32);
    file.close();
    // A file whose first bytes name binary DXF skips contentError(), so read() lets binary DXF
    // through while readText() refuses it; text that starts like DWG is refused here.
    error = start.startsWith("AutoCAD Binary DXF") ? QString() : contentError(start);
    if (!error.isEmpty()) {
        error = path + QStringLiteral(": ") + error;
        return false;
    }
    // Shared, so the document can outlive this call once build() moves it into drawing.source.
    auto document = std::make_shared<CadDocument>();
    const DxfReadResult result =
        DxfDocumentReader::readFile(QFile::encodeName(path).toStdString(), *document);
    if (!result.ok) {
        error = path + QStringLiteral(": ") + QString::fromStdString(result.error);
        return false;
    }
    build(std::move(document), result, drawing);
    return true;
}

// The typed model on top of the document, which the drawing keeps for saving.
void DxfReader::build(std::shared_ptr<CadDocument> document, const DxfReadResult &result, Drawing &drawing) {
    // Cleared first, so nothing from a drawing held before survives into this one.
    drawing = Drawing();
    DocumentAdapter adapter(*document, drawing);
    adapter.run();
    for (const std::string &warning : result.warnings)
        drawing.notes << QString::fromStdString(warning);
    if (adapter.skipped() > 0)
        drawing.notes << QStringLiteral("%1 entities of kinds this viewer does not draw were left out")
                             .arg(adapter.skipped());
    drawing.source = std::move(document);
}

bool DxfReader::readText(const QByteArray &content, Drawing &drawing, QString &error) {
    // Only the first 32 bytes are examined; unlike read(), this path refuses binary DXF along with
    // DWG.
    error = contentError(content.left(32));
    if (!error.isEmpty())
        return false;
    auto document = std::make_shared<CadDocument>();
    const DxfReadResult result = DxfDocumentReader::readBytes(
        std::string_view(content.constData(), size_t(content.size())), *document);
    if (!result.ok) {
        error = QString::fromStdString(result.error);
        return false;
    }
    build(std::move(document), result, drawing);
    return true;
}

QString DxfReader::contentError(const QByteArray &content) {
    if (content.startsWith("AC10") || content.startsWith("AC1.") || content.startsWith("AC2."))
        return QStringLiteral("this is a DWG drawing, not a DXF one");
    if (content.startsWith("AutoCAD Binary DXF"))
        return QStringLiteral("binary DXF is not supported; save the drawing as ASCII DXF");
    return QString();
}

} // namespace cadengine
