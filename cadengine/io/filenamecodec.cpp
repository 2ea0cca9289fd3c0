/*
 * Decodes file-name bytes as UTF-8 but turns each byte that is not part of a valid sequence into
 * one code unit in U+DC80..U+DCFF, and encodes such units back into the same byte. sequenceLength
 * checks a sequence and decode builds its code point; convertToUnicode uses both, while
 * convertFromUnicode writes UTF-8 itself. Both conversions carry cut-off input in the
 * ConverterState: up to three undecoded bytes, or one pending high surrogate, plus a flag that the
 * byte order mark check is done. install swaps this codec in only while the locale's codec is
 * UTF-8.
 */
#include "io/filenamecodec.h"

#include <QMutex>
#include <cstring>

namespace cadengine {

namespace {

constexpr ushort escapeBase = 0xDC00;

// Length of the valid UTF-8 sequence at in (0 when there is none), or -1 when
// the input ends inside what may still become one.
int sequenceLength(const uchar *in, int left) {
    const uchar lead = in[0];
    int length = 0;
    uint lowest = 0;
    if (lead < 0x80)
        return 1;
    // Leads 0xC0 and 0xC1 are left out because they could only start an overlong two-byte form,
    // and 0xF5 and up would go past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, lowest = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, lowest = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, lowest = 0x10000;
    else
        return 0;
    // 0x7F >> length keeps the payload bits of the lead: for length 3 the mask is 0x0F, so lead
    // 0xE2 contributes 2.
    uint code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        // Checked before in[i] is read, so a truncated tail returns -1 without reading past the
        // left bytes; a bad continuation byte met earlier still returns 0.
        if (i >= left)
            return -1;
        if ((in[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (in[i] & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Rejects overlong forms (E0 80 80 would give 0, below 0x800), values past U+10FFFF and
    // encoded surrogates, so the bytes of any of these are escaped one at a time.
    return code < lowest || code > 0x10FFFF || surrogate ? 0 : length;
}

// Only called with a length that sequenceLength accepted, so it repeats the same arithmetic
// without checks.
uint decode(const uchar *in, int length) {
    if (length == 1)
        return in[0];
    uint code = in[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        code = (code << 6) | (in[i] & 0x3F);
    return code;
}

} // namespace

void FileNameCodec::install() {
    // The mutex keeps concurrent first calls from installing two codecs; the static pointer makes
    // every later call return at once.
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    static FileNameCodec *codec = nullptr;
    QTextCodec *current = QTextCodec::codecForLocale();
    // Does nothing when already installed, when Qt reports no locale codec, or when the locale's
    // codec is not UTF-8, so other locales keep their codec.
    if (codec || !current || current->mibEnum() != 106)
        return;
    codec = new FileNameCodec; // QTextCodec keeps every codec until the process ends
    QTextCodec::setCodecForLocale(codec);
}

QByteArray FileNameCodec::name() const {
    return QByteArrayLiteral("UTF-8-lossless-names");
}

// Not UTF-8's 106: Qt takes that number to mean that invalid names must be left out.
int FileNameCodec::mibEnum() const {
    return -1060;
}

// A sequence cut at the end of a chunk waits in the state for the next chunk.
QString FileNameCodec::convertToUnicode(const char *in, int length, ConverterState *state) const {
    // Bytes held back by the previous call go in front of this chunk, so a sequence split across
    // calls decodes whole.
    QByteArray pending;
    if (state && state->remainingChars > 0) {
        pending = QByteArray(reinterpret_cast<const char *>(&state->state_data[0]), state->remainingChars);
        state->remainingChars = 0;
    }
    const QByteArray joined = pending + QByteArray::fromRawData(in, length);
    const uchar *bytes = reinterpret_cast<const uchar *>(joined.constData());
    const int size = joined.size();
    QString out;
    out.reserve(size);
    int at = 0;
    // state_data[2] marks that the byte order mark check is done, so only the first bytes of a
    // stream may be skipped as EF BB BF.
    if (state && !(state->flags & IgnoreHeader) && !state->state_data[2]) {
        if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
            at = 3;
        // With fewer than three bytes that start with 0xEF, the decision waits for the next chunk.
        if (size >= 3 || (size > 0 && bytes[0] != 0xEF))
            state->state_data[2] = 1;
    }
    while (at < size) {
        const int sequence = sequenceLength(bytes + at, size - at);
        // Without a state there is no next chunk, so an incomplete tail falls through and each of
        // its bytes is escaped.
        if (sequence < 0 && state) {
            state->remainingChars = size - at;
            // -1 means fewer bytes are left than the lead needs, and a lead needs at most 4, hence
            // at most 3 held bytes.
            memcpy(&state->state_data[0], bytes + at, size_t(size - at)); // at most 3 bytes
            break;
        }
        if (sequence <= 0) {
            // A byte that starts no valid sequence becomes escapeBase plus its value, e.g. 0xFF
            // becomes U+DCFF; only bytes 0x80..0xFF get here, since ASCII bytes are always valid.
            out += QChar(ushort(escapeBase + bytes[at]));
            ++at;
            continue;
        }
        const uint code = decode(bytes + at, sequence);
        if (QChar::requiresSurrogates(code)) {
            out += QChar(QChar::highSurrogate(code));
            out += QChar(QChar::lowSurrogate(code));
        } else {
            out += QChar(ushort(code));
        }
        at += sequence;
    }
    return out;
}

QByteArray FileNameCodec::convertFromUnicode(const QChar *in, int length, ConverterState *state) const {
    QByteArray out;
    out.reserve(length * 3);
    // A high surrogate held back by the previous call is taken up here.
    uint high = state && state->remainingChars ? uint(state->state_data[0]) : 0;
    if (state)
        state->remainingChars = 0;
    for (int i = 0; i < length; ++i) {
        const ushort unit = in[i].unicode();
        uint code = unit;
        if (high) {
            const bool paired = QChar::isLowSurrogate(unit);
            // A high surrogate not followed by a low one is written as '?', and the current unit
            // is then handled on its own.
            code = paired ? QChar::surrogateToUcs4(ushort(high), unit) : uint('?');
            high = 0;
            if (!paired)
                out += '?';
            if (!paired)
                code = unit;
        }
        // code == unit means no pair was just formed; a new high surrogate waits for its partner,
        // across calls when there is a state.
        if (code == unit && QChar::isHighSurrogate(unit)) {
            high = unit;
            continue;
        }
        // Only U+DC80..U+DCFF, the range convertToUnicode produces, turn back into raw bytes;
        // U+DC00..U+DC7F and other lone surrogates become '?' below.
        if (code == unit && unit >= escapeBase + 0x80 && unit <= escapeBase + 0xFF) {
            out += char(unit - escapeBase);
            continue;
        }
        if (code == unit && QChar::isSurrogate(unit))
            code = '?';
        // Plain UTF-8 encoding, e.g. U+00E9 gives C3 A9.
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    // With a state the dangling high surrogate waits for the next call; without one it is written
    // as '?'.
    if (high) {
        if (state) {
            state->state_data[0] = high;
            state->remainingChars = 1;
        } else {
            out += '?';
        }
    }
    return out;
}

} // namespace cadengine
