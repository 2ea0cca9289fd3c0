// The engine's event documents, as the main window receives them.
#include "eventparser.h"
#include "fuzzsupport.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setUpFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString event = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const std::optional<std::string> caption = EventParser::menuButtonCaption(event);
    // An empty caption is never dispatched.
    if (caption && caption->empty())
        std::abort();
    return 0;
}
