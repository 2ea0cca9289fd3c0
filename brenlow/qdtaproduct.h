/*
 * Holds a product's type, id, name and version, readable only through getters; a default-built one
 * has type 0 and empty strings.
 */
#pragma once

#include <QString>

typedef int QAppType;

// The identity of the product using the library.
class QDtaProduct {
public:
    QDtaProduct() = default;
    QDtaProduct(QAppType type, const QString &id, const QString &name, const QString &version);

    QAppType type() const { return m_type; }
    const QString &id() const { return m_id; }
    const QString &name() const { return m_name; }
    const QString &version() const { return m_version; }

private:
    QAppType m_type = 0;
    QString m_id;
    QString m_name;
    QString m_version;
};
