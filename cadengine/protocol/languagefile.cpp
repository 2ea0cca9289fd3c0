/*
 * Loads INI-style language files into texts keyed "section/key", and looks texts up with a
 * fallback to the built-in English file. load searches the data folder's subfolder first, then the
 * built-in one, and matches the file name without regard to case. parse keeps keys in first-seen
 * order so that values() can list a section in file order.
 */
#include "protocol/languagefile.h"

#include "protocol/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace cadengine {

LanguageFile LanguageFile::parse(const QByteArray &content) {
    LanguageFile file;
    QString section;
    QTextStream stream(content);
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        // Blank lines are skipped, and lines starting with ; or # are comments.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // A line with no = or with = as its first character has no key and is ignored.
        if (equals <= 0)
            continue;
        // Keys are "section/key"; a key that comes before any section header becomes "/name".
        const QString key = section + QLatin1Char('/') + line.left(equals).trimmed();
        // A repeated key keeps its first position in m_keys, but the later value replaces the
        // earlier one.
        if (!file.m_values.contains(key))
            file.m_keys << key;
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
    // The user's data folder comes first so that its file overrides the built-in copy. A file that
    // is found but cannot be opened moves the search on to the next folder.
    for (const QString &directory : {DataFolder::path() + folder, DataFolder::builtIn(folder)}) {
        const QString path = find(directory, fileName);
        if (path.isEmpty())
            continue;
        if (std::optional<LanguageFile> file = read(path))
            return file;
    }
    return std::nullopt;
}

QString LanguageFile::find(const QString &directory, const QString &fileName) {
    const QDir dir(directory);
    // The match ignores case, so "english" finds English.lng even on case-sensitive file systems.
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
    // Read once. When the file is missing the result is an empty file, and text() then falls
    // through to the key itself.
    static const LanguageFile english =
        read(DataFolder::builtIn(QStringLiteral("lng/English.lng"))).value_or(LanguageFile());
    return english;
}

QString LanguageFile::text(const QString &key) const {
    QString found = value(key);
    if (found.isEmpty())
        found = builtInEnglish().value(key);
    // Empty values count as missing, so the lookup goes to the current file, then English, then
    // the key itself; for example, an untranslated "Messages/Error" shows as that key.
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
