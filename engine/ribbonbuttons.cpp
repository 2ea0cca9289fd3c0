/*
 * Keeps the ribbon button table, with captions as translation sources in the "QVexmoor" context.
 * QVexmoor adds each button under its shown() caption, and find() maps a clicked caption back to
 * its row through the same translation, falling back to the source text. command() turns a row's
 * action into engine command text.
 */
#include "ribbonbuttons.h"

#include <QCoreApplication>

namespace {
// These only mark texts shared by several rows for translation; they are translated when passed to
// shown().
const char *const convert = QT_TRANSLATE_NOOP("QVexmoor", "转换");
const char *const batch = QT_TRANSLATE_NOOP("QVexmoor", "批处理");
const char *const tools = QT_TRANSLATE_NOOP("QVexmoor", "转换工具");
} // namespace

const QVector<RibbonButtons::Button> &RibbonButtons::table() {
    using A = Action;
    // Built once on the first call and never changed, so the pointers find returns stay valid.
    static const QVector<Button> buttons = {
        {QT_TRANSLATE_NOOP("QVexmoor", "页面到CAD"), convert, tools, 1, ":/Images/btn.page.bmp",
         A::PageToCad},
        {QT_TRANSLATE_NOOP("QVexmoor", "PDF到DWG"), convert, tools, 1, ":/Images/btn.dwg.bmp", A::Batch},
        {QT_TRANSLATE_NOOP("QVexmoor", "批量转图片"), batch, tools, 3, ":/Images/btn.export.image.bmp",
         A::Batch},
        {QT_TRANSLATE_NOOP("QVexmoor", "批量转PDF"), batch, tools, 3, ":/Images/btn.export.pdf.bmp",
         A::Batch},
        {QT_TRANSLATE_NOOP("QVexmoor", "批量转DWG"), batch, tools, 3, ":/Images/btn.export.dwg.bmp",
         A::Batch},
        {QT_TRANSLATE_NOOP("QVexmoor", "批量转格式"), batch, tools, 3, ":/Images/batch.convert.bmp",
         A::Batch},
        {QT_TRANSLATE_NOOP("QVexmoor", "批量打印"), batch, tools, 3, ":/Images/batch.print.bmp",
         A::BatchPrint},
        {QT_TRANSLATE_NOOP("QVexmoor", "CAD转换器"), QT_TRANSLATE_NOOP("QVexmoor", "推广"),
         QT_TRANSLATE_NOOP("QVexmoor", "相关软件"), 1, ":/Images/btn.convert.bmp", A::ConverterLink},
        // Never added, but the engine may still report it.
        {QT_TRANSLATE_NOOP("QVexmoor", "CAD看图软件"), nullptr, nullptr, 0, nullptr, A::ConverterLink},
    };
    return buttons;
}

QString RibbonButtons::shown(const char *source) {
    // Without a translation this returns the source text unchanged.
    return QCoreApplication::translate("QVexmoor", source);
}

const RibbonButtons::Button *RibbonButtons::find(const QString &caption) {
    for (const Button &button : table()) {
        // The first matching row wins, so of two rows with the same shown caption only the earlier
        // one is ever found.
        if (shown(button.caption) == caption)
            return &button;
    }
    // An engine that shows the untranslated caption still reaches the action.
    for (const Button &button : table()) {
        if (QString::fromUtf8(button.caption) == caption)
            return &button;
    }
    return nullptr;
}

QString RibbonButtons::command(Action action) {
    switch (action) {
    case Action::PageToCad:
        return QStringLiteral("PagetoCAD");
    case Action::Batch:
        return QStringLiteral("Batch");
    case Action::BatchPrint:
        return QStringLiteral("BatchPrint");
    case Action::ConverterLink:
        break;
    }
    return QString();
}
