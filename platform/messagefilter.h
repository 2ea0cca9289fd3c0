#pragma once

// Letting a window message through the desktop's privilege isolation. X11
// and Wayland have no such isolation, so the call is accepted and does
// nothing; it keeps the start-up sequence the same on every platform.
class MessageFilter {
public:
    static constexpr unsigned DropFiles = 0x233;
    static constexpr unsigned CopyData = 0x4A;
    static constexpr unsigned GetFont = 0x31;

    static bool allow(unsigned message);
};
