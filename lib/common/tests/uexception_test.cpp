/*
 * Builds exceptions through each constructor and compares their report text with the exact CR LF
 * lines expected. The cases cover a missing message, wide and QString messages, a negative line
 * number, and expression or file names given as UTF-8 or as GBK bytes that UTF-8 rejects.
 */
#include "uexception.h"

#include <gtest/gtest.h>

TEST(UException, ReportTextHasOneCrLfLinePerField) {
    const struct {
        const char *name;
        UException error;
        std::wstring report;
    } cases[] = {
        {"table check, no message", UException("index < m_data.size()", "qtable", 42),
         L"exception\r\nfile: qtable(42)\r\nexpress: index < m_data.size()\r\n"},
        {"database check, wide message",
         UException("SQLITE_DONE == iRet", std::wstring(L"disk I/O error"), "qdatabase", 7),
         L"exception\r\nfile: qdatabase(7)\r\nexpress: SQLITE_DONE == iRet\r\nmessage: disk I/O error\r\n"},
        {"window check, translated message",
         UException("nullptr != pVexmoor", QStringLiteral("初始化activeX控件异常！"), "qmainwidget", 123),
         L"exception\r\nfile: qmainwidget(123)\r\nexpress: nullptr != pVexmoor\r\nmessage: "
         L"初始化activeX控件异常！\r\n"},
        {"negative line", UException("x", "f", -5), L"exception\r\nfile: f(-5)\r\nexpress: x\r\n"},
        {"UTF-8 source name", UException("ok", "/构建/图纸.cpp", 1),
         L"exception\r\nfile: /构建/图纸.cpp(1)\r\nexpress: ok\r\n"},
        {"UTF-8 expression", UException("名称 != \"\"", "f", 2),
         L"exception\r\nfile: f(2)\r\nexpress: 名称 != \"\"\r\n"},
        {"GBK bytes that are not UTF-8", UException("ok", "\xB2\xE2\xCA\xD4.cpp", 3),
         L"exception\r\nfile: 测试.cpp(3)\r\nexpress: ok\r\n"},
    };
    // The case name labels a failure, since the expected texts often differ in only one field.
    for (const auto &c : cases)
        EXPECT_EQ(c.error.reportText(), c.report) << c.name;
}
