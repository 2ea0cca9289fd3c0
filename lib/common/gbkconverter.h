#pragma once

#include <string>

// GBK (code page 936) <-> wide text through iconv. Throws std::range_error
// ("bad conversion") on bytes or characters GBK cannot express.
class GbkConverter {
public:
    static std::wstring fromBytes(const std::string &gbk);
    static std::string toBytes(const std::wstring &wide);
};
