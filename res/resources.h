#pragma once

// Registers the program's pictures, style sheets and interface files. The
// linker drops resources of a static library that nothing references.
void initResources();
