// Request documents as the engine's command method receives them, run
// against a recording fake of the engine's actions. Whatever a request
// holds, the reply must be a well-formed document in the envelope.
#include "fakeengineactions.h"
#include "fuzzsupport.h"
#include "protocol/commandrunner.h"
#include "protocol/requestprocessor.h"
#include "protocol/xmlenvelope.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <tinyxml2.h>

namespace {

const QString openable = QStringLiteral("/drawings/plan.dxf");

bool isEnvelope(const QString &reply) {
    const QByteArray utf8 = reply.toUtf8();
    tinyxml2::XMLDocument document;
    if (document.Parse(utf8.constData(), size_t(utf8.size())) != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement *root = document.RootElement();
    return root && QString::fromUtf8(root->Name()) == cadengine::XmlEnvelope::rootName();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setUpFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FakeEngineActions actions;
    actions.openable = {openable, QStringLiteral("/drawings/a \"b\".dxf")};
    actions.choice = QStringList{openable, QStringLiteral("/drawings/missing.dxf")};
    cadengine::CommandRunner runner(actions);
    cadengine::RequestProcessor processor(actions, runner);
    const QString request = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    if (!isEnvelope(processor.process(request)))
        std::abort();
    return 0;
}
