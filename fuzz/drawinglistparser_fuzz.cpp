// The engine's reply to the drawing-list poll, as UTF-8 bytes.
#include "drawinglistparser.h"
#include "fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setUpFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string reply(reinterpret_cast<const char *>(data), size);
    const auto files = DrawingListParser::files(reply);
    // Every path is a piece of the reply, so none can be longer than it.
    if (files) {
        for (const std::string &file : *files) {
            if (file.size() > size)
                std::abort();
        }
    }
    return 0;
}
