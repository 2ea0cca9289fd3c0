#pragma once

#include "document/drawing.h"

#include <QString>
#include <atomic>
#include <memory>

namespace cadengine {

class PdfPageSource;

// Brings the pages of a PDF file in as drawings, one drawing a page, and
// says in words meant for the user why a file or page cannot be.
class PdfImporter {
public:
    PdfImporter();
    ~PdfImporter();

    bool open(const QString &path, QString &error);
    int pageCount() const;
    // Page number from 1. cancel, when given and set, stops the page part way (and fails it).
    bool readPage(int page, Drawing &drawing, QString &error, const std::atomic_bool *cancel = nullptr);

    static bool isPdf(const QString &path);
    // What a page's drawing is called: a path beside the file that no file has.
    static QString pageName(const QString &path, int page);
    // Opens the file and reads one page of it.
    static bool read(const QString &path, int page, Drawing &drawing, QString &error);
    // One drawing per page, so that the n-th drawing is always page n: a page
    // that cannot be read is an empty drawing whose note says why. False
    // when no page can be read.
    static bool readAll(const QString &path, QVector<Drawing> &drawings, QString &error);

private:
    QString m_path;
    std::unique_ptr<PdfPageSource> m_source;
};

} // namespace cadengine
