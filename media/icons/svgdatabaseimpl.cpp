/*
 * Records SVG documents as QPicture objects and owns them in a hash keyed by lower-case name. The
 * file overload of addPicture() reads the bytes and passes them to the byte overload, which
 * records them and gives a heap copy to setPicture(). The constructor loads three resource
 * pictures this way.
 */
#include "media/icons/svgdatabaseimpl.h"

#include "media/images/svgx.h"

#include <QFile>
#include <QPicture>
#include <QtDebug>

namespace Orbel::IconDB {

SVGDatabase* SVGDatabaseImpl::create()
{
    return hasInstance() ? Instance() : new SVGDatabaseImpl();
}

SVGDatabaseImpl::SVGDatabaseImpl()
{
    addPicture(QStringLiteral("SplashPicture.svg"), QStringLiteral(":/SplashPicture.svg"));
    addPicture(QStringLiteral("HomePageTitle.svg"), QStringLiteral(":/HomePageTitle.svg"));
    addPicture(QStringLiteral("HomePageLogo.svg"), QStringLiteral(":/HomePageLogo.svg"));
}

SVGDatabaseImpl::~SVGDatabaseImpl()
{
    qDeleteAll(m_pictures);
}

bool SVGDatabaseImpl::addPicture(const QString& name, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("SVGDatabaseImpl::addPicture() failed to open \"%s\"", fileName.toLocal8Bit().constData());
        return false;
    }
    const QByteArray svg = file.readAll();
    if (svg.isEmpty()) {
        qWarning("SVGDatabaseImpl::addPicture() \"%s\" is empty", fileName.toLocal8Bit().constData());
        return false;
    }
    return addPicture(name, svg);
}

bool SVGDatabaseImpl::addPicture(const QString& name, const QByteArray& svg)
{
    const QPicture picture = Orbel::UIUtil::svgDataToPicture(svg);
    // Returning before setPicture() is what keeps an earlier picture under the name when the new
    // document fails.
    if (picture.isNull()) {
        qWarning("SVGDatabaseImpl::addPicture() failed to load \"%s\" into renderer", name.toLocal8Bit().constData());
        return false;
    }
    setPicture(name, new QPicture(picture));
    return true;
}

bool SVGDatabaseImpl::setPicture(const QString& name, QPicture* picture)
{
    const QString key = name.toLower();
    QPicture* previous = m_pictures.value(key);
    m_pictures.insert(key, picture);
    // The hash still holds the pointer when the same picture is set again, so only a different one
    // is deleted.
    if (previous != picture)
        delete previous;
    return true;
}

bool SVGDatabaseImpl::contains(const QString& name)
{
    return m_pictures.contains(name.toLower());
}

QPicture SVGDatabaseImpl::picture(const QString& name)
{
    if (const QPicture* stored = m_pictures.value(name.toLower()))
        return *stored;
    // The -1 is QPicture's own default format version; the result has no drawing in it, so
    // isNull() is true.
    return QPicture(-1);
}

} // namespace Orbel::IconDB
