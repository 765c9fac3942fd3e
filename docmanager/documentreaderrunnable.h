// Reads the previews and properties of one native file on a pool thread for
// the document cache, taking what the cache asks for until nothing is left.
#pragma once

#include <QRunnable>
#include <QUrl>

namespace Orbel::DocMan {

class DocumentCacheSingleton;

class DocumentReaderRunnable : public QRunnable
{
public:
    // The cache has counted this reader as running and outlives it.
    DocumentReaderRunnable(DocumentCacheSingleton* cache, const QUrl& url);

    void run() override;

    // Whether the URL names a local file with a native suffix (the suffix
    // lowered first).
    static bool isReadable(const QUrl& url);

private:
    DocumentCacheSingleton* m_cache;
    QUrl m_url;
};

} // namespace Orbel::DocMan
