#pragma once
// One request to the engine control in its XML envelope, as the host sends it.
#include "ui/cadeditor.h"
#include "ui/cadeditorwidget.h"
#include "xmlwalk.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>

namespace {

QString send(cadengine::CadEditorWidget &editor, const QString &body) {
    const QString request = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cadsofttools "
                                           "version=\"2.0\">%1\r\n</cadsofttools>")
                                .arg(body);
    std::u16string reply;
    EXPECT_EQ(editor.engine().command(request.toStdU16String(), reply), 0);
    return QString::fromStdU16String(reply);
}

QString firstResult(const QString &reply) {
    const auto document = xmlwalk::parse(reply);
    return document ? QString::fromUtf8(xmlwalk::descend(*document, 1)->Name()) : QString();
}

} // namespace
