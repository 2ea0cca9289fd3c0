#pragma once

// The engine's events, by the index signToEvent takes.
enum EngineEvent : unsigned {
    OnApplicationExeption,
    OnCancelEntities,
    OnChangeEntities,
    OnConfirmEntitiesDeletion,
    OnCopyEntities,
    OnCreateEntities,
    OnDeleteEntities,
    OnKeyDown,
    OnLayoutBeforeChange,
    OnMeasure,
    OnMenuButtonClick,
    OnMenuContextClick,
    OnMouseDown,
    OnPaint,
    OnPasteEntities,
    OnRedoEntities,
    OnSelectEntity,
    EngineEventCount
};

// The name the engine knows the event by; empty for an index out of range.
const wchar_t *engineEventName(unsigned index);
