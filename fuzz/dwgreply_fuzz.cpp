// What comes back from a DWG reader process over its socket, in pieces as
// the socket delivers them: the first byte sets the piece size, the rest is
// the stream. Every answer read is explained as the user would see it; a
// stream the parser cannot read must be refused, never crash or hang.
#include "io/dwg/dwgconverter.h"
#include "io/dwg/dwgreaderprocess.h"
#include "io/dwg/dwgreplyparser.h"
#include "fuzzsupport.h"

#include <cstddef>
#include <cstdint>

using namespace cadengine;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setUpFuzzing();
    return 0;
}

namespace {

void explain(const DwgReply &reply, const QByteArray &errors) {
    DwgReaderOutcome outcome;
    outcome.kind = reply.converted ? DwgReaderOutcome::Converted : DwgReaderOutcome::Refused;
    outcome.code = reply.code;
    outcome.message = QString::fromUtf8(reply.body);
    outcome.errors = errors;
    DwgConverter converter;
    QString error;
    const bool ok = converter.explain(QStringLiteral("/fuzz/drawing.dwg"), outcome, error);
    if (ok != reply.converted || (!ok && !error.startsWith(QLatin1String("/fuzz/drawing.dwg: "))))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const qint64 piece = qMax(1, int(data[0]));
    const char *stream = reinterpret_cast<const char *>(data + 1);
    const qint64 length = qint64(size) - 1;
    DwgReplyParser parser;
    for (qint64 at = 0; at < length && parser.state() != DwgReplyParser::State::Broken; at += piece) {
        parser.feed(stream + at, qMin(piece, length - at));
        if (parser.state() == DwgReplyParser::State::Complete) {
            const DwgReply reply = parser.take();
            if (reply.body.size() > DwgReplyParser::largestBody)
                std::abort();
            explain(reply, QByteArray(stream, int(qMin<qint64>(length, 256))));
        }
    }
    if (parser.state() == DwgReplyParser::State::Broken && parser.problem().isEmpty())
        std::abort();
    return 0;
}
