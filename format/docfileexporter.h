#pragma once

#include "format/docexporter.h"

class QIODevice;

namespace Orbel::Persistence {

// Base of the exporters that write one file: opens the target (a file or a
// byte array) and hands the open device to exportToDevice.
//
// A file is written beside the target and replaces it only when the whole
// export succeeded, so a failed save never costs the last good copy.
class DocFileExporter : public DocExporter
{
    Q_OBJECT

public:
    explicit DocFileExporter(const QString& directory);
    ~DocFileExporter() override;

    // False without a document, or when exportToDevice answers false; the
    // target is then as it was. Failures are thrown as Util::Exception
    // below a line that names the target.
    bool exportToBuffer(QByteArray* bytes, const QString& name, Document::DocumentObj* doc) override;
    bool exportToFile(const QString& fileName, Document::DocumentObj* doc) override;

    // Writes the export into the open device; the suffix is the target's.
    virtual bool exportToDevice(QIODevice* device, const QString& suffix, Document::DocumentObj* doc) = 0;
};

} // namespace Orbel::Persistence
