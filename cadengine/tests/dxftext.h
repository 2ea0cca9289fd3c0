/*
 * Builds DXF text for tests out of group code and value pairs, each written as two newline-ended
 * lines. object, section, variable, layer, layers and block wrap pairs into the structures a DXF
 * file nests. drawing joins them into a whole file in the order header, tables, blocks, entities,
 * rest, EOF. write stores such text in a temporary directory for the reader.
 */
#pragma once

// Small DXF texts for tests, written pair by pair.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <initializer_list>
#include <utility>

namespace dxftext {

using Codes = std::initializer_list<std::pair<int, QByteArray>>;

inline QByteArray pairs(Codes codes) {
    QByteArray text;
    for (const auto &code : codes)
        text += QByteArray::number(code.first) + '\n' + code.second + '\n';
    return text;
}

// Every object starts with group 0 holding its type, then its own pairs.
inline QByteArray object(const QByteArray &type, Codes codes = {}) {
    return "0\n" + type + '\n' + pairs(codes);
}

inline QByteArray section(const QByteArray &name, const QByteArray &body) {
    return object("SECTION", {{2, name}}) + body + object("ENDSEC");
}

inline QByteArray variable(const QByteArray &name, int code, const QByteArray &value) {
    return pairs({{9, name}, {code, value}});
}

// The color goes to group 62 and the flags to group 70 exactly as given, negative values included.
inline QByteArray layer(const QByteArray &name, int color, int flags = 0) {
    return object("LAYER", {{2, name}, {70, QByteArray::number(flags)}, {62, QByteArray::number(color)}});
}

inline QByteArray layers(const QByteArray &entries) {
    return section("TABLES", object("TABLE", {{2, "LAYER"}}) + entries + object("ENDTAB"));
}

inline QByteArray block(const QByteArray &name, const QByteArray &entities, double x = 0, double y = 0) {
    return object("BLOCK", {{2, name}, {70, "0"}, {10, QByteArray::number(x)}, {20, QByteArray::number(y)}}) +
           entities + object("ENDBLK");
}

// A whole drawing: header variables, tables, blocks, entities, then whatever else comes.
inline QByteArray drawing(const QByteArray &entities, const QByteArray &header = QByteArray(),
                          const QByteArray &tables = QByteArray(), const QByteArray &blocks = QByteArray(),
                          const QByteArray &rest = QByteArray()) {
    // Every drawing declares $ACADVER AC1015 first; any header variables passed in follow it.
    return section("HEADER", variable("$ACADVER", 1, "AC1015") + header) + tables +
           section("BLOCKS", blocks) + section("ENTITIES", entities) + rest + object("EOF");
}

// Returns an empty path when the file cannot be opened. The QFile closes when the function
// returns, so the content is flushed before the caller reads it.
inline QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &content) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(content);
    return file.fileName();
}

} // namespace dxftext
