/*
 * Builds web addresses from two fixed tables, one mapping a product id to a site root and one
 * mapping a page name to a path under that root, and opens them. urlFor always uses this product's
 * own id, and linkFor returns an empty QUrl when either key is unknown. The open helper logs the
 * address and gives it to the hook from setUrlOpener when one is set. Without a hook it reports
 * success without opening anything in headless mode, and otherwise uses QDesktopServices.
 */
#include "qcommonmethod.h"

#include "logger.h"
#include "qheadless.h"

#include <QDesktopServices>
#include <QUrlQuery>
#include <map>

namespace {

const QString ownProduct = QStringLiteral("vexmoor_win");

const std::map<QString, QString> productSites = {
    {QStringLiteral("vexmoor_win"), QStringLiteral("https://www.vexmoor.example/")},
    {QStringLiteral("morvane_win"), QStringLiteral("https://www.morvane.example/")},
};

// "home" and "producthome" both resolve to the bare site root.
const std::map<QString, QString> pagePaths = {
    {QStringLiteral("home"), QString()},
    {QStringLiteral("producthome"), QString()},
    {QStringLiteral("tutorial"), QStringLiteral("tutorial/")},
    {QStringLiteral("download"), QStringLiteral("download/")},
    {QStringLiteral("support"), QStringLiteral("support/")},
};

std::function<bool(const QUrl &)> &urlOpener() {
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

bool open(const QUrl &url, const QString &request) {
    if (url.isEmpty()) {
        BRENLOW_LOG(2, L"no web address for %ls", request.toStdWString().c_str());
        return false;
    }
    BRENLOW_LOG(3, L"open %ls", url.toString().toStdWString().c_str());
    // A hook takes precedence even over headless mode.
    if (urlOpener())
        return urlOpener()(url);
    if (QHeadless::active())
        return true;
    return QDesktopServices::openUrl(url);
}

} // namespace

QUrl QCommonMethod::urlFor(const QString &act, const QString &name) {
    return linkFor(ownProduct, act, name);
}

QUrl QCommonMethod::linkFor(const QString &id, const QString &act, const QString &name) {
    const auto site = productSites.find(id);
    const auto page = pagePaths.find(act);
    if (site == productSites.end() || page == pagePaths.end())
        return QUrl();
    // For example, "tutorial" resolves to the site root followed by "tutorial/".
    QUrl url(site->second + page->second);
    if (!name.isEmpty()) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("name"), name);
        url.setQuery(query);
    }
    return url;
}

bool QCommonMethod::openUrl(const QString &act, const QString &name) {
    return open(urlFor(act, name), act);
}

bool QCommonMethod::openLink(const QString &id, const QString &act, const QString &name) {
    // The text used in the log is "<id>/<act>", so a failed lookup names both keys.
    return open(linkFor(id, act, name), id + QLatin1Char('/') + act);
}

void QCommonMethod::setUrlOpener(std::function<bool(const QUrl &)> opener) {
    urlOpener() = std::move(opener);
}
