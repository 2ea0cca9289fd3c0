#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Web pages of the product family, from a fixed table of addresses.
class QCommonMethod {
public:
    // A page of this product: "home", "tutorial", "download", "support".
    static bool openUrl(const QString &act, const QString &name);
    // A page of a product by its id, e.g. ("morvane_win", "producthome", "").
    static bool openLink(const QString &id, const QString &act, const QString &name);

    // The addresses behind the two calls; empty when the table has none.
    // A non-empty name is passed on as the query "name=<name>".
    static QUrl urlFor(const QString &act, const QString &name);
    static QUrl linkFor(const QString &id, const QString &act, const QString &name);

    // Replaces QDesktopServices::openUrl, for tests; pass {} to restore.
    static void setUrlOpener(std::function<bool(const QUrl &)> opener);
};
