#include "media/icons/svgdatabaseimpl.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>
#include <QtDebug>

namespace Orbel::IconDB {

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
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    const QString text = stream.readAll();
    if (text.isEmpty()) {
        qWarning("SVGDatabaseImpl::addPicture() \"%s\" is empty", fileName.toLocal8Bit().constData());
        return false;
    }
    return addPicture(name, text.toUtf8());
}

bool SVGDatabaseImpl::addPicture(const QString& name, const QByteArray& svg)
{
    QSvgRenderer renderer;
    if (!renderer.load(svg)) {
        qWarning("SVGDatabaseImpl::addPicture() failed to load \"%s\" into renderer", name.toLocal8Bit().constData());
        return false;
    }
    auto* picture = new QPicture(-1);
    QPainter painter(picture);
    renderer.render(&painter);
    // An invisible rectangle over the view box, so that the picture's bounds
    // are the whole view box even where the drawing leaves margins.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(renderer.viewBoxF());
    painter.end();
    setPicture(name, picture);
    return true;
}

bool SVGDatabaseImpl::setPicture(const QString& name, QPicture* picture)
{
    const QString key = name.toLower();
    QPicture* previous = m_pictures.value(key);
    m_pictures.insert(key, picture);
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
    return QPicture(-1);
}

} // namespace Orbel::IconDB
