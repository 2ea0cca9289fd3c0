/*
 * Looks up paper sizes by name and lists the papers offered for choosing.
 */
#include "render/pagesetup.h"

namespace cadengine {

bool PageSetup::parsePaper(const QString &name, QPageSize &size) {
    const QString key = name.trimmed();
    // Every predefined size except Custom; both the short key and the longer name match,
    // regardless of case.
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const QPageSize::PageSizeId pageId = QPageSize::PageSizeId(id);
        if (pageId == QPageSize::Custom)
            continue;
        if (QPageSize::key(pageId).compare(key, Qt::CaseInsensitive) == 0 ||
            QPageSize::name(pageId).compare(key, Qt::CaseInsensitive) == 0) {
            size = QPageSize(pageId);
            return true;
        }
    }
    return false;
}

QList<QPageSize> PageSetup::commonPapers() {
    QList<QPageSize> papers;
    // Returned in this order, A4 first.
    for (const QPageSize::PageSizeId id :
         {QPageSize::A4, QPageSize::A3, QPageSize::A2, QPageSize::A1, QPageSize::A0, QPageSize::A5,
          QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid})
        papers << QPageSize(id);
    return papers;
}

} // namespace cadengine
