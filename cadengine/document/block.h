#pragma once

#include "document/entity.h"

#include <QPointF>
#include <QString>
#include <QVector>

namespace cadengine {

// A named group of entities; model and paper space are blocks too.
struct Block {
    QString name;
    QPointF base;
    QVector<Entity> entities;
};

} // namespace cadengine
