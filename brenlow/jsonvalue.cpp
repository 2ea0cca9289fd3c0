#include "jsonvalue.h"

namespace {

// Enough digits for a double that came from decimal text, without 0.1 turning into 0.10000000000000001.
constexpr int realPrecision = 15;

} // namespace

QString asQString(const Json::Value &value) {
    switch (value.type()) {
    case Json::nullValue:
        return QString();
    case Json::stringValue: {
        // Begin and end rather than a C string keep embedded NUL characters.
        const char *begin = nullptr;
        const char *end = nullptr;
        value.getString(&begin, &end);
        return QString::fromUtf8(begin, static_cast<int>(end - begin));
    }
    case Json::realValue:
        return QString::number(value.asDouble(), 'g', realPrecision);
    case Json::arrayValue:
    case Json::objectValue: {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        builder["precision"] = realPrecision;
        return QString::fromStdString(Json::writeString(builder, value));
    }
    default:
        return QString::fromStdString(value.asString());
    }
}
