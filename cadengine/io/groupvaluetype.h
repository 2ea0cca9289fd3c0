#pragma once

namespace cadengine {

// How a group code's value is stored in a binary DXF file.
enum class GroupValueType { Text, Double, Int16, Int32, Int64, Bool, Bytes };

GroupValueType groupValueType(int code);

} // namespace cadengine
