#include "io/dxfreader.h"

#include "io/dxfadapter.h"
#include "io/dxfscanner.h"
#include "io/documentadapter.h"

#include <dl_dxf.h>

#include "caddocument.h"
#include "dxfdocumentreader.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <exception>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace cadengine {

namespace {

using Range = DxfScanner::Range;

const QByteArray entitiesHead = "0\nSECTION\n2\nENTITIES\n";
const QByteArray tail = "0\nENDSEC\n0\nEOF\n";
constexpr qint64 largestFile = 1024LL * 1024 * 1024;

// dxflib reads lines into a buffer of 1024 bytes; longer ones are cut to fit
// rather than split into pairs that no longer line up.
QByteArray cutLongLines(const QByteArray &text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QByteArray &line : text.split('\n'))
        out += line.left(DxfScanner::maxLine - 1) + '\n';
    out.chop(1);
    return out;
}

// dxflib reads from a path; an anonymous in-memory file gives it one.
bool runDxflib(const QByteArray &text, DxfAdapter &adapter, QString &error) {
    const int fd = memfd_create("cadengine-dxf", MFD_CLOEXEC);
    if (fd < 0) {
        error = QStringLiteral("no memory to read the drawing");
        return false;
    }
    qint64 written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + written, size_t(text.size() - written));
        if (n <= 0)
            break;
        written += n;
    }
    bool ok = written == text.size();
    if (!ok)
        error = QStringLiteral("no memory to read the drawing");
    try {
        DL_Dxf dxf;
        ok = ok && dxf.in("/proc/self/fd/" + std::to_string(fd), &adapter);
        adapter.finish();
    } catch (const std::exception &e) {
        error = QStringLiteral("damaged DXF (%1)").arg(QString::fromLocal8Bit(e.what()));
        ok = false;
    }
    ::close(fd);
    return ok;
}

// Everything but the bodies of the ENTITIES sections, closed properly when the file was cut off.
QByteArray withoutEntities(const QByteArray &content, const DxfScanner &scan) {
    QByteArray text;
    int from = 0;
    for (const Range &body : scan.entityBodies()) {
        text += content.mid(from, body.begin - from);
        from = body.end;
    }
    text += content.mid(from, scan.usableEnd() - from);
    if (!scan.complete())
        text += (text.endsWith('\n') ? "" : "\n") + tail;
    return text;
}

// The parts of the entity bodies, split where an entity begins.
QVector<Range> parts(const DxfScanner &scan, int count) {
    QVector<Range> result;
    const QVector<int> &starts = scan.entityStarts();
    for (const Range &body : scan.entityBodies()) {
        const auto first = std::lower_bound(starts.begin(), starts.end(), body.begin);
        const auto last = std::lower_bound(first, starts.end(), body.end);
        const int inBody = int(last - first);
        const int pieces = starts.isEmpty() ? 1 : qMax(1, int(qint64(count) * inBody / starts.size()));
        int begin = body.begin;
        for (int i = 1; i < pieces; ++i) {
            const int split = first[qint64(inBody) * i / pieces];
            result << Range{begin, split};
            begin = split;
        }
        result << Range{begin, body.end};
    }
    return result;
}

void merge(Drawing &into, Drawing &part, int seededLayers) {
    QVector<int> layer(part.layers().size());
    for (int i = 0; i < layer.size(); ++i)
        layer[i] = i < seededLayers ? i : into.useLayer(part.layers()[i].name);
    for (const int space : {part.modelSpace(), part.paperSpace()}) {
        QVector<Entity> &target = into.block(space).entities;
        QVector<Entity> &source = part.block(space).entities;
        target.reserve(target.size() + source.size());
        for (Entity &entity : source) {
            entity.layer = layer.value(entity.layer);
            target.append(std::move(entity));
        }
        source.clear();
    }
}

struct PartResult {
    Drawing drawing;
    QString error;
    int skipped = 0;
    bool ok = true;
};

void readPart(const QByteArray &text, int entities, const DxfAdapter &main, const Drawing &seed,
              PartResult &result) {
    for (const Layer &layer : seed.layers())
        result.drawing.setLayer(layer);
    result.drawing.block(result.drawing.modelSpace()).entities.reserve(entities);
    DxfAdapter adapter(result.drawing, main.decoder());
    result.ok = runDxflib(text, adapter, result.error);
    result.skipped = adapter.skipped();
}

