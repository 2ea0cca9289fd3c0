// A DXF file as the engine opens it: the bytes go into a temporary .dxf
// file, which the reader reads the way a load request does. A file it cannot
// read must be refused with a message, never crash or hang the engine.
#include "document/drawing.h"
#include "fuzzsupport.h"
#include "io/dxfreader.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setUpFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = QDir(fuzzProfile().path()).filePath(QStringLiteral("input.dxf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    cadengine::Drawing drawing;
    QString error;
    if (!cadengine::DxfReader::read(path, drawing, error) && error.isEmpty())
        std::abort();
    return 0;
}
