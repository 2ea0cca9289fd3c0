#pragma once

// What the host and the engine must agree on byte for byte: the class id the
// host creates the control by, the id of the command interface, the envelope
// every document travels in, and the names of the events. Both sides take
// them from here, so they cannot drift apart.
namespace EngineContract {

constexpr const char *classId = "{7117dfc1-ad2a-46c9-80e0-1105ff21f19b}";
constexpr const char *commandInterfaceId = "{71CC3B83-5821-4476-A8B6-A1C55B0A0B1C}";

constexpr const char *envelopeRoot = "cadsofttools";
constexpr const char *envelopeHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cadsofttools version=\"2.0\">";
constexpr const char *envelopeFooter = "\r\n</cadsofttools>";

// In the order of the host's event indexes.
constexpr const char *eventNames[] = {
    "OnApplicationExeption", "OnCancelEntities", "OnChangeEntities",  "OnConfirmEntitiesDeletion",
    "OnCopyEntities",        "OnCreateEntities", "OnDeleteEntities",  "OnKeyDown",
    "OnLayoutBeforeChange",  "OnMeasure",        "OnMenuButtonClick", "OnMenuContextClick",
    "OnMouseDown",           "OnPaint",          "OnPasteEntities",   "OnRedoEntities",
    "OnSelectEntity",
};
constexpr unsigned eventCount = sizeof(eventNames) / sizeof(eventNames[0]);

} // namespace EngineContract
