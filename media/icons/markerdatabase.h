// The idea status marker pictures by name: the interface.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace Orbel::IconDB {

class MarkerDatabase
{
public:
    virtual QPixmap pixmap(const QString& name, int side) = 0;
    virtual QPixmap pixmap(const QString& name, const QSize& size) = 0;
    virtual QPixmap pixmap(const QString& name) = 0;
    // Registers a picture file of the ":/Markers" folder under its name
    // without ".png".
    virtual void addMarker(const QString& fileName) = 0;
    // Stores the picture under the name; the database takes ownership.
    virtual void setPixmap(const QString& name, QPixmap* pixmap) = 0;
    virtual bool contains(const QString& name) = 0;
    virtual ~MarkerDatabase();

protected:
    MarkerDatabase() = default;
    MarkerDatabase(const MarkerDatabase&) = delete;
    MarkerDatabase& operator=(const MarkerDatabase&) = delete;
};

} // namespace Orbel::IconDB
