#include "docmanager/documentreaderrunnable.h"

#include "docmanager/documentcachesingleton.h"
#include "format/xmldocimporter.h"

#include <QFileInfo>

namespace Orbel::DocMan {

DocumentReaderRunnable::DocumentReaderRunnable(DocumentCacheSingleton* cache, const QUrl& url)
    : m_cache(cache)
    , m_url(url)
{
}

bool DocumentReaderRunnable::isReadable(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QString path = url.toLocalFile();
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < path.lastIndexOf(QLatin1Char('/')))
        return false;
    const QString suffix = path.mid(dot + 1).toLower();
    return !suffix.isEmpty() && Persistence::XMLDocImporter::allNativeExtensions().contains(suffix);
}

void DocumentReaderRunnable::run()
{
    const QString path = m_url.toLocalFile();
    // Reads until no request for the file waits; the cache counts this
    // reader as running until nextReaderFlags answers 0, and this reader
    // touches the cache no more after that.
    for (int flags = m_cache->nextReaderFlags(m_url); flags; flags = m_cache->nextReaderFlags(m_url)) {
        // Only a regular file is read: a missing one, a folder or a device
        // is answered empty, and that answer is cached.
        const bool regular = QFileInfo(path).isFile();
        if (flags & DocumentCacheSingleton::PreviewImage)
            m_cache->storeImage(m_url, regular ? Persistence::XMLDocImporter::readPreviewImageFromFile(path) : QImage());
        if (flags & DocumentCacheSingleton::PreviewPicture)
            m_cache->storePicture(m_url,
                                  regular ? Persistence::XMLDocImporter::readPreviewPictureFromFile(path) : QPicture());
        if (flags & DocumentCacheSingleton::MetaData) {
            DocLib::DocMetaData data;
            if (regular)
                data = Persistence::XMLDocImporter::readMetaData(path);
            m_cache->storeMetaData(m_url, data);
        }
    }
}

} // namespace Orbel::DocMan
