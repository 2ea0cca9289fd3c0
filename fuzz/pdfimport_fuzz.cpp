// A PDF file brought in page by page, as the page-to-CAD tool and batch
// conversion read one: whatever the bytes, every page is either a drawing or
// a message, never a crash or a hang.
#include "fuzzsupport.h"
#include "io/pdf/pdfimporter.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setUpFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = QDir(fuzzProfile().path()).filePath(QStringLiteral("input.pdf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    QVector<cadengine::Drawing> drawings;
    QString error;
    const bool read = cadengine::PdfImporter::readAll(path, drawings, error);
    if (!read && error.isEmpty())
        std::abort();
    if (read && drawings.isEmpty())
        std::abort();
    return 0;
}
