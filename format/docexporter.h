#pragma once

#include "core/uiutil/logclient.h"

#include <QPicture>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QByteArray;

namespace Orbel::Document {
class DocumentObj;
}

namespace Orbel::Persistence {

// Base of every writer that saves or exports a document. The creator sets
// the map data the exporter asks for (the capability queries), the layer and
// the layers switch, then calls exportToFile or exportToBuffer once.
class DocExporter : public UIUtil::LogClient
{
    Q_OBJECT

public:
    // The folder of the target file; further files go there.
    explicit DocExporter(const QString& directory);
    ~DocExporter() override;

    // The exporter's name in log lines.
    virtual QString name() const = 0;
    // The export into the byte array; the name gives the kind by its suffix.
    virtual bool exportToBuffer(QByteArray* bytes, const QString& name, Document::DocumentObj* doc) = 0;
    virtual bool exportToFile(const QString& fileName, Document::DocumentObj* doc) = 0;
    // The further files the export writes, relative to the target's folder;
    // the file name is the target's, without folder.
    virtual QStringList extraFiles(const QString& fileName, Document::DocumentObj* doc) const = 0;

    virtual bool needsMapImage() const;
    virtual bool needsMapPicture() const;
    virtual bool needsExportMapPicture() const;
    virtual bool needsImageMap() const;

    // Picture of the whole map scene, when needsMapImage.
    QPixmap mapImage;
    // Recorded drawing of the map scene, when a picture is asked for.
    QPicture mapPicture { -1 };
    // HTML image map of the map view, when needsImageMap.
    QString imageMapHtml;
    // The document layer to export.
    int layer = 0;
    // Whether the layers feature is on.
    bool layersEnabled = false;
    QString directory;
};

} // namespace Orbel::Persistence
