/*
 * Maps a group code to how binary DXF stores its value, by fixed ranges of codes; any code in no
 * listed range, negative ones included, counts as text.
 */
#include "groupvaluetype.h"

namespace cadengine {

GroupValueType groupValueType(int code) {
    auto in = [code](int first, int last) { return code >= first && code <= last; };
    if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059))
        return GroupValueType::Double;
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070))
        return GroupValueType::Int16;
    if (in(90, 99) || in(420, 429) || in(440, 459) || code == 1071)
        return GroupValueType::Int32;
    if (in(160, 169))
        return GroupValueType::Int64;
    if (in(290, 299))
        return GroupValueType::Bool;
    if (in(310, 319) || code == 1004)
        return GroupValueType::Bytes;
    return GroupValueType::Text;
}

} // namespace cadengine
