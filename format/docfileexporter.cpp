#include "format/docfileexporter.h"

#include "core/util/exception.h"
#include "core/util/pathutils.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileDevice>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

namespace Orbel::Persistence {

namespace {

// Qt's file devices forget a write error met by a flush from outside
// (QTextStream flushes a file itself), and QSaveFile then commits the
// truncated file as complete. Every write of an export passes through here
// instead, so a refused write is remembered until the commit.
class CheckedWriteDevice : public QIODevice
{
public:
    explicit CheckedWriteDevice(QSaveFile* target)
        : m_target(target)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return m_target->isSequential(); }
    qint64 size() const override { return m_target->size(); }
    bool seek(qint64 pos) override { return m_target->seek(pos) && QIODevice::seek(pos); }

    // The target's buffer reaches the disk, and nothing was refused on the way.
    bool flushedCompletely() { return !m_failed && m_target->flush() && m_target->error() == QFileDevice::NoError; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        const qint64 written = m_target->write(data, length);
        if (written != length)
            m_failed = true;
        return written;
    }

private:
    QSaveFile* m_target;
    bool m_failed = false;
};

} // namespace

DocFileExporter::DocFileExporter(const QString& directory)
    : DocExporter(directory)
{
}

DocFileExporter::~DocFileExporter() = default;

bool DocFileExporter::exportToFile(const QString& fileName, Document::DocumentObj* doc)
{
    if (!doc)
        return false;

    // Written to a temporary file beside the target, renamed over it only
    // after a complete export: a failure or a full disk leaves the old file.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Util::Exception(
            tr("Failed to open file '%1' for writing (reason: '%2')").arg(fileName, file.errorString()));

    const QString writeFailed = tr("Failed to write file '%1'.").arg(fileName);
    CheckedWriteDevice device(&file);
    bool written = false;
    try {
        written = exportToDevice(&device, QFileInfo(fileName).suffix(), doc);
    } catch (const Util::Exception& e) {
        file.cancelWriting();
        throw Util::Exception(e, writeFailed);
    }
    if (!written) {
        file.cancelWriting();
        return false;
    }
    if (!device.flushedCompletely()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Util::Exception(Util::Exception(reason), writeFailed);
    }
    if (!file.commit())
        throw Util::Exception(Util::Exception(file.errorString()), writeFailed);
    return true;
}

bool DocFileExporter::exportToBuffer(QByteArray* bytes, const QString& name, Document::DocumentObj* doc)
{
    if (!doc || !bytes)
        return false;

    // The caller's bytes change only when the export succeeds.
    QByteArray written;
    QBuffer buffer(&written, this);
    if (!buffer.open(QIODevice::WriteOnly))
        throw Util::Exception(tr("Failed to open buffer while exporting '%1'.").arg(name));

    bool ok = false;
    try {
        ok = exportToDevice(&buffer, Util::fileSuffix(name), doc);
    } catch (const Util::Exception& e) {
        throw Util::Exception(e, tr("Failed to export '%1' to buffer.").arg(name));
    }
    buffer.close();
    if (ok)
        *bytes = written;
    return ok;
}

} // namespace Orbel::Persistence
