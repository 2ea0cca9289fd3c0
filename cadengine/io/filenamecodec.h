#pragma once

#include <QTextCodec>

namespace cadengine {

// UTF-8 for the locale, but lossless: a byte that is not part of valid UTF-8
// becomes U+DC80..U+DCFF and turns back into that byte on the way out. Made
// the codec for the locale, it lets QFile::decodeName and encodeName carry
// file names that are not valid UTF-8 there and back unchanged, so that Qt
// lists, opens and writes such files instead of leaving them out.
class FileNameCodec : public QTextCodec {
public:
    // Makes it the locale's codec when the locale's is UTF-8; once per process.
    static void install();

    QByteArray name() const override;
    int mibEnum() const override;

protected:
    QString convertToUnicode(const char *in, int length, ConverterState *state) const override;
    QByteArray convertFromUnicode(const QChar *in, int length, ConverterState *state) const override;
};

} // namespace cadengine
