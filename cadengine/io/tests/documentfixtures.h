/*
 * Shared helpers for the reader and writer tests. They compare two documents record by record,
 * read and write whole files through QFile, run the Python helper scripts through the shell and
 * collect their output, and parse DXF text held in memory.
 */
#pragma once

#include "caddocument.h"
#include "dxfdocumentreader.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace cadengine::test {

// The first record, and group within it, where two documents differ; empty when they are the same.
inline std::string difference(const CadDocument &a, const CadDocument &b) {
    // Removed records are skipped on both sides, and the k-th live record of one document is
    // paired with the k-th live record of the other.
    std::vector<size_t> left, right;
    for (size_t i = 0; i < a.recordCount(); ++i)
        if (!a.removed(i))
            left.push_back(i);
    for (size_t i = 0; i < b.recordCount(); ++i)
        if (!b.removed(i))
            right.push_back(i);
    for (size_t k = 0; k < std::min(left.size(), right.size()); ++k) {
        const auto x = a.groups(left[k]), y = b.groups(right[k]);
        // Loops to the longer group list, so an extra group on either side is reported, with "-"
        // standing for the side that lacks it.
        for (size_t g = 0; g < std::max(x.size(), y.size()); ++g) {
            if (g >= x.size() || g >= y.size() || x[g] != y[g])
                return "record " + std::to_string(k) + " (" + std::string(a.typeName(left[k])) + ") group " +
                       std::to_string(g) + ": " +
                       (g < x.size() ? std::to_string(x[g].code) + " " + x[g].value : "-") + " / " +
                       (g < y.size() ? std::to_string(y[g].code) + " " + y[g].value : "-");
        }
    }
    // A difference in record count is reported only when every paired record matched, so a content
    // difference takes precedence.
    if (left.size() != right.size())
        return "record counts " + std::to_string(left.size()) + " and " + std::to_string(right.size());
    return {};
}

inline bool writeFile(const QString &path, const std::string &bytes) {
    QFile file(path);
    // Succeeds only if the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

inline std::string readAll(const QString &path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty string, just like an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// Debian's python3-ezdxf, the independent reader; false when it is not installed.
inline bool haveEzdxf() {
    return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
}

// Runs a Python script of the tests with arguments; its standard output, line by line.
inline std::vector<std::string> runPython(const std::string &script,
                                          const std::vector<std::string> &arguments) {
    // Each argument is wrapped in single quotes so the shell passes paths with spaces as one word.
    std::string command = "/usr/bin/python3 '" + script + "'";
    for (const std::string &argument : arguments)
        command += " '" + argument + "'";
    std::vector<std::string> lines;
    FILE *pipe = popen(command.c_str(), "r");
    // If the process cannot be started, the result is an empty list. The script's exit status is
    // not checked.
    if (!pipe)
        return lines;
    std::string line;
    int c;
    // Only lines ended by '\n' are returned, so output after the final newline is dropped.
    while ((c = std::fgetc(pipe)) != EOF) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(char(c));
        }
    }
    pclose(pipe);
    return lines;
}

// The reader's result is written only when a pointer is given. threads sets how many parts the
// text is read in.
inline CadDocument readText(const std::string &text, DxfReadResult *outcome = nullptr, int threads = 1) {
    CadDocument document;
    const DxfReadResult result = DxfDocumentReader::readBytes(text, document, threads);
    if (outcome)
        *outcome = result;
    return document;
}

} // namespace cadengine::test
