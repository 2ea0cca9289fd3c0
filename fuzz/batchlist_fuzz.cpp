// The list of files a batch works through: the input is a list of names,
// one a line, made into files and folders (a name may hold '/', and any
// bytes, UTF-8 or not); the folder is then listed as a batch lists it. Every
// drawing made must be listed exactly once, and every input must get an
// output name of its own that stays below the output folder.
#include "io/drawingloader.h"
#include "io/filenamecodec.h"
#include "fuzzsupport.h"
#include "render/inputfiles.h"
#include "render/outputnames.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int mostNames = 32;

// Makes the file and the folders above it; false when the name cannot be one.
bool make(const QByteArray &root, const QByteArray &name) {
    if (name.isEmpty() || name.size() > 200 || name.startsWith('/') || name.contains('\0'))
        return false;
    const QList<QByteArray> parts = name.split('/');
    QByteArray path = root;
    for (int i = 0; i < parts.size(); ++i) {
        const QByteArray &part = parts[i];
        if (part.isEmpty() || part == "." || part == ".." || part.startsWith('.'))
            return false;
        path += '/' + part;
        if (i + 1 < parts.size()) {
            struct stat status;
            if (::stat(path.constData(), &status) == 0 ? !S_ISDIR(status.st_mode)
                                                       : ::mkdir(path.constData(), 0755) != 0)
                return false;
        }
    }
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool isDrawing(const QByteArray &name) {
    const int dot = name.lastIndexOf('.');
    const int slash = name.lastIndexOf('/');
    return dot > slash + 1 &&
           cadengine::DrawingLoader::suffixes().contains(QString::fromLatin1(name.mid(dot + 1)).toLower());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setUpFuzzing();
    cadengine::FileNameCodec::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QTemporaryDir folder(QDir(fuzzProfile().path()).filePath(QStringLiteral("list-XXXXXX")));
    if (!folder.isValid())
        std::abort();
    const QByteArray root = QFile::encodeName(folder.path());
    QSet<QByteArray> drawings;
    const QList<QByteArray> names = QByteArray(reinterpret_cast<const char *>(data), int(size)).split('\n');
    for (int i = 0; i < names.size() && i < mostNames; ++i) {
        if (make(root, names[i]) && isDrawing(names[i]))
            drawings << root + '/' + names[i];
    }
    const QVector<cadengine::BatchSource> found = cadengine::InputFiles::collect({folder.path()});
    QSet<QByteArray> listed;
    QVector<cadengine::NamedInput> named;
    for (const cadengine::BatchSource &source : found) {
        const QByteArray bytes = QFile::encodeName(source.path);
        if (listed.contains(bytes))
            std::abort(); // listed twice
        listed << bytes;
        named << cadengine::NamedInput{source.path, source.root};
    }
    for (const QByteArray &drawing : qAsConst(drawings)) {
        if (!listed.contains(drawing))
            std::abort(); // a drawing left out
    }
    const QStringList stems = cadengine::OutputNames::plan(named);
    if (stems.size() != named.size() || QSet<QString>(stems.begin(), stems.end()).size() != stems.size())
        std::abort(); // two inputs, one output
    for (const QString &stem : stems) {
        if (stem.isEmpty() || stem.startsWith(QLatin1Char('/')) ||
            stem.split(QLatin1Char('/')).contains(".."))
            std::abort(); // an output outside the output folder
    }
    return 0;
}
