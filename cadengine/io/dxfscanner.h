#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <string_view>

namespace cadengine {

// A quick pass over DXF text before dxflib reads it. It tells whether the
// text is an ASCII DXF at all, refuses what dxflib cannot read safely (it
// allocates whatever vertex, knot or control point count a file announces),
// and finds the ENTITIES section bodies and where each entity in them
// begins, so that large drawings can be read in parts at once.
class DxfScanner {
public:
    struct Range {
        int begin = 0;
        int end = 0;
    };

    // False when the text is not a DXF or is damaged beyond reading; error() says why.
    bool scan(const QByteArray &content);
    QString error() const { return m_error; }

    // The end of what dxflib should read: after EOF, or after the last whole pair.
    int usableEnd() const { return m_usableEnd; }
    // False when the text ends before its EOF marker.
    bool complete() const { return m_complete; }
    const QVector<Range> &entityBodies() const { return m_bodies; }
    // Offsets where a top-level entity begins (not a vertex, attribute or sequence end).
    const QVector<int> &entityStarts() const { return m_starts; }
    // Lines longer than dxflib's line buffer (1023 bytes) must be cut before it reads them.
    bool hasLongLines() const { return m_longLines; }

    static constexpr int maxLine = 1023;
    using Text = std::string_view;

private:
    bool pair(int code, Text value, int start, int end);
    bool checkCount(int code, Text value);
    bool fail(const QString &message);

    QString m_error;
    int m_usableEnd = 0;
    bool m_complete = false;
    QVector<Range> m_bodies;
    QVector<int> m_starts;
    bool m_longLines = false;

    int m_line = 0;      // 1-based line of the current pair's code
    int m_pairsLeft = 0; // pairs after the current one
    int m_pairs = 0;     // pairs read so far, comments aside
    Text m_type;         // the current object's type
    bool m_sectionName = false;
    bool m_inEntities = false;
};

} // namespace cadengine
