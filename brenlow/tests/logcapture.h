/*
 * Test helper that takes over the logger's global debug flag and callback for its own lifetime.
 * The constructor saves both, turns debug on so non-error levels are forwarded too, and appends a
 * copy of each record to records. The destructor puts both back. Copying is deleted because the
 * installed callback captures this.
 */
#pragma once

#include "logger.h"

#include <memory>
#include <vector>

// Collects every log record (debug on) for one scope, then restores the logger.
class LogCapture {
public:
    // The old values are saved in the initializer list, before the body overwrites them.
    LogCapture() : m_debug(logger::m_bDebug), m_callback(logger::m_callback) {
        logger::m_bDebug = true;
        logger::m_callback = [this](std::shared_ptr<logger::LogRecord> record) {
            records.push_back(*record);
        };
    }
    ~LogCapture() {
        logger::m_bDebug = m_debug;
        logger::m_callback = m_callback;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Returns true when any record has exactly this level and contains text as a substring; an
    // empty text matches any record of that level.
    bool contains(int level, const std::wstring &text) const {
        for (const auto &record : records)
            if (record.level == level && record.message.find(text) != std::wstring::npos)
                return true;
        return false;
    }

    std::vector<logger::LogRecord> records;

private:
    bool m_debug;
    logger::Callback m_callback;
};
