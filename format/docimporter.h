#pragma once

#include "core/uiutil/logclient.h"

#include <QString>
#include <QStringList>

class QIODevice;

namespace Orbel::Document {
class DocumentObj;
}

namespace Orbel::Persistence {

// Base of every reader that fills a document from a file or a stream. An
// importer is made for one read, reports through its LogClient signals and
// is discarded; the document is the caller's, made before the read.
class DocImporter : public UIUtil::LogClient
{
    Q_OBJECT

public:
    // The importer types: the numbers the factory (format/importerfactory.h)
    // makes importers of, stored and passed as plain integers. 14 makes
    // none; 24 stands for "every supported type" in the file dialogs and is
    // never detected.
    enum ImporterType : int {
        NoImporterType = 0,
        XMLDoc = 1,
        XMLDocTemplate = 2,
        XMLDocX = 3,
        XMLDocXTemplate = 4,
        Bookmark = 5,
        CSV = 6,
        EndNoteXML = 7,
        HTML = 8,
        Inspiration = 9,
        Style = 10,
        MindGenius = 11,
        MindView = 12,
        MindManager = 13,
        NoImporter = 14,
        ODT = 15,
        PubMedXML = 16,
        RIS = 17,
        MSXmlBibliography = 18,
        TabOutline = 19,
        Image = 20,
        SVG = 21,
        TextDoc = 22,
        WakeletJson = 23,
        AllSupported = 24,
    };

    DocImporter();
    ~DocImporter() override;

    // Reads the open device into the document. The file name names the same
    // data for messages. With flag set the document keeps its own
    // properties and settings; only the nodes are read. Failures are thrown
    // as Util::Exception.
    virtual bool Import(QIODevice* device, const QString& fileName, Document::DocumentObj*& doc, bool flag) = 0;
    // The translated name of the format.
    virtual QString displayName() const = 0;
    // File suffixes without the dot, of documents and of templates as asked.
    virtual QStringList extensions(bool documents, bool templates) const = 0;
    // "*.%1" for each of extensions(documents, templates), in its order.
    QStringList extensionPatterns(bool documents, bool templates) const;

    // Opens the named file read-only and imports it; the file is closed
    // again when Import returns or throws. Only a regular file is opened (a
    // FIFO or a device would block the reading thread): anything else, and a
    // file that does not open, throws "Importer failed to open document %1".
    bool importFile(const QString& fileName, Document::DocumentObj*& doc, bool flag);

    // The layer of the document that the read fills.
    int targetLayer = 0;
};

} // namespace Orbel::Persistence
