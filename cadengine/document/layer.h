/*
 * A layer's drawing properties: colour index 7, the default lineweight and a continuous linetype
 * until set.
 */
#pragma once

#include "document/entity.h"

#include <QString>

namespace cadengine {

struct Layer {
    QString name;
    int color = 7;
    int trueColor = -1; // 0xRRGGBB when set
    int lineWeight = WeightDefault;
    int linetype = LinetypeContinuous;
    bool on = true;
    bool frozen = false;
    bool locked = false;

    // Locked layers still show.
    bool isShown() const { return on && !frozen; }
};

} // namespace cadengine
