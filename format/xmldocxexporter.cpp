#include "format/xmldocxexporter.h"

#include "core/util/exception.h"
#include "format/xmlsplitmerge.h"
#include "format/xmlstreamdocexporter.h"
#include "platform/archive/ziparchive.h"

#include <QBuffer>
#include <QByteArray>

namespace Orbel::Persistence {

using UIUtil::XMLSplitMerge;

XMLDocXExporter::XMLDocXExporter()
    : DocFileExporter(QString())
{
    setObjectName(QStringLiteral("XMLDocXExporter"));
}

XMLDocXExporter::~XMLDocXExporter() = default;

QString XMLDocXExporter::name() const
{
    return QStringLiteral("XMLDocXExporter");
}

QStringList XMLDocXExporter::extraFiles(const QString& fileName, Document::DocumentObj* doc) const
{
    Q_UNUSED(fileName)
    Q_UNUSED(doc)
    return {};
}

bool XMLDocXExporter::exportToDevice(QIODevice* device, const QString& suffix, Document::DocumentObj* doc)
{
    Q_UNUSED(suffix)
    if (!doc)
        return false;

    XMLStreamDocExporter inner;
    inner.layersEnabled = true;
    inner.writeSettingsVariables = writeSettingsVariables;
    // Zipped documents carry no previews.
    inner.writePreviews = false;
    // The split writes each part with its own line breaks and indents and
    // drops the white space between elements it reads: the text it splits
    // needs none, and an indent costs the stream writer a call per level.
    inner.formatted = false;
    QByteArray xml;
    {
        QBuffer buffer(&xml);
        if (buffer.open(QIODevice::WriteOnly))
            inner.exportToDevice(&buffer, QStringLiteral("vlod"), doc);
    }

    // A document that does not split must not be saved as an archive that
    // cannot be read again.
    XMLSplitMerge::DocumentPartMap parts;
    QString splitError;
    if (!XMLSplitMerge::split(xml, parts, -1, false, &splitError))
        throw Util::Exception(tr("Failed to split the document into parts: %1").arg(splitError));

    const auto reason = [](const Archive::ZipArchive& zip) {
        return QStringLiteral(" (%1)").arg(zip.errorString());
    };
    Archive::ZipArchive zip(device);
    // zlib's level 3 deflates the document part in half the time of its
    // default level, for an archive about a tenth larger.
    zip.setCompressionLevel(3);
    if (!zip.open(QIODevice::WriteOnly))
        throw Util::Exception(tr("Failed to create zip file") + reason(zip));

    const QByteArray manifest = XMLSplitMerge::contentsText(parts);
    for (const XMLSplitMerge::DocumentPart& part : std::as_const(parts)) {
        if (!zip.writeFile(part.name, part.data))
            throw Util::Exception(tr("Failed to write '%1' to zip file").arg(part.name) + reason(zip));
    }
    if (!zip.writeFile(QStringLiteral("contents.xml"), manifest))
        throw Util::Exception(tr("Failed to write contents.xml to zip file") + reason(zip));
    if (!zip.close())
        throw Util::Exception(tr("Failed to finish zip file") + reason(zip));
    return true;
}

} // namespace Orbel::Persistence
