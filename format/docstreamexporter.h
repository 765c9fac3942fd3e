#pragma once

#include "format/docfileexporter.h"

class QTextStream;

namespace Orbel::Persistence {

// Base of the exporters that write text: the device becomes a UTF-8 text
// stream for writeStream.
class DocStreamExporter : public DocFileExporter
{
    Q_OBJECT

public:
    explicit DocStreamExporter(const QString& directory);
    ~DocStreamExporter() override;

    // False without a document; otherwise writeStream's answer, the stream
    // flushed into the device.
    bool exportToDevice(QIODevice* device, const QString& suffix, Document::DocumentObj* doc) override;

    virtual bool writeStream(QTextStream& stream, Document::DocumentObj* doc) = 0;
};

} // namespace Orbel::Persistence
