/*
 * Gives each EngineEvent index the contract's event name as wide text, converted once on first
 * use. The static_assert stops the build when the enum and the contract differ in count.
 */
#include "engineevent.h"

#include "enginecontract.h"

#include <QString>
#include <string>
#include <vector>

static_assert(EngineContract::eventCount == EngineEventCount, "one index per event of the contract");

const wchar_t *engineEventName(unsigned index) {
    static const std::vector<std::wstring> names = [] {
        std::vector<std::wstring> list;
        for (const char *name : EngineContract::eventNames)
            list.push_back(QString::fromLatin1(name).toStdWString());
        return list;
    }();
    return index < EngineEventCount ? names[index].c_str() : L"";
}
