#include "engineevent.h"

const wchar_t *engineEventName(unsigned index) {
    static const wchar_t *const names[EngineEventCount] = {
        L"OnApplicationExeption", L"OnCancelEntities", L"OnChangeEntities",  L"OnConfirmEntitiesDeletion",
        L"OnCopyEntities",        L"OnCreateEntities", L"OnDeleteEntities",  L"OnKeyDown",
        L"OnLayoutBeforeChange",  L"OnMeasure",        L"OnMenuButtonClick", L"OnMenuContextClick",
        L"OnMouseDown",           L"OnPaint",          L"OnPasteEntities",   L"OnRedoEntities",
        L"OnSelectEntity",
    };
    return index < EngineEventCount ? names[index] : L"";
}
