/*
 * Reads the key/value text files behind an engine language or hints, lays a user copy over the
 * built-in one, and keeps the process-wide current language. parse turns bytes into keys, read
 * adds path and name, and load finds both copies with find and merges them with fillFrom. current
 * and setCurrent share one chosen file behind a mutex, and text falls back from it to the built-in
 * English, then to the key.
 */
#include "document/languagefile.h"

#include "document/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <mutex>

namespace cadengine {

LanguageFile LanguageFile::parse(const QByteArray &content) {
    LanguageFile file;
    QString section;
    QTextStream stream(content);
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // "[ Menu ]" gives section "Menu"; keys before any header get an empty section, as
            // "/key".
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // No '=' gives -1 and a leading '=' gives 0; both lines have no key and are dropped.
        if (equals <= 0)
            continue;
        const QString key = section + QLatin1Char('/') + line.left(equals).trimmed();
        // A repeated key keeps its first place in m_keys, while its later value replaces the
        // earlier one.
        if (!file.m_values.contains(key))
            file.m_keys << key;
        // "Open = Open\nfile" under [Menu] stores "Menu/Open" with a real line break between the
        // two words.
        file.m_values.insert(
            key, line.mid(equals + 1).trimmed().replace(QLatin1String("\\n"), QLatin1String("\n")));
    }
    return file;
}

std::optional<LanguageFile> LanguageFile::load(const QString &folder, const QString &name,
                                               const QString &suffix) {
    if (name.trimmed().isEmpty())
        return std::nullopt;
    const QString fileName = name.trimmed() + QLatin1Char('.') + suffix;
    const QString builtInPath = find(DataFolder::builtIn(folder), fileName);
    std::optional<LanguageFile> builtIn = builtInPath.isEmpty() ? std::nullopt : read(builtInPath);
    const QString path = find(DataFolder::path() + folder, fileName);
    std::optional<LanguageFile> file = path.isEmpty() ? std::nullopt : read(path);
    // A user copy that can't be opened counts as missing, so the built-in copy is returned
    // instead.
    if (!file)
        return builtIn;
    // A copy made by an older version lacks the newer texts: the engine's own fill them in.
    if (builtIn)
        file->fillFrom(*builtIn);
    return file;
}

void LanguageFile::fillFrom(const LanguageFile &other) {
    // Missing keys are appended in the other file's order; values already here, even empty ones,
    // are kept.
    for (const QString &key : other.m_keys) {
        if (m_values.contains(key))
            continue;
        m_keys << key;
        m_values.insert(key, other.m_values.value(key));
    }
}

QString LanguageFile::find(const QString &directory, const QString &fileName) {
    const QDir dir(directory);
    // Only files are listed, and the first case-insensitive match wins; a missing directory yields
    // an empty path.
    for (const QString &entry : dir.entryList(QDir::Files)) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

std::optional<LanguageFile> LanguageFile::read(const QString &path) {
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly))
        return std::nullopt;
    LanguageFile file = parse(input.readAll());
    file.m_path = path;
    file.m_name = QFileInfo(path).completeBaseName();
    return file;
}

const LanguageFile &LanguageFile::builtInEnglish() {
    // Read once, on the first call; with no built-in file this is empty, and text then returns the
    // keys themselves.
    static const LanguageFile english =
        read(DataFolder::builtIn(QStringLiteral("lng/English.lng"))).value_or(LanguageFile());
    return english;
}

namespace {
std::mutex currentMutex;
std::optional<LanguageFile> chosen;
} // namespace

LanguageFile LanguageFile::current() {
    std::lock_guard<std::mutex> lock(currentMutex);
    // A copy is taken under the lock, so a later setCurrent leaves a file already returned
    // unchanged.
    return chosen ? *chosen : builtInEnglish();
}

void LanguageFile::setCurrent(const LanguageFile &file) {
    std::lock_guard<std::mutex> lock(currentMutex);
    chosen = file;
}

QString lngText(const char *key) {
    return LanguageFile::current().text(QLatin1String(key));
}

QString LanguageFile::text(const QString &key) const {
    QString found = value(key);
    // An empty value counts as missing, so a line "key=" also falls back to English.
    if (found.isEmpty())
        found = builtInEnglish().value(key);
    return found.isEmpty() ? key : found;
}

QStringList LanguageFile::values(const QString &section) const {
    QStringList found;
    const QString prefix = section + QLatin1Char('/');
    for (const QString &key : m_keys) {
        if (key.startsWith(prefix))
            found << m_values.value(key);
    }
    return found;
}

} // namespace cadengine
