// Named pictures recorded from SVG documents (splash, home-page title and
// logo): the interface and its process-wide instance, which the start-up
// makes with SVGDatabaseImpl::create.
#pragma once

#include "core/util/singleton.h"

#include <QByteArray>
#include <QPicture>
#include <QString>

namespace Orbel::IconDB {

class SVGDatabase : public Orbel::Util::Singleton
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
    ~SVGDatabase() override;

    static SVGDatabase* Instance();
    static bool hasInstance();

protected:
    SVGDatabase();
};

} // namespace Orbel::IconDB
