// Finds files by name inside an open archive and hands over their contents,
// one entry per event-loop turn.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QProgressDialog;

namespace Orbel::Archive {
class Archive;
}

namespace Orbel::UIUtil {

class ArchiveWorker : public QObject
{
    Q_OBJECT

public:
    explicit ArchiveWorker(QObject* parent, QProgressDialog* progressDialog = nullptr);
    ~ArchiveWorker() override;

    // Lists the file entries of an archive open for reading whose base names
    // match the pattern (flags of FileNameMatcher) and starts reading them.
    // Returns at once. When nothing matches no walk starts and finished() is
    // not emitted. The archive must stay open during the walk; when it is
    // closed or deleted the walk ends.
    void start(Orbel::Archive::Archive* archive, const QString& pattern, int flags);

    // Entry paths still to be read, each "/folder/.../name".
    QStringList pending() const { return m_pending; }

signals:
    // A matching file entry with its whole content.
    void fileFound(const QString& path, const QByteArray& contents);
    // The walk has ended.
    void finished();

public slots:
    // The next call of nextFile() ends the walk.
    void stop();
    // Reads the next pending entry, or ends the walk.
    void nextFile();

private:
    void scheduleNext();

    bool m_stop = false;
    bool m_walking = false;
    QStringList m_pending;
    QPointer<QProgressDialog> m_progressDialog;
    QPointer<Orbel::Archive::Archive> m_archive;
};

} // namespace Orbel::UIUtil
