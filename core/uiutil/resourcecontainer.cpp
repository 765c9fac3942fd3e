#include "core/uiutil/resourcecontainer.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QTextDocument>
#include <QUrl>

namespace Orbel::UIUtil {

namespace {

// "2-pic.png": the type in decimal, "-", the name (which may hold "-" too).
QString resourceKey(int type, const QString& name)
{
    return QString::number(type) + QLatin1Char('-') + name;
}

} // namespace

ResourceContainer::ResourceContainer(ResourceContainer* owner)
    : m_owner(owner)
{
}

ResourceContainer::~ResourceContainer() = default;

QVariant ResourceContainer::resource(int type, const QUrl& url) const
{
    if (m_owner)
        return m_owner->resource(type, url);
    return resource(type, url.path(QUrl::FullyDecoded));
}

QVariant ResourceContainer::resource(int type, const QString& name) const
{
    if (m_owner)
        return m_owner->resource(type, name);
    return m_resources.value(resourceKey(type, name));
}

void ResourceContainer::addResource(int type, const QString& name, const QVariant& value)
{
    if (m_owner)
        m_owner->addResource(type, name, value);
    m_resources.insert(resourceKey(type, name), value);
}

bool ResourceContainer::hasResource(int type, const QUrl& url) const
{
    if (m_owner)
        return m_owner->hasResource(type, url);
    return hasResource(type, url.path(QUrl::FullyDecoded));
}

bool ResourceContainer::hasResource(int type, const QString& name) const
{
    if (m_owner)
        return m_owner->hasResource(type, name);
    return m_resources.contains(resourceKey(type, name));
}

QImage ResourceContainer::image(const QUrl& url) const
{
    return resource(ImageResourceType, url).value<QImage>();
}

QImage ResourceContainer::image(const QString& name) const
{
    return resource(ImageResourceType, name).value<QImage>();
}

QString ResourceContainer::addImage(const QString& name, const QImage& image)
{
    addResource(ImageResourceType, name, image);
    return name;
}

bool ResourceContainer::hasImage(const QUrl& url) const
{
    return hasResource(ImageResourceType, url);
}

bool ResourceContainer::hasImage(const QString& name) const
{
    return hasResource(ImageResourceType, name);
}

QByteArray ResourceContainer::data(const QUrl& url) const
{
    return resource(DataResourceType, url).value<QByteArray>();
}

QByteArray ResourceContainer::data(const QString& name) const
{
    return resource(DataResourceType, name).value<QByteArray>();
}

QString ResourceContainer::addData(const QString& name, const QByteArray& bytes)
{
    addResource(DataResourceType, name, bytes);
    return name;
}

bool ResourceContainer::hasData(const QUrl& url) const
{
    return hasResource(DataResourceType, url);
}

bool ResourceContainer::hasData(const QString& name) const
{
    return hasResource(DataResourceType, name);
}

void ResourceContainer::addResourcesToDocument(QTextDocument* document, const QSize& maxImageSize) const
{
    if (!document)
        return;
    for (auto it = m_resources.cbegin(); it != m_resources.cend(); ++it) {
        const QString& key = it.key();
        const qsizetype dash = key.indexOf(QLatin1Char('-'));
        if (dash < 0)
            continue;
        const int type = QStringView(key).left(dash).toInt();
        if (type < 0)
            continue;
        const QUrl name(key.mid(dash + 1), QUrl::TolerantMode);
        if (type != ImageResourceType || maxImageSize.isNull()) {
            document->addResource(type, name, it.value());
            continue;
        }
        QImage image = it.value().value<QImage>();
        if (maxImageSize.isValid()
            && (image.width() > maxImageSize.width() || image.height() > maxImageSize.height()))
            image = image.scaled(maxImageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        document->addResource(ImageResourceType, name, image);
    }
}

} // namespace Orbel::UIUtil
