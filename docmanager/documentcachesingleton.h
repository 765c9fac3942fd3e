// Previews and properties of native document files for lists that show many
// files at once, read off the GUI thread and kept for the run. Each kind
// keeps at most maxEntriesPerKind files (the least recently used go first);
// a file's entries go when the program writes that file. Only one reader
// runs per file: a request while it runs is answered by that reader.
#pragma once

#include "core/util/singleton.h"
#include "model/document/docmetadata.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPicture>
#include <QThread>
#include <QUrl>
#include <QWaitCondition>

#include <utility>

namespace Orbel::DocMan {

class DocumentReaderRunnable;

class DocumentCacheSingleton : public QObject, public Orbel::Util::Singleton
{
    Q_OBJECT

public:
    enum RequestFlag : int {
        PreviewImage = 1,
        PreviewPicture = 2,
        MetaData = 4,
    };
    static constexpr int maxEntriesPerKind = 512;

    ~DocumentCacheSingleton() override;

    // Made by the document manager library's registration at start-up.
    static DocumentCacheSingleton* create();
    static DocumentCacheSingleton* Instance();
    static bool hasInstance();

    // Emits what is cached at once (before returning), and has a reader
    // answer the rest; a remote URL or a file without a native suffix gets
    // no answer for what is not cached.
    void request(const QUrl& url, int flags);
    static void requestData(const QUrl& url, int flags);

    // Forgets every kind of the file: the program has just written it.
    void fileWritten(const QString& fileName);

    // How many files each kind holds, and how many readers run now.
    int cachedCount(int kind) const;
    int runningReaders() const;

    // The reader's steps: replace the entry, then emit a copy on the
    // cache's own thread (see announce).
    void storeImage(const QUrl& url, const QImage& image);
    void storePicture(const QUrl& url, const QPicture& picture);
    void storeMetaData(const QUrl& url, const DocLib::DocMetaData& data);

signals:
    void previewImageChanged(const QUrl& url, const QImage& image);
    void previewPictureChanged(const QUrl& url, const QPicture& picture);
    void metaDataChanged(const QUrl& url, const Orbel::DocLib::DocMetaData& data);
    // Kept for listeners; nothing emits it.
    void fileList(const QList<QUrl>& urls);

private:
    friend class DocumentReaderRunnable;
    DocumentCacheSingleton();

    // Runs emitting now on the cache's thread, else queued to it: a reader
    // on the pool would otherwise call a receiver connected directly (or a
    // functor without a context object) on the pool's thread.
    template<typename Emit>
    void announce(Emit emitting)
    {
        if (QThread::currentThread() == thread())
            emitting();
        else
            QMetaObject::invokeMethod(this, std::move(emitting), Qt::QueuedConnection);
    }

    template<typename T>
    struct Kind
    {
        struct Entry
        {
            T value;
            quint64 used = 0;
        };
        QHash<QUrl, Entry> entries;
    };

    // Under the lock: the value when cached (and marks it used).
    template<typename T>
    bool take(Kind<T>& kind, const QUrl& url, T* value);
    template<typename T>
    void put(Kind<T>& kind, const QUrl& url, const T& value);

    // The reader's hand-over: the flags it is to read next; 0 ends it (and
    // forgets the file's reader), all under the lock.
    int nextReaderFlags(const QUrl& url);

    mutable QMutex m_lock;
    QWaitCondition m_readersDone;
    Kind<QImage> m_images;
    Kind<QPicture> m_pictures;
    Kind<DocLib::DocMetaData> m_metaData;
    // The flags still wanted of each file whose reader runs.
    QHash<QUrl, int> m_pending;
    int m_running = 0;
    quint64 m_clock = 0;
    bool m_reservedThread = false;
};

} // namespace Orbel::DocMan
