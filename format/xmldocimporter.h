#pragma once

#include "core/util/versionid.h"
#include "format/docimporter.h"

#include <QImage>
#include <QList>
#include <QPicture>

class QDomDocument;
class QPointF;

namespace Orbel::DocLib {
class DocMetaData;
}

namespace Orbel::Document {
class Node;
}

namespace Orbel::Persistence {

// Reads a native XML document into a document object: probes the format
// version, refuses newer (and, for now, older) formats, parses the DOM, lets
// the document read it, centres the read ideas, repairs the tree and marks
// the document clean. Also the quick readers of a file's properties and
// previews, which never throw.
class XMLDocImporter : public DocImporter
{
    Q_OBJECT

public:
    XMLDocImporter();
    ~XMLDocImporter() override;

    // Fills the document the caller made; with flag set the document keeps
    // its own properties and settings. True, or a thrown Util::Exception
    // (also for no device or one that does not open): a file that was not
    // read never passes as read.
    bool Import(QIODevice* device, const QString& fileName, Document::DocumentObj*& doc, bool flag) override;
    // "Conflora".
    QString displayName() const override;
    QStringList extensions(bool documents, bool templates) const override;

    static QStringList allNativeExtensions();
    // Whether the file or device holds well-formed XML with a native format
    // version; the device is opened read-only when it is not open and rewound.
    static bool canImportFile(const QString& fileName);
    static bool canImportDevice(QIODevice* device);
    // The properties from the file's root element, with the file name set;
    // a default record for a missing, empty or unreadable file.
    static DocLib::DocMetaData readMetaData(const QString& fileName);
    // The previews of a file without reading the document; null when there
    // is none, or when the first preview is of the other kind.
    static QImage readPreviewImage(QIODevice* device);
    static QImage readPreviewImageFromFile(const QString& fileName);
    static QPicture readPreviewPicture(QIODevice* device);
    static QPicture readPreviewPictureFromFile(const QString& fileName);
    // Writes the version (major.minor) into the "version" of every "Orbel"
    // element that has a non-empty one; false when none had.
    static bool setDomVersion(QDomDocument& document, const Util::VersionId& version);
    // All decimal digits of the text in their order as one number; -1 when
    // it has none.
    static int digitsToInt(const QString& text);

    // The one newer version read as if it were the current one.
    static Util::VersionId newerVersionTolerated();

    // Read as a template: the document's properties and history are cleared.
    bool isTemplate = false;
    bool readAllLayers = true;
    // The read nodes keep new ids (the file's ids are mapped to them).
    bool renewIds = true;

private:
    void centreReadIdeas(const QList<Document::Node*>& created, const QPointF& canvasCentre) const;
};

} // namespace Orbel::Persistence
