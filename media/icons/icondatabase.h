// The program's themed icons by name: the interface and its process-wide
// instance, which the start-up makes with SVGIconDatabase::create.
#pragma once

#include "core/util/singleton.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace Orbel::IconDB {

class IconDatabase : public Orbel::Util::Singleton
{
public:
    virtual QIcon icon(const QString& name) = 0;
    // The icon's picture at side x side.
    virtual QPixmap pixmap(const QString& name, int side) = 0;
    // The icon's picture at the database's default side.
    virtual QPixmap pixmap(const QString& name) = 0;
    virtual QPixmap rasterPixmap(const QString& name) = 0;
    virtual QPixmap rasterPixmap(const QString& name, int side) = 0;
    // Icon size in pixels chosen at start-up.
    virtual int iconSize() = 0;
    virtual QIcon overlaidIcon(const QString& baseName, const QString& overlayName, int side) = 0;
    ~IconDatabase() override;

    // Code that may run before the start-up made the database asks
    // hasInstance() first.
    static IconDatabase* Instance();
    static bool hasInstance();

protected:
    IconDatabase();
};

} // namespace Orbel::IconDB
