#include "format/xmldocximporter.h"

#include "core/uiutil/handedbytes.h"
#include "core/util/exception.h"
#include "format/xmldocimporter.h"
#include "format/xmlsplitmerge.h"
#include "platform/archive/archivedirectory.h"
#include "platform/archive/archivefileentry.h"
#include "platform/archive/ziparchive.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QFile>
#include <QIODevice>
#include <QSet>

#include <optional>
#include <utility>

namespace Orbel::Persistence {

using UIUtil::XMLSplitMerge;

namespace {

const QString manifestName = QStringLiteral("contents.xml");

// Info with the status-bar and record bits: shown and kept by the log window.
constexpr int progressLevel = UIUtil::LogClient::Info | UIUtil::LogClient::StatusBar | UIUtil::LogClient::Record;

void rewind(QIODevice* device)
{
    if (!device->isSequential())
        device->seek(0);
}

bool openForReading(QIODevice* device)
{
    if (!device->isOpen())
        device->open(QIODevice::ReadOnly);
    return device->isOpen() && device->isReadable();
}

} // namespace

XMLDocXImporter::XMLDocXImporter()
{
    setObjectName(QStringLiteral("XMLDocXImporter"));
}

XMLDocXImporter::~XMLDocXImporter() = default;

bool XMLDocXImporter::Import(QIODevice* device, const QString& fileName, Document::DocumentObj*& doc, bool flag)
{
    m_streamed = false;
    Q_UNUSED(flag)
    // A file that was not read must never pass as read: the next save would
    // replace it with an empty document.
    const QString openFailed = tr("Failed to open file '%1' for reading (reason: '%2')");
    if (!device)
        throw Util::Exception(openFailed.arg(fileName, tr("no device")));
    if (!openForReading(device))
        throw Util::Exception(openFailed.arg(fileName, device->errorString()));
    if (!doc)
        throw Util::Exception(tr("Failed to read '%1'<br>").arg(fileName) + tr("There is no document to read into."));

    const auto failure = [&fileName](const QString& message) {
        return Util::Exception(Util::Exception(message), tr("Failed to read '%1'").arg(fileName));
    };

    rewind(device);
    Archive::ZipArchive zip(device);
    // Every file is read below: with its header, in one pass.
    zip.setReadsFilesWhenOpened(true);
    if (!zip.open(QIODevice::ReadOnly))
        throw failure(tr("The file is not a readable zip archive: %1").arg(zip.errorString()));
    const Archive::ArchiveDirectory* root = zip.directory();
    const Archive::ArchiveFileEntry* manifestEntry = root ? root->file(manifestName) : nullptr;
    if (!manifestEntry)
        throw failure(tr("The archive has no %1.").arg(manifestName));

    // Every file is read in the archive's order, the manifest (written last)
    // among them: reading it first and the parts after it would walk every
    // entry's header twice. What each read gave is then judged in the order
    // below, so that a damaged archive fails as it always has.
    struct Read
    {
        QByteArray data;
        bool ok = false;
        // The archive's error when the read failed.
        QString error;
    };
    QHash<const Archive::ArchiveEntry*, Read> reads;
    for (const Archive::ArchiveEntry* entry : root->entryList()) {
        if (!entry->isFile())
            continue;
        Read& read = reads[entry];
        read.ok = static_cast<const Archive::ArchiveFileEntry*>(entry)->readData(&read.data);
        if (!read.ok)
            read.error = zip.errorString();
    }

    Read& manifestRead = reads[manifestEntry];
    if (!manifestRead.ok)
        throw failure(tr("Failed to read %1 from the archive: %2").arg(manifestName, manifestRead.error));
    const QByteArray manifestBytes = std::exchange(manifestRead.data, {});

    XMLSplitMerge::DocumentPartMap parts;
    const std::optional<QString> unexpected = XMLSplitMerge::readContentsText(manifestBytes, &parts);
    if (unexpected)
        throw failure(QStringLiteral("XMLDocXImporter::Import(): unexpected tagname %1 found in contents.xml")
                          .arg(*unexpected));
    if (parts.isEmpty())
        throw failure(QStringLiteral("XMLDocXImporter::Import(): failed to find entries in contents.xml"));

    QSet<QString> found;
    for (const Archive::ArchiveEntry* entry : root->entryList()) {
        if (!entry->isFile() || entry->name() == manifestName)
            continue;
        const auto part = parts.find(entry->name());
        if (part == parts.end())
            throw failure(QStringLiteral("XMLDocXImporter::Import() : found unexpected %1 in zip").arg(entry->name()));
        Read& read = reads[entry];
        if (!read.ok)
            throw failure(tr("Failed to read '%1' from the archive: %2").arg(entry->name(), read.error));
        part->data = std::exchange(read.data, {});
        found.insert(entry->name());
    }
    for (const QString& name : parts.keys()) {
        if (!found.contains(name))
            throw failure(tr("The part '%1' listed in %2 is missing from the archive.").arg(name, manifestName));
    }

    // Pictures and held files go to the reader as the bytes their entries
    // hold, not compressed and encoded into the text for it to undo.
    QByteArray xml;
    QString mergeError;
    UIUtil::HandedBytes handed;
    if (XMLSplitMerge::merge(parts, xml, &mergeError, &handed) != 1)
        throw failure(QStringLiteral("XMLDocXImporter::Import(): failed to merge") + QStringLiteral("<br>")
                      + mergeError.toHtmlEscaped());
    zip.close();
    parts.clear();

    QBuffer buffer(&xml);
    if (!buffer.open(QIODevice::ReadOnly))
        throw failure(tr("Failed to open the merged document."));
    XMLDocImporter inner;
    inner.isTemplate = isTemplate;
    inner.readAllLayers = readAllLayers;
    inner.renewIds = renewIds;
    inner.targetLayer = targetLayer;
    connect(&inner, qOverload<int, const QString&>(&LogClient::logMessage), this,
            qOverload<int, const QString&>(&LogClient::logMessage));
    {
        const UIUtil::HandedBytes::Scope handing(&handed);
        inner.Import(&buffer, fileName, doc, false);
    }
    m_streamed = inner.wasStreamed();

    logMessageAndProcessEvents(progressLevel, tr("Parsing %1 done.").arg(fileName));
    return true;
}

QString XMLDocXImporter::displayName() const
{
    return tr("Conflora");
}

QStringList XMLDocXImporter::extensions(bool documents, bool templates) const
{
    QStringList suffixes;
    if (documents)
        suffixes << QStringLiteral("vlodx") << QStringLiteral("trdx");
    if (templates)
        suffixes << QStringLiteral("vlotx") << QStringLiteral("trtx");
    return suffixes;
}

bool XMLDocXImporter::canImportFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return canImportDevice(&file);
}

bool XMLDocXImporter::canImportDevice(QIODevice* device)
{
    if (!device || !openForReading(device))
        return false;
    rewind(device);
    bool recognised = false;
    {
        Archive::ZipArchive zip(device);
        if (zip.open(QIODevice::ReadOnly)) {
            const QStringList names = zip.directory()->entries();
            recognised = names.contains(manifestName) && names.contains(XMLSplitMerge::mainDocumentPartName());
        }
    }
    rewind(device);
    return recognised;
}

} // namespace Orbel::Persistence
