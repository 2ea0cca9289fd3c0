/*
 * Reads PDF pages into drawings through a PdfPageSource and turns each way of failing into a
 * translated sentence for the user. open must come first: it keeps the path for later messages,
 * and until it succeeds pageCount is 0, so readPage rejects every page number before it could
 * touch the null source. readPage lets a PdfPageBuilder fill a fresh drawing and moves it into the
 * caller's only when the page gave entities, so a failed page leaves the caller's drawing as it
 * was. read and readAll are one-shot wrappers around a temporary importer.
 */
#include "io/pdf/pdfimporter.h"

#include "io/pdf/pdfpagebuilder.h"
#include "io/pdf/pdfpagesource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace cadengine {

namespace {

QString say(const char *text) {
    return QCoreApplication::translate("PdfImporter", text);
}

QString problemText(PdfPageSource::Problem problem) {
    switch (problem) {
    case PdfPageSource::Problem::Missing:
        return say("%1: there is no such file");
    case PdfPageSource::Problem::NotPdf:
        return say("%1 is not a PDF file");
    case PdfPageSource::Problem::Encrypted:
        return say("%1 is encrypted: a PDF that needs a password to open cannot be imported");
    // Damaged, and any other value, gets the damaged-file text.
    default:
        return say("%1 is damaged: it cannot be read as a PDF file");
    }
}

} // namespace

PdfImporter::PdfImporter() = default;
PdfImporter::~PdfImporter() = default;

bool PdfImporter::open(const QString &path, QString &error) {
    m_path = path;
    PdfPageSource::Problem problem = PdfPageSource::Problem::None;
    m_source = PdfPageSource::open(path, problem);
    if (!m_source)
        error = problemText(problem).arg(QDir::toNativeSeparators(path));
    return m_source != nullptr;
}

int PdfImporter::pageCount() const {
    return m_source ? m_source->pageCount() : 0;
}

bool PdfImporter::readPage(int page, Drawing &drawing, QString &error, const std::atomic_bool *cancel) {
    const QString file = QDir::toNativeSeparators(m_path);
    if (page < 1 || page > pageCount()) {
        // arg fills the lowest placeholder first, so file goes to %1, page to %2 and the count to
        // %3, e.g. asking page 5 of a 3-page file names page 5 and 3.
        error = say("%1 has no page %2 (it has %3)").arg(file).arg(page).arg(pageCount());
        return false;
    }
    Drawing read;
    PdfPageBuilder builder(read);
    // The source reports success even when cancel stopped it part way, so cancellation is checked
    // on its own below.
    if (!m_source->readPage(page, builder, cancel)) {
        error = say("page %2 of %1 cannot be read: it is damaged").arg(file).arg(page);
        return false;
    }
    if (cancel && *cancel) {
        error = say("page %2 of %1: cancelled").arg(file).arg(page);
        return false;
    }
    // finish must run before counting entities, since the texts are only added by it.
    builder.finish();
    if (read.entityCount() == 0) {
        error = builder.images() > 0
                    ? say("page %2 of %1 holds no vector content, only images (such as a scan); "
                          "there is nothing to turn into drawing entities")
                    : say("page %2 of %1 holds no vector content: it is empty");
        error = error.arg(file).arg(page);
        return false;
    }
    // Images never become entities, so a readable page only says how many were skipped.
    if (builder.images() > 0)
        read.notes << say("images left out: %1 (only vector content is brought in)").arg(builder.images());
    drawing = std::move(read);
    return true;
}

bool PdfImporter::isPdf(const QString &path) {
    return QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

QString PdfImporter::pageName(const QString &path, int page) {
    return QStringLiteral("%1 - page %2").arg(QFileInfo(path).absoluteFilePath()).arg(page);
}

bool PdfImporter::read(const QString &path, int page, Drawing &drawing, QString &error) {
    PdfImporter importer;
    return importer.open(path, error) && importer.readPage(page, drawing, error);
}

bool PdfImporter::readAll(const QString &path, QVector<Drawing> &drawings, QString &error) {
    PdfImporter importer;
    if (!importer.open(path, error))
        return false;
    // One slot per page, default-constructed, so page n always lands at index n-1 even when it
    // fails.
    QVector<Drawing> pages(importer.pageCount());
    QStringList problems;
    for (int page = 1; page <= importer.pageCount(); ++page) {
        QString problem;
        if (!importer.readPage(page, pages[page - 1], problem)) {
            pages[page - 1].notes << problem;
            problems << problem;
        }
    }
    // Only when every page failed is the file refused: a one-page file reports that page's own
    // reason, while e.g. three failed pages give "none of the 3 pages of … can be brought in;"
    // followed by page 1's reason.
    if (problems.size() == pages.size()) {
        error = pages.size() == 1 ? problems.first()
                                  : say("none of the %2 pages of %1 can be brought in; %3")
                                        .arg(QDir::toNativeSeparators(path))
                                        .arg(pages.size())
                                        .arg(problems.first());
        return false;
    }
    drawings << pages;
    return true;
}

} // namespace cadengine
