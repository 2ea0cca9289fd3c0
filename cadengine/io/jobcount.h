#pragma once

namespace cadengine {

// How many drawings are read and written at once. Kept in one place so that
// everything sized by it (the conversion threads, a pool of DWG readers)
// agrees: set once by whoever starts the work, read by the rest.
class JobCount {
public:
    // The cores of this machine, at least one.
    static int machine();
    // What was set, or the machine's cores when nothing was.
    static int current();
    // jobs below one means "as many as the machine has cores".
    static void set(int jobs);
};

} // namespace cadengine
