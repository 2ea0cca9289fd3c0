/*
 * Reads DXF bytes, from a mapped file or a given buffer, into a CadDocument. Binary input is
 * recognized by its leading sentinel and tokenized in one part. Text input has a UTF-8 byte order
 * mark dropped and its line end and code page found by a quick scan of the header. It is then
 * tokenized in one part, or, when large enough, in several parts on separate threads. finish
 * checks the parts in file order, turns a failed part into an error and a truncated end into
 * warnings, and moves each part's arena and records into the document.
 */
#include "dxfdocumentreader.h"

#include "binarydxftokenizer.h"
#include "caddocument.h"
#include "dxftexttokenizer.h"
#include "textcodec.h"
#include "tokenizedpart.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace cadengine {

namespace {

// A read-only view of a whole file, mapped rather than copied.
class MappedFile {
public:
    // Each failure sets m_error and returns with m_data still null, so bytes() gives an empty
    // view; the destructor still closes a descriptor opened before the failure.
    explicit MappedFile(const std::string &path) {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0) {
            m_error = std::strerror(errno);
            return;
        }
        struct stat info;
        if (::fstat(m_fd, &info) != 0) {
            m_error = std::strerror(errno);
            return;
        }
        // Only a regular file has an st_size that is the length to map; directories, pipes and
        // devices stop here.
        if (!S_ISREG(info.st_mode)) {
            m_error = "it is not a file";
            return;
        }
        m_size = static_cast<size_t>(info.st_size);
        // An empty file is no error: it is never mapped, because mmap rejects a length of zero,
        // and bytes() returns an empty view.
        if (m_size == 0)
            return;
        void *data = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, m_fd, 0);
        if (data == MAP_FAILED) {
            m_error = std::strerror(errno);
            m_size = 0;
            return;
        }
        ::madvise(data, m_size, MADV_SEQUENTIAL);
        m_data = static_cast<const char *>(data);
    }
    ~MappedFile() {
        if (m_data)
            ::munmap(const_cast<char *>(m_data), m_size);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Copies would unmap and close the same mapping and descriptor twice.
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    std::string_view bytes() const { return m_data ? std::string_view(m_data, m_size) : std::string_view(); }
    const std::string &error() const { return m_error; }

private:
    int m_fd = -1;
    const char *m_data = nullptr;
    size_t m_size = 0;
    std::string m_error;
};

