#pragma once

#include "io/pdf/pdfpagesink.h"

#include <QString>
#include <atomic>
#include <memory>

namespace cadengine {

// The PDF library behind a small interface of ours, so that the rest of the
// engine does not follow the library's internal interface from release to release.
class PdfPageSource {
public:
    enum class Problem { None, Missing, NotPdf, Encrypted, Damaged };

    virtual ~PdfPageSource() = default;

    // Opens the file; null with the problem when it cannot be read.
    static std::unique_ptr<PdfPageSource> open(const QString &path, Problem &problem);

    virtual int pageCount() const = 0;
    // Sends page number (1-based) to the sink; false when the page cannot be read.
    // cancel, when given and set, stops the page part way.
    virtual bool readPage(int page, PdfPageSink &sink, const std::atomic_bool *cancel = nullptr) = 0;
};

} // namespace cadengine
