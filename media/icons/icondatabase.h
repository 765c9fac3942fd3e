// The program's themed icons by name: the interface and its process-wide
// instance, which the start-up makes with SVGIconDatabase::createInstance.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace Orbel::IconDB {

class IconDatabase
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
    virtual ~IconDatabase();

    // The instance; never made here. Using it before the start-up made it is
    // a programming error: a debug build stops with a message, a release build
    // warns and answers null. Code that may run earlier asks hasInstance().
    static IconDatabase* Instance();
    static bool hasInstance();
    static void deleteInstance();

protected:
    IconDatabase() = default;
    IconDatabase(const IconDatabase&) = delete;
    IconDatabase& operator=(const IconDatabase&) = delete;

    static IconDatabase*& instancePointer();
};

} // namespace Orbel::IconDB