// Spaces and tabs go from both ends, CR and LF from the end, so "  $ACADVER\r" compares equal to
// "$ACADVER".
std::string_view trimmedLine(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    while (!line.empty() &&
           (line.back() == ' ' || line.back() == '\t' || line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}

// A string HEADER variable of a binary file: its name, a group code of one or two bytes, its value.
std::string probeBinaryHeader(std::string_view data, std::string_view name) {
    // Only the first MiB is searched for the name followed by its NUL terminator.
    const size_t limit = std::min<size_t>(data.size(), 1 << 20);
    const size_t found = data.substr(0, limit).find(std::string(name) + '\0');
    if (found == std::string_view::npos)
        return {};
    size_t pos = found + name.size() + 1;
    // At least three bytes must follow the name, and the first byte of the group code must be
    // non-zero.
    if (pos + 2 >= data.size() || data[pos] == 0)
        return {};
    // A zero second byte means the group code took two bytes, so two are skipped; otherwise one
    // is.
    pos += data[pos + 1] == 0 ? 2 : 1;
    const size_t stop = data.find('\0', pos);
    // The value runs to the next NUL; an unterminated value or one longer than 64 bytes gives an
    // empty string.
    return stop == std::string_view::npos || stop - pos > 64 ? std::string()
                                                             : std::string(data.substr(pos, stop - pos));
}

} // namespace

std::string DxfDocumentReader::probeHeader(std::string_view text, std::string_view name) {
    // The header comes first and is small; its variables are looked for before its end only.
    const size_t limit = std::min(text.size(), text.find("ENDSEC") == std::string_view::npos
                                                   ? std::min<size_t>(text.size(), 1 << 20)
                                                   : text.find("ENDSEC"));
    // The line end is taken from the first 4096 bytes only.
    const char lineEnd = DxfTextTokenizer::detectLineEnd(text.substr(0, std::min<size_t>(text.size(), 4096)));
    size_t pos = 0;
    // after counts lines from the name: the name's line sets 0, the group code line makes 1, and
    // the value line makes 2 and is returned. For "9\n$ACADVER\n1\nAC1027\n", "AC1027" comes back.
    int after = -1;
    while (pos < limit) {
        size_t stop = text.find(lineEnd, pos);
        if (stop == std::string_view::npos)
            stop = text.size();
        const std::string_view line = trimmedLine(text.substr(pos, stop - pos));
        if (after >= 0 && ++after == 2)
            return std::string(line);
        if (after < 0 && line == name)
            after = 0;
        pos = stop + 1;
    }
    return {};
}

std::string DxfDocumentReader::codePageOf(const std::string &version, const std::string &dwgCodePage) {
    // Both strings are six characters of the same form, so the lexical comparison orders them by
    // number: "AC1027" gives UTF-8, while "AC1018" gives $DWGCODEPAGE, or ANSI_1252 when that is
    // empty.
    if (version.size() == 6 && version.compare(0, 2, "AC") == 0 && version >= "AC1021")
        return "UTF-8";
    return dwgCodePage.empty() ? std::string("ANSI_1252") : dwgCodePage;
}

DxfReadResult DxfDocumentReader::readFile(const std::string &path, CadDocument &document, int threads) {
    // The mapping is released when file leaves scope at return, so readBytes must be done with the
    // bytes by then.
    MappedFile file(path);
    if (!file.error().empty()) {
        DxfReadResult result;
        result.error = "cannot read " + path + ": " + file.error();
        return result;
    }
    return readBytes(file.bytes(), document, threads);
}

DxfReadResult DxfDocumentReader::readBytes(std::string_view bytes, CadDocument &document, int threads) {
    // Reset first, so a failure further on returns an empty document.
    document = CadDocument();
    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    try {
        // The binary sentinel is checked before the byte order mark, which only text files carry.
        if (bytes.substr(0, BinaryDxfTokenizer::sentinel.size()) == BinaryDxfTokenizer::sentinel)
            return readBinary(bytes, document);
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
            bytes.remove_prefix(3);
        return readText(bytes, document, threads);
    } catch (const std::exception &exception) {
        document = CadDocument();
        DxfReadResult result;
        result.error = std::string("the drawing could not be read: ") + exception.what();
        return result;
    }
}

bool DxfDocumentReader::readParts(std::string_view text, char lineEnd, const std::string &codePage, int parts,
                                  std::vector<TokenizedPart> &out) {
    std::vector<size_t> starts{0};
    for (int i = 1; i < parts; ++i) {
        // Split targets lie at i/parts of the size and move forward to the next record start. For
        // 10 MB and 4 parts, the targets are 2.5, 5 and 7.5 MB. A start that is not past the
        // previous one, or that reaches the end, is dropped, so fewer parts than asked may result.
        const size_t start = DxfTextTokenizer::recordStartAfter(text, text.size() * size_t(i) / size_t(parts),
                                                                text.size(), lineEnd);
        if (start > starts.back() && start < text.size())
            starts.push_back(start);
    }
    starts.push_back(text.size());
    // One TokenizedPart per span; each worker writes only its own out[k], so no locking is needed.
    out = std::vector<TokenizedPart>(starts.size() - 1);
    auto work = [&](size_t k) {
        try {
            // Each worker builds its own codec, so none is shared across threads.
            TextCodec codec(codePage);
            DxfTextTokenizer(text, lineEnd, codec).run(starts[k], starts[k + 1], out[k]);
        } catch (const std::exception &exception) {
            out[k].ok = false;
            out[k].error = exception.what();
        }
    };
    std::vector<std::thread> workers;
    for (size_t k = 1; k < out.size(); ++k)
        workers.emplace_back(work, k);
    // Part 0 runs on the calling thread while the others run on their own.
    work(0);
    for (std::thread &worker : workers)
        worker.join();
    // A part that fails, or one that holds the end marker before the last, means the split was wrong
    // or the damage is real: the caller reads once more in one part to tell which.
    for (size_t k = 0; k + 1 < out.size(); ++k)
        if (!out[k].ok || out[k].sawEof || !out[k].endedOnCode)
            return false;
    return true;
}

DxfReadResult DxfDocumentReader::readText(std::string_view text, CadDocument &document, int threads) {
    const char lineEnd =
        DxfTextTokenizer::detectLineEnd(text.substr(0, std::min<size_t>(text.size(), 1 << 16)));
    const std::string codePage = codePageOf(probeHeader(text, "$ACADVER"), probeHeader(text, "$DWGCODEPAGE"));
    std::vector<TokenizedPart> parts;
    // Text below partMinimum (2 MiB) is read in one part.
    const int count = text.size() < partMinimum ? 1 : threads;
    // After a failed split, the whole text is tokenized again in one part, and that part's own
    // error or warnings reach finish.
    if (count == 1 || !readParts(text, lineEnd, codePage, count, parts)) {
        parts = std::vector<TokenizedPart>(1);
        TextCodec codec(codePage);
        DxfTextTokenizer(text, lineEnd, codec).run(0, text.size(), parts[0]);
    }
    return finish(parts, document, false);
}

DxfReadResult DxfDocumentReader::readBinary(std::string_view data, CadDocument &document) {
    std::vector<TokenizedPart> parts(1);
    TextCodec codec(codePageOf(probeBinaryHeader(data, "$ACADVER"), probeBinaryHeader(data, "$DWGCODEPAGE")));
    BinaryDxfTokenizer(data, codec).run(parts[0]);
    return finish(parts, document, true);
}

DxfReadResult DxfDocumentReader::finish(std::vector<TokenizedPart> &parts, CadDocument &document,
                                        bool binary) {
    DxfReadResult result;
    result.binary = binary;
    size_t lineBase = 0, records = 0;
    for (TokenizedPart &part : parts) {
        if (!part.ok) {
            // lineBase is the sum of the lines of the parts before, turning a part's own line into
            // a file line; a binary errorLine is a byte offset and is used as it is.
            result.line = binary ? part.errorLine : lineBase + part.errorLine;
            // Damage before the first record means the file is no DXF at all.
            const bool nothingRead = records == 0 && part.records.empty();
            result.error = std::string(nothingRead ? "not a DXF drawing" : "damaged DXF") +
                           (binary ? " at byte " : " at line ") + std::to_string(result.line) + ": " +
                           part.error;
            // Text that is not DXF from its first line on needs no more words.
            if (nothingRead && result.line <= 1)
                result.error = "not a DXF drawing";
            document = CadDocument();
            return result;
        }
        lineBase += part.lines;
        records += part.records.size();
    }
    // A first part without records also means the text did not begin with DXF data.
    if (records == 0 || parts.front().records.empty()) {
        result.error = "not a DXF drawing: it holds no drawing data";
        return result;
    }
    const TokenizedPart &last = parts.back();
    document.reserveRecords(records);
    for (TokenizedPart &part : parts) {
        // shift is added to each record's block so that, after the arenas are merged, records
        // still point at their own part's data.
        const uint32_t shift = document.arena().absorb(std::move(part.arena));
        for (DocumentRecord record : part.records) {
            record.place.block += shift;
            document.appendRecord(record);
        }
        // Swapping with an empty vector frees each part's records as soon as they are copied, so
        // both copies are not held at once.
        std::vector<DocumentRecord>().swap(part.records);
    }
    document.reindex();
    // By now lineBase is the total line count, which is where the text stopped.
    if (!parts.back().sawEof)
        result.warnings.push_back("the file ends before its end marker (line " + std::to_string(lineBase) +
                                  "); showing what could be read");
    if (!last.endedOnCode)
        result.warnings.push_back("line " + std::to_string(lineBase) + ": " + last.error +
                                  "; the group was left out");
    // At least one of the four main sections must exist; otherwise the document is emptied again
    // and an error is returned.
    if (!document.structure().section("ENTITIES") && !document.structure().section("HEADER") &&
        !document.structure().section("TABLES") && !document.structure().section("BLOCKS")) {
        document = CadDocument();
        result.error = "not a DXF drawing: it has no HEADER, TABLES, BLOCKS or ENTITIES section";
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace cadengine
