// Named pictures recorded from SVG documents (splash, home-page title and
// logo): the interface and its process-wide instance.
#pragma once

#include <QByteArray>
#include <QPicture>
#include <QString>

namespace Orbel::IconDB {

class SVGDatabase
{
public:
    // The picture under the name in any letter case; an empty picture when
    // there is none.
    virtual QPicture picture(const QString& name) = 0;
    // Records the SVG document; false (and the earlier picture kept) when it
    // does not load.
    virtual bool addPicture(const QString& name, const QByteArray& svg) = 0;
    virtual bool addPicture(const QString& name, const QString& fileName) = 0;
    // Stores the picture; the database takes ownership.
    virtual bool setPicture(const QString& name, QPicture* picture) = 0;
    virtual bool contains(const QString& name) = 0;
    virtual ~SVGDatabase();

    // The instance, made on first use; it lives until the process ends.
    static SVGDatabase* Instance();

protected:
    SVGDatabase() = default;
    SVGDatabase(const SVGDatabase&) = delete;
    SVGDatabase& operator=(const SVGDatabase&) = delete;
};

} // namespace Orbel::IconDB