void assignLayouts(Drawing &drawing, const QList<QPair<QString, QString>> &paper) {
    QVector<Layout> layouts{drawing.layouts().first()};
    for (const auto &layout : paper) {
        const int block = drawing.findBlock(layout.second);
        if (block >= 0)
            layouts << Layout{layout.first, block, layouts.size()};
    }
    // Without layout objects (R12 and some writers) the paper-space blocks that hold something are the
    // layouts.
    for (int i = 0; paper.isEmpty() && i < drawing.blocks().size(); ++i) {
        const Block &block = drawing.blocks()[i];
        if (block.name.startsWith(QLatin1String("*Paper_Space"), Qt::CaseInsensitive) &&
            !block.entities.isEmpty())
            layouts << Layout{QStringLiteral("Layout%1").arg(layouts.size()), i, layouts.size()};
    }
    drawing.setLayouts(layouts);
}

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
    error = start.startsWith("AutoCAD Binary DXF") ? QString() : contentError(start);
    if (!error.isEmpty()) {
        error = path + QStringLiteral(": ") + error;
        return false;
    }
    auto document = std::make_shared<CadDocument>();
    const DxfReadResult result = DxfDocumentReader::readFile(QFile::encodeName(path).toStdString(), *document);
    if (!result.ok) {
        error = path + QStringLiteral(": ") + QString::fromStdString(result.error);
        return false;
    }
    build(std::move(document), result, drawing);
    return true;
}

// The typed model on top of the document, which the drawing keeps for saving.
void DxfReader::build(std::shared_ptr<CadDocument> document, const DxfReadResult &result, Drawing &drawing) {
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

bool DxfReader::readWithDxflib(const QString &path, Drawing &drawing, QString &error) {
    if (!accepts(path, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    drawing = Drawing();
    if (readContent(file.readAll(), drawing, error))
        return true;
    error = path + QStringLiteral(": ") + error;
    return false;
}

bool DxfReader::readText(const QByteArray &content, Drawing &drawing, QString &error) {
    error = contentError(content.left(32));
    if (!error.isEmpty())
        return false;
    auto document = std::make_shared<CadDocument>();
    const DxfReadResult result =
        DxfDocumentReader::readBytes(std::string_view(content.constData(), size_t(content.size())), *document);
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

bool DxfReader::readContent(const QByteArray &raw, Drawing &drawing, QString &error) {
    error = contentError(raw);
    DxfScanner scan;
    if (!error.isEmpty() || !scan.scan(raw)) {
        error = error.isEmpty() ? scan.error() : error;
        return false;
    }
    const QByteArray content = scan.hasLongLines() ? cutLongLines(raw.left(scan.usableEnd())) : raw;
    if (scan.hasLongLines() && !scan.scan(content)) { // offsets moved
        error = scan.error();
        return false;
    }
    DxfAdapter adapter(drawing, TextDecoder());
    if (!runDxflib(withoutEntities(content, scan), adapter, error))
        return false;
    int skipped = adapter.skipped();
    if (!readEntities(content, scan, adapter, drawing, skipped, error))
        return false;
    assignLayouts(drawing, adapter.paperLayouts());
    if (!scan.complete())
        drawing.notes << QStringLiteral("the file ends before its end marker; showing what could be read");
    if (skipped > 0)
        drawing.notes
            << QStringLiteral("%1 entities of kinds this viewer does not draw were left out").arg(skipped);
    return true;
}

// The ENTITIES sections, in parts at once when they are large, merged in file order.
bool DxfReader::readEntities(const QByteArray &content, const DxfScanner &scan, const DxfAdapter &adapter,
                             Drawing &drawing, int &skipped, QString &error) {
    const QVector<int> &starts = scan.entityStarts();
    const int threads = starts.size() >= partThreshold ? qBound(1, QThread::idealThreadCount(), 8) : 1;
    const QVector<Range> ranges = parts(scan, threads);
    QVector<PartResult> results(ranges.size());
    std::vector<std::thread> workers;
    for (int i = 0; i < ranges.size(); ++i) {
        const auto work = [&, i] {
            const Range range = ranges[i];
            const int entities = int(std::lower_bound(starts.begin(), starts.end(), range.end) -
                                     std::lower_bound(starts.begin(), starts.end(), range.begin));
            readPart(entitiesHead + content.mid(range.begin, range.end - range.begin) + tail, entities,
                     adapter, drawing, results[i]);
        };
        if (i + 1 < ranges.size())
            workers.emplace_back(work);
        else
            work();
    }
    for (std::thread &worker : workers)
        worker.join();
    const int seeded = drawing.layers().size();
    for (PartResult &result : results) {
        if (!result.ok) {
            error = result.error;
            return false;
        }
        merge(drawing, result.drawing, seeded);
        skipped += result.skipped;
    }
    return true;
}

} // namespace cadengine
