// Built-in raster pictures by name: the interface.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace Orbel::IconDB {

class PixmapDatabase
{
public:
    // The picture stretched to side x side.
    virtual QPixmap pixmap(const QString& name, int side) = 0;
    // The picture stretched to the size.
    virtual QPixmap pixmap(const QString& name, const QSize& size) = 0;
    // The picture as stored.
    virtual QPixmap pixmap(const QString& name) = 0;
    // Stores the picture under the name; the database takes ownership.
    virtual void setPixmap(const QString& name, QPixmap* pixmap) = 0;
    virtual bool contains(const QString& name) = 0;
    virtual ~PixmapDatabase();

protected:
    PixmapDatabase() = default;
    PixmapDatabase(const PixmapDatabase&) = delete;
    PixmapDatabase& operator=(const PixmapDatabase&) = delete;
};

} // namespace Orbel::IconDB
