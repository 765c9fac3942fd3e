/*
 * Answers requests for previews and properties from memory first, then through readers on the
 * global thread pool. What request finds cached goes out at once on the caller's thread; the
 * remaining flags are noted in m_pending for the file's reader. That reader fetches its work with
 * nextReaderFlags and hands results to the store functions, which announce them on the cache's
 * thread. One mutex guards the tables, the pending flags and the counters, and it is released
 * before a signal goes out.
 */
#include "docmanager/documentcachesingleton.h"

#include "docmanager/documentreaderrunnable.h"

#include <QDir>
#include <QMetaType>
#include <QMutexLocker>
#include <QThreadPool>

namespace Orbel::DocMan {

namespace {
Orbel::Util::SingletonInstance<DocumentCacheSingleton> instance("DocumentCacheSingleton");
}

DocumentCacheSingleton::DocumentCacheSingleton()
    : Singleton(instance)
{
    // Queued connections carry the values by the names the signals use.
    qRegisterMetaType<DocLib::DocMetaData>("Orbel::DocLib::DocMetaData");
    qRegisterMetaType<DocLib::DocMetaData>("DocLib::DocMetaData");
    qRegisterMetaType<QPicture>("QPicture");
    // One pool thread stays free of other pool work while the cache lives,
    // so that readers never take every thread of the pool.
    QThreadPool::globalInstance()->reserveThread();
    m_reservedThread = true;
}

DocumentCacheSingleton::~DocumentCacheSingleton()
{
    // Readers hold this cache: it goes only after the last has finished.
    {
        QMutexLocker locker(&m_lock);
        // The wait releases m_lock while it sleeps, which lets readers through nextReaderFlags. A
        // reader that ends wakes it, so with two running the first wake finds m_running at 1 and
        // the loop waits again.
        while (m_running > 0)
            m_readersDone.wait(&m_lock);
    }
    if (m_reservedThread)
        QThreadPool::globalInstance()->releaseThread();
}

DocumentCacheSingleton* DocumentCacheSingleton::create()
{
    return hasInstance() ? Instance() : new DocumentCacheSingleton();
}

DocumentCacheSingleton* DocumentCacheSingleton::Instance()
{
    return instance.get(&create);
}

bool DocumentCacheSingleton::hasInstance()
{
    return instance.exists();
}

template<typename T>
bool DocumentCacheSingleton::take(Kind<T>& kind, const QUrl& url, T* value)
{
    auto it = kind.entries.find(url);
    if (it == kind.entries.end())
        return false;
    it->used = ++m_clock;
    *value = it->value;
    return true;
}

template<typename T>
void DocumentCacheSingleton::put(Kind<T>& kind, const QUrl& url, const T& value)
{
    kind.entries.insert(url, { value, ++m_clock });
    if (kind.entries.size() <= maxEntriesPerKind)
        return;
    // The table is one over the limit, at 513 entries, so one removal is enough. The scan finds
    // the smallest stamp; the entry just put has the highest and stays.
    auto oldest = kind.entries.begin();
    for (auto it = kind.entries.begin(); it != kind.entries.end(); ++it) {
        if (it->used < oldest->used)
            oldest = it;
    }
    kind.entries.erase(oldest);
}

void DocumentCacheSingleton::request(const QUrl& url, int flags)
{
    // Unknown bits are dropped, or they would pass the checks below and start a reader with
    // nothing to read. A kind answered from the cache clears its bit: with all three wanted (7)
    // and just the image cached, 6 is left for the reader.
    flags &= PreviewImage | PreviewPicture | MetaData;
    if (flags & PreviewImage) {
        QImage image;
        bool cached;
        {
            QMutexLocker locker(&m_lock);
            cached = take(m_images, url, &image);
        }
        // Emitted after the lock is released: a directly connected slot may call back into the
        // cache, and locking this non-recursive mutex twice would deadlock.
        if (cached) {
            emit previewImageChanged(url, image);
            flags &= ~PreviewImage;
        }
    }
    if (flags & PreviewPicture) {
        QPicture picture;
        bool cached;
        {
            QMutexLocker locker(&m_lock);
            cached = take(m_pictures, url, &picture);
        }
        if (cached) {
            emit previewPictureChanged(url, picture);
            flags &= ~PreviewPicture;
        }
    }
    if (flags & MetaData) {
        DocLib::DocMetaData data;
        bool cached;
        {
            QMutexLocker locker(&m_lock);
            cached = take(m_metaData, url, &data);
        }
        if (cached) {
            emit metaDataChanged(url, data);
            flags &= ~MetaData;
        }
    }
    if (!flags || !DocumentReaderRunnable::isReadable(url))
        return;
    {
        QMutexLocker locker(&m_lock);
        auto pending = m_pending.find(url);
        if (pending != m_pending.end()) {
            // The file's reader takes these before it ends.
            *pending |= flags;
            return;
        }
        // Entry and count change together before the reader starts, so the destructor also waits
        // for a reader still queued in the pool.
        m_pending.insert(url, flags);
        ++m_running;
    }
    auto* reader = new DocumentReaderRunnable(this, url);
    reader->setAutoDelete(true);
    QThreadPool::globalInstance()->start(reader, 0);
}

void DocumentCacheSingleton::requestData(const QUrl& url, int flags)
{
    Instance()->request(url, flags);
}

int DocumentCacheSingleton::nextReaderFlags(const QUrl& url)
{
    QMutexLocker locker(&m_lock);
    auto pending = m_pending.find(url);
    // The entry stays at 0 while the reader works, which marks the file as taken. If 1 was
    // requested and 4 arrives during the read, the next call returns 4 and the one after it 0.
    const int flags = pending == m_pending.end() ? 0 : *pending;
    if (flags) {
        *pending = 0;
        return flags;
    }
    // Checking and dropping the entry under one lock leaves no gap: a request comes either before,
    // and is read, or after, and starts a new reader. After 0 the reader must not touch the cache,
    // as the destructor may go on.
    if (pending != m_pending.end())
        m_pending.erase(pending);
    --m_running;
    m_readersDone.wakeAll();
    return 0;
}

void DocumentCacheSingleton::fileWritten(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    // Entries are found by URL, so the native path must become the same file URL that requests
    // use.
    const QUrl url = QUrl::fromLocalFile(QDir::fromNativeSeparators(fileName));
    QMutexLocker locker(&m_lock);
    m_images.entries.remove(url);
    m_pictures.entries.remove(url);
    m_metaData.entries.remove(url);
}

int DocumentCacheSingleton::cachedCount(int kind) const
{
    QMutexLocker locker(&m_lock);
    switch (kind) {
    case PreviewImage:
        return int(m_images.entries.size());
    case PreviewPicture:
        return int(m_pictures.entries.size());
    case MetaData:
        return int(m_metaData.entries.size());
    default:
        return 0;
    }
}

int DocumentCacheSingleton::runningReaders() const
{
    QMutexLocker locker(&m_lock);
    return m_running;
}

void DocumentCacheSingleton::storeImage(const QUrl& url, const QImage& image)
{
    {
        QMutexLocker locker(&m_lock);
        put(m_images, url, image);
    }
    announce([this, url, image] { emit previewImageChanged(url, image); });
}

void DocumentCacheSingleton::storePicture(const QUrl& url, const QPicture& picture)
{
    {
        QMutexLocker locker(&m_lock);
        put(m_pictures, url, picture);
    }
    announce([this, url, picture] { emit previewPictureChanged(url, picture); });
}

void DocumentCacheSingleton::storeMetaData(const QUrl& url, const DocLib::DocMetaData& data)
{
    {
        QMutexLocker locker(&m_lock);
        put(m_metaData, url, data);
    }
    announce([this, url, data] { emit metaDataChanged(url, data); });
}

} // namespace Orbel::DocMan
