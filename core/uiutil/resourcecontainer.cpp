/*
 * Keeps named resources in a map under a text key made of type and name, and holds encoded
 * pictures back until someone asks for them. Lookups and addResourcesToDocument() first settle the
 * waiting bytes through decodeWaiting() and then read the map. With an owner, lookups are answered
 * by the owner alone, while additions are stored in both places, which gives
 * addResourcesToDocument() a set of its own to export.
 */
#include "core/uiutil/resourcecontainer.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QTextDocument>
#include <QUrl>

#include <utility>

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
    // The call is virtual and repeats at each owner, so a chain of containers is answered by the
    // one at its top.
    if (m_owner)
        return m_owner->resource(type, url);
    // Only the path counts: "pic%201.png?v=2" looks up the name "pic 1.png".
    return resource(type, url.path(QUrl::FullyDecoded));
}

QVariant ResourceContainer::resource(int type, const QString& name) const
{
    if (m_owner)
        return m_owner->resource(type, name);
    const QString key = resourceKey(type, name);
    // Must come before the map is read, or a picture still waiting would be missed, or an older
    // value returned in its place.
    decodeWaiting(key);
    return m_resources.value(key);
}

void ResourceContainer::addResource(int type, const QString& name, const QVariant& value)
{
    // The owner's copy serves the lookups; the copy stored below is the one
    // addResourcesToDocument() hands out.
    if (m_owner)
        m_owner->addResource(type, name, value);
    const QString key = resourceKey(type, name);
    // A value given now replaces what was offered before it.
    m_waitingImages.remove(key);
    m_resources.insert(key, value);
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
    const QString key = resourceKey(type, name);
    // Even this question decodes, because bytes that hold no picture must count as absent.
    decodeWaiting(key);
    return m_resources.contains(key);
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

void ResourceContainer::addEncodedImage(const QString& name, const QByteArray& bytes, ImageDecoder decoder)
{
    // Owner and container each queue the bytes and decode them separately, when each first needs
    // them.
    if (m_owner)
        m_owner->addEncodedImage(name, bytes, decoder);
    if (bytes.isEmpty() || !decoder)
        return;
    // Only the latest offer is compared: offering A, A leaves one entry, but A, B, A leaves three.
    // An offer made after the name was decoded starts a new list and can replace the stored
    // picture at the next lookup.
    QList<EncodedImage>& waiting = m_waitingImages[resourceKey(ImageResourceType, name)];
    // The same bytes offered again are decoded once.
    if (!waiting.isEmpty() && waiting.constLast().decoder == decoder && waiting.constLast().bytes == bytes)
        return;
    waiting.append({ bytes, decoder });
}

void ResourceContainer::decodeWaiting(const QString& key) const
{
    if (m_waitingImages.isEmpty())
        return;
    const auto found = m_waitingImages.find(key);
    if (found == m_waitingImages.end())
        return;
    // The list is taken out and its entry erased before decoding, so bytes that fail are not tried
    // again and no iterator into the hash is held while the decoder runs.
    const QList<EncodedImage> waiting = std::move(found.value());
    m_waitingImages.erase(found);
    // The latest picture that decodes is the one registered; those that do
    // not decode leave the value before them.
    for (auto it = waiting.crbegin(); it != waiting.crend(); ++it) {
        // If a good picture was offered first and broken bytes after it, the broken ones are tried
        // first and the good one is registered.
        const QImage image = it->decoder(it->bytes);
        if (!image.isNull()) {
            m_resources.insert(key, image);
            return;
        }
    }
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
    // Settled before the loop below because decoding inserts into the map that loop walks. Each
    // pass erases one entry even when its bytes do not decode, so this loop ends.
    while (!m_waitingImages.isEmpty()) {
        // A copy: settling takes the entry that holds the key.
        const QString key = m_waitingImages.cbegin().key();
        decodeWaiting(key);
    }
    for (auto it = m_resources.cbegin(); it != m_resources.cend(); ++it) {
        const QString& key = it.key();
        // The first dash ends the type, so "2-a-b.png" gives type 2 and the name "a-b.png".
        const qsizetype dash = key.indexOf(QLatin1Char('-'));
        if (dash < 0)
            continue;
        const int type = QStringView(key).left(dash).toInt();
        if (type < 0)
            continue;
        const QUrl name(key.mid(dash + 1), QUrl::TolerantMode);
        // Data and other types, and images when there is no limit, are passed on exactly as
        // stored.
        if (type != ImageResourceType || maxImageSize.isNull()) {
            document->addResource(type, name, it.value());
            continue;
        }
        QImage image = it.value().value<QImage>();
        // With a limit of 800 by 600, a picture of 1600 by 900 becomes 800 by 450; one of 400 by
        // 300 is not enlarged.
        if (maxImageSize.isValid()
            && (image.width() > maxImageSize.width() || image.height() > maxImageSize.height()))
            image = image.scaled(maxImageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        document->addResource(ImageResourceType, name, image);
    }
}

} // namespace Orbel::UIUtil
