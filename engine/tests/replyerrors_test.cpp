/*
 * Checks ReplyErrors::messages against engine replies, one case per reply, expecting the messages
 * of its error elements in order, with each failure tagged by the case name.
 */
#include "replyerrors.h"

#include <gtest/gtest.h>

TEST(ReplyErrors, ReadsTheMessageOfEveryErrorElement) {
    const std::wstring head = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cadsofttools version=\"2.0\">";
    const std::wstring foot = L"\r\n</cadsofttools>";
    // The cases cover no error, an escaped &quot; that must come back as a plain quote, two errors
    // kept in order including non-ASCII text, an error nested two levels deep, and unparsable or
    // empty replies, which give an empty list.
    const struct {
        const char *name;
        std::wstring reply;
        QStringList messages;
    } cases[] = {
        {"a loaded drawing", head + L"<load file=\"/d/a.dxf\"><Result index=\"0\"/></load>" + foot, {}},
        {"a failed load",
         head +
             L"<error element=\"load\" message=\"File not found: /d/&quot;x&quot;.dxf\" file=\"/d/x.dxf\"/>" +
             foot,
         {"File not found: /d/\"x\".dxf"}},
        {"Open with two failures",
         head +
             L"<command text=\"Open\"><Result/></command><error element=\"command\" message=\"a\"/>"
             L"<error element=\"command\" message=\"图纸\"/>" +
             foot,
         {"a", QString::fromUtf8("图纸")}},
        {"nested", L"<a><b><error message=\"deep\"/></b></a>", {"deep"}},
        {"not XML", L"<error message=\"x\"", {}},
        {"empty", L"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReplyErrors::messages(c.reply), c.messages) << c.name;
}
