// The SVG picture database filled with the splash and home-page pictures of
// the resource root.
#pragma once

#include "media/icons/svgdatabase.h"

#include <QHash>

namespace Orbel::IconDB {

class SVGDatabaseImpl : public SVGDatabase
{
public:
    // Makes the instance once; later calls return it.
    static SVGDatabase* create();

    ~SVGDatabaseImpl() override;

    QPicture picture(const QString& name) override;
    bool addPicture(const QString& name, const QByteArray& svg) override;
    bool addPicture(const QString& name, const QString& fileName) override;
    bool setPicture(const QString& name, QPicture* picture) override;
    bool contains(const QString& name) override;

private:
    SVGDatabaseImpl();

    QHash<QString, QPicture*> m_pictures;
};

} // namespace Orbel::IconDB
