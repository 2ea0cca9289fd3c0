#pragma once

#include <QHash>
#include <QStringList>
#include <optional>

namespace cadengine {

// One language's texts (a ".lng" file in "lng") or hints (a ".hints" file in
// "Hints"): UTF-8 lines "key=value" under "[Section]" headers, ";" or "#"
// starting a comment line, "\n" in a value a line break. A key is looked up
// as "Section/key".
class LanguageFile {
public:
    static LanguageFile parse(const QByteArray &content);

    // NAME.suffix in the data folder's `folder`, the name matched ignoring
    // case; the engine's own copy when the data folder has none. Nothing when
    // neither exists.
    static std::optional<LanguageFile> load(const QString &folder, const QString &name,
                                            const QString &suffix);
    // The entry of `directory` called `fileName` in any letter case.
    static QString find(const QString &directory, const QString &fileName);

    // The language as its file is called, e.g. "Chinese".
    QString name() const { return m_name; }
    QString path() const { return m_path; }
    bool isEmpty() const { return m_values.isEmpty(); }

    // Empty when the key is missing.
    QString value(const QString &key) const { return m_values.value(key); }
    // The value, else the engine's own English, else the key itself: an old
    // language file never leaves a message blank.
    QString text(const QString &key) const;
    // The language every engine text is shown in: the built-in English until
    // SetLanguage chooses another. Safe to read from worker threads.
    static LanguageFile current();
    static void setCurrent(const LanguageFile &file);

    // The values of one section, in file order.
    QStringList values(const QString &section) const;
    // Every "Section/key", in file order.
    QStringList keys() const { return m_keys; }

private:
    static const LanguageFile &builtInEnglish();
    static std::optional<LanguageFile> read(const QString &path);
    void fillFrom(const LanguageFile &other);

    QHash<QString, QString> m_values;
    QStringList m_keys; // in file order
    QString m_name;
    QString m_path;
};

// One text of the current language by its "Section/key".
QString lngText(const char *key);

} // namespace cadengine
