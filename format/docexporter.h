#pragma once

#include "core/uiutil/logclient.h"

#include <QPicture>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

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
    // The writers by number. Numbers only are stored and compared; the names
    // say what the document manager's filters select.
    enum ExporterType : int {
        NoExporter = 0,
        NativeXML = 1,
        NativeXMLUnicode = 2,
        NativeXMLTemplate = 3,
        NativeXMLBlankTemplate = 4,
        HTMLText = 5,
        HTMLOutline = 6,
        Website = 7,
        Image = 8,
        ImageBMP = 9,
        ImagePNG = 10,
        ImageJPEG = 11,
        PlainText = 12,
        SVG = 14,
        DocumentStyle = 15,
        AutomationDOC = 16,
        AutomationDOCOutline = 17,
        AutomationDOCX = 18,
        AutomationDOCXOutline = 19,
        AutomationPPTX = 20,
        DOCX = 21,
        DOCXOutline = 22,
        SimpleHTML = 23,
        SimpleHTMLOutline = 24,
        HTMLEmbeddedImages = 25,
        Bookmarks = 26,
        TabOutline = 27,
        ODT = 28,
        ODTOutline = 29,
        PDF = 30,
        CSV = 31,
        CSVWithWBS = 32,
        PPTX = 33,
        MSXmlBibliography = 34,
        ZippedNative = 35,
        ZippedNativeTemplate = 36,
    };
    static constexpr int lastExporterType = 36;

    // Makes a writer for the target folder; none when it cannot.
    using Maker = std::function<std::unique_ptr<DocExporter>(const QString& directory)>;

    // The writers of this library (1 to 4, 35, 36) are registered from the
    // start; the export and print libraries register theirs at start-up.
    // Registering replaces an earlier maker; an empty maker removes the
    // type. False for a number outside 1 to 36 and for 13.
    static bool registerType(int type, Maker make);
    static bool isTypeRegistered(int type);
    // A new writer of the type for the folder, or none (no writer is
    // registered for it, which is logged).
    static std::unique_ptr<DocExporter> create(int type, const QString& directory);
    // Make the type's writer, ask it, delete it; false (an empty bound)
    // without a writer.
    static bool typeNeedsMapImage(int type);
    static QSize typeMapImageBound(int type);
    static bool typeNeedsMapPicture(int type);
    static bool typeNeedsExportMapPicture(int type);
    static bool typeNeedsImageMap(int type);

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
    // The largest map image the writer keeps (aspect kept): a larger one
    // would only be scaled down. Empty: the whole map, as large as the view
    // draws it.
    virtual QSize mapImageBound() const;
    virtual bool needsMapPicture() const;
    virtual bool needsExportMapPicture() const;
    virtual bool needsImageMap() const;

    // Picture of the whole map scene, within mapImageBound, when
    // needsMapImage.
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
