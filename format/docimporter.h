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

    // The layer of the document that the read fills.
    int targetLayer = 0;
};

} // namespace Orbel::Persistence
