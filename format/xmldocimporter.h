#pragma once

#include "core/global/ideanodetypes.h"
#include "core/util/versionid.h"
#include "format/docimporter.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QPicture>

class QByteArray;
class QDomDocument;
class QDomElement;
class QPointF;
class QUuid;

namespace Orbel::DocLib {
class DocMetaData;
}

namespace Orbel::Document {
class Node;
}

// Upgrade steps 1.17 to 1.19: what the helpers below take.
class QDomNode;
class QFont;
namespace Orbel::Document {
class DocumentPrintSettings;
class StyleBase;
}

namespace Orbel::Persistence {

class XMLStreamDomSource;

// Reads a native XML document into a document object: probes the format
// version, refuses newer formats, parses the DOM, upgrades an older layout
// in memory, lets the document read it, centres the read ideas, repairs the
// tree and marks the document clean. Also the quick readers of a file's properties and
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
    // The previews of a file without reading the document; null when the
    // file holds no preview of that kind.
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

    // The upgrade chain. Each step rewrites the whole DOM of a document of
    // one format version into the layout of the next in place and answers
    // the version reached; no step fails or throws.
    static Util::VersionId Convert10to11(QDomDocument& document);
    static Util::VersionId Convert11to12(QDomDocument& document);
    static Util::VersionId Convert12to13(QDomDocument& document);
    static Util::VersionId Convert13to14(QDomDocument& document);
    static Util::VersionId Convert14to15(QDomDocument& document);
    static Util::VersionId Convert17to18(QDomDocument& document);
    static Util::VersionId Convert19to110(QDomDocument& document);
    static Util::VersionId Convert110to111(QDomDocument& document);
    static Util::VersionId Convert113to114(QDomDocument& document);
    static Util::VersionId Convert114to115(QDomDocument& document);
    static Util::VersionId Convert117to118(QDomDocument& document);
    static Util::VersionId Convert118to119(QDomDocument& document);

    // Running the upgrade chain, and the helpers of its steps 1.0 to 1.15.
    // One row of the chain: the versions as the chain spells them ("1.10"),
    // and the step, or none when only the version number changes.
    struct UpgradeRow
    {
        const char* from;
        const char* to;
        Util::VersionId (*convert)(QDomDocument& document);
    };
    // Every row from 1.0 to 1.19, in the order they run.
    static const QList<UpgradeRow>& upgradeChain();
    // Runs each row whose "from" equals the version reached so far, with its
    // progress line before and the new version in the DOM after it; a file
    // of the current version or newer, or of a version no row starts from,
    // runs none. Answers the version reached.
    Util::VersionId upgradeDom(QDomDocument& document, const Util::VersionId& fileVersion, const QString& fileName,
                               const QList<UpgradeRow>& rows);
    // The progress line of one step.
    void logConversion(const QString& fileName, const QString& fromVersion, const QString& toVersion);
    // Every element of the tag at any depth in document order, fixed before
    // a step renames or moves any of them.
    static QList<QDomElement> elementsNamed(const QDomDocument& document, const QString& tagName);
    // The id of 1.5 and later for an id written before 1.5 (hex fields
    // 8-4-4-2222); fields the text does not supply are 0.
    static QUuid uuidFromLegacyId(const QString& text);
    // Folds "family", "pointsize", "weight" and "italic" into "font".
    static void mergeFontAttributes(QDomElement& element);

    // Upgrade steps 1.17 to 1.18 and 1.18 to 1.19: document variables, the
    // key texts of the older enumeration codes, and the styles of 1.19.
    // Appends a "Variable" element with name, type and value, in this order;
    // without a parent it warns and the variable is lost.
    static void addDocumentVariable(QDomDocument& document, QDomNode parent, const QString& name,
                                    const QString& type, const QString& value);
    // The key texts of codes written before 1.18; any other code gives
    // "ontop", "nodirection" and "stretched".
    static QString legacyTitleLocationToString(int code);
    static QString legacyDirectionToString(int code);
    static QString legacyImageAlignmentToString(int code);
    // Appends to the parent a copy of the element the style (the print
    // settings) writes; false only without a style.
    static bool appendStyleElement(QDomDocument& document, QDomNode parent, const Document::StyleBase* style);
    static bool appendPrintSettingsElement(QDomDocument& document, QDomNode parent,
                                           const Document::DocumentPrintSettings* settings);
    // "kind:value" pairs joined by ";", keyed by idea kind; a pair whose key
    // is no kind is dropped, so a text without ";" gives an empty map.
    static QMap<Document::IdeaNodeTypes::IdeaNodeType, QFont> parseIdeaTypeFontMap(const QString& text);
    static QMap<Document::IdeaNodeTypes::IdeaNodeType, QString> parseIdeaTypeStringMap(const QString& text);
    // Title location keys as their codes; -1 for a text that is no key.
    static QMap<Document::IdeaNodeTypes::IdeaNodeType, int> parseIdeaTypeTitleLocationMap(const QString& text);
    static QMap<Document::IdeaNodeTypes::IdeaNodeType, QUuid> parseIdeaTypeUuidMap(const QString& text);

    // The one newer version read as if it were the current one.
    static Util::VersionId newerVersionTolerated();

    // Read as a template: the document's properties and history are cleared.
    bool isTemplate = false;
    bool readAllLayers = true;
    // The read nodes keep new ids (the file's ids are mapped to them).
    bool renewIds = true;
    // New nodes are made directly rather than through undoable operations
    // whenever the file's content version replaces what those would raise;
    // off, every node is made through its operation (the result is the same).
    bool directCreation = true;
    // A file of the current format is parsed as it is read, its DOM built
    // one node's element at a time; off, the whole DOM is built first (the
    // result is the same). A merge always parses the whole file first.
    bool streamedReading = true;
    // Whether the last Import parsed its file as it read it, rather than
    // building the whole DOM first.
    bool wasStreamed() const { return m_streamed; }

private:
    // Throws what a file of a version newer than this reader's gives.
    void checkFileVersion(const Util::VersionId& fileVersion) const;
    // Parses the whole text into dom and answers its version; throws for a
    // text that is not well-formed or of a newer version.
    Util::VersionId parseWhole(const QByteArray& bytes, const QString& fileName, QDomDocument& dom) const;
    // Throws what a fault the stream met gives when the whole text is parsed.
    [[noreturn]] void throwParseFault(const QByteArray& bytes, const QString& fileName,
                                      const XMLStreamDomSource& stream) const;
    [[noreturn]] void throwParseFault(const QByteArray& bytes, const QString& fileName, const QString& error,
                                      qint64 line, qint64 column) const;
    static void fitLayersWithoutIdeas(Document::DocumentObj* doc);
    void centreReadIdeas(const QList<Document::Node*>& created, const QPointF& canvasCentre) const;

    bool m_streamed = false;
};

} // namespace Orbel::Persistence
