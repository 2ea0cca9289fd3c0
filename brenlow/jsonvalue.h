#pragma once

#include <QString>
#include <json/json.h>

// Json::Value as text for Qt: a string as its UTF-8 content, null as empty,
// numbers and booleans as jsoncpp writes them, arrays and objects as compact JSON.
QString asQString(const Json::Value &value);
