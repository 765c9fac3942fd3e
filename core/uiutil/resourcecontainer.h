#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class QByteArray;
class QImage;
class QSize;
class QTextDocument;
class QUrl;

namespace Orbel::UIUtil {

// The media a document's rich texts refer to by name (pictures and raw data),
// keyed by resource type and name. A container made with an owner answers
// every lookup from the owner and hands additions on to it as well.
//
// The image and data operations go through the five generic ones, so a
// derived class that overrides those changes all of them.
class ResourceContainer
{
public:
    // QTextDocument::ImageResource, and one above QTextDocument::UserResource.
    static constexpr int ImageResourceType = 2;
    static constexpr int DataResourceType = 101;

    explicit ResourceContainer(ResourceContainer* owner = nullptr);
    virtual ~ResourceContainer();

    ResourceContainer(const ResourceContainer&) = delete;
    ResourceContainer& operator=(const ResourceContainer&) = delete;

    // By URL: the URL's path, fully decoded, is the name.
    virtual QVariant resource(int type, const QUrl& url) const;
    // The stored value, or an invalid QVariant.
    virtual QVariant resource(int type, const QString& name) const;
    // Replaces an earlier value of the same type and name.
    virtual void addResource(int type, const QString& name, const QVariant& value);
    virtual bool hasResource(int type, const QUrl& url) const;
    virtual bool hasResource(int type, const QString& name) const;

    // A value of another kind, or none, gives a null image or empty bytes.
    virtual QImage image(const QUrl& url) const;
    virtual QImage image(const QString& name) const;
    // Returns the name.
    virtual QString addImage(const QString& name, const QImage& image);
    // Gives the picture for encoded bytes; a null image when they hold none.
    using ImageDecoder = QImage (*)(const QByteArray& bytes);
    // Registers a picture by its encoded bytes, so that a document read
    // decodes none of its pictures: the first lookup of the name decodes
    // them, once. Bytes that decode to no picture register nothing, as
    // though they had never been offered.
    void addEncodedImage(const QString& name, const QByteArray& bytes, ImageDecoder decoder);
    virtual bool hasImage(const QUrl& url) const;
    virtual bool hasImage(const QString& name) const;
    virtual QByteArray data(const QUrl& url) const;
    virtual QByteArray data(const QString& name) const;
    // Returns the name.
    virtual QString addData(const QString& name, const QByteArray& bytes);
    virtual bool hasData(const QUrl& url) const;
    virtual bool hasData(const QString& name) const;

    // Adds this container's own resources (never the owner's) to the text
    // document. Images wider or taller than maxImageSize are scaled down to
    // fit, keeping their aspect ratio; a 0 by 0 size sets no limit, and a
    // size with a negative side converts images but never scales them.
    void addResourcesToDocument(QTextDocument* document, const QSize& maxImageSize) const;

    ResourceContainer* owner() const { return m_owner; }

private:
    struct EncodedImage
    {
        QByteArray bytes;
        ImageDecoder decoder = nullptr;
    };

    // Settles the pictures waiting under the key.
    void decodeWaiting(const QString& key) const;

    ResourceContainer* m_owner = nullptr;
    // Lookups are const but settle what waits to be decoded.
    mutable QMap<QString, QVariant> m_resources;
    // Pictures not yet decoded, by key, the latest last.
    mutable QHash<QString, QList<EncodedImage>> m_waitingImages;
};

} // namespace Orbel::UIUtil
