// The split form of a native document: the document cut into named parts (a
// main part "document.xml" whose "SplitDoc" element wraps the "Orbel" root,
// with "PlaceHolder" elements and part attributes where pieces were cut out),
// the merge that joins such parts back into one document, and the "contents"
// manifest that lists the parts of a zipped document.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <optional>

class QDomDocument;
class QJsonDocument;
class QUuid;

namespace Orbel::UIUtil {

class HandedBytes;

// Stateless: every operation works on its arguments only.
class XMLSplitMerge
{
    Q_DECLARE_TR_FUNCTIONS(Orbel::UIUtil::XMLSplitMerge)

public:
    struct DocumentPart
    {
        QString name;
        // Ends in "-compressed" when the data is a qCompress stream.
        QString mimetype;
        // "utf-8" for text parts, "raw" for byte parts.
        QString encoding;
        QByteArray data;

        friend bool operator==(const DocumentPart&, const DocumentPart&) = default;
    };
    // Keyed by the part's name, which the record repeats.
    using DocumentPartMap = QMap<QString, DocumentPart>;

    // The values for an element's "documentpart", "encoding" and "mimetype".
    struct PartAttributes
    {
        QString documentpart;
        QString encoding;
        QString mimetype;
    };

    // Parses the XML text and splits it. False with the reason in *error
    // (cleared first) on failure; the map is then as it was.
    static bool split(const QByteArray& xml, DocumentPartMap& parts, int maxPartSize, bool compress,
                      QString* error = nullptr);
    // Adds the parts of the document to the map, the main part last; the
    // document is not changed. A negative or zero size means no limit.
    static bool split(const QDomDocument& document, DocumentPartMap& parts, int maxPartSize, bool compress,
                      QString* error = nullptr);

    // Stores one payload as one part, or as numbered chunks when it is larger
    // than maxPartSize; an identical stored part is reused. The pattern holds
    // "%1" for the chunk number.
    static PartAttributes addDocumentPart(const QByteArray& payload, int maxPartSize, bool compress,
                                          const QString& pattern, const QString& mimetype, const QString& encoding,
                                          DocumentPartMap& parts);
    // (offset, length) of each chunk.
    static QList<QPair<qint32, qint32>> chunkRanges(const QByteArray& payload, int maxPartSize);
    // The first part in name order with the candidate's data, MIME type and
    // encoding; empty when none.
    static QString findIdenticalDocumentPart(const DocumentPart& candidate, const DocumentPartMap& parts);
    // "document.xml".
    static QString mainDocumentPartName();

    // The payload of the ";"-separated part list, inflated when a part was
    // compressed. A missing part, a part named twice, a stream that does not
    // inflate or an oversized result gives empty data, *ok false and the
    // reason in *error.
    static QByteArray getDataFromDocumentParts(const DocumentPartMap& parts, const QString& names,
                                               bool* ok = nullptr, QString* error = nullptr);

    // 0 on failure (messages appended to *error), 1 when merged with the
    // map's own main part, 2 when merged with a main part built from the
    // standard part names.
    static int merge(const DocumentPartMap& parts, QDomDocument& output, QString* error = nullptr);
    // The zipped form's merge: needs the map's own main part. The output is
    // the merged document's text, beginning with its XML declaration. With
    // a hand-over, the bytes of the z64 payload elements (pictures, held
    // files) go into it and the text holds what stands for them: it reads
    // as the document only inside the hand-over's scope.
    static int merge(const DocumentPartMap& parts, QByteArray& output, QString* error = nullptr,
                     HandedBytes* handed = nullptr);
    // The cloud form: part metadata and data keyed by the parts' cloud ids.
    // The MIME type map is not used.
    static int merge(const QMap<QUuid, QJsonDocument>& metaData, const QMap<QUuid, QString>& mimeTypes,
                     const QMap<QUuid, QByteArray>& data, QByteArray& output, QString* error = nullptr);
    // Empty, with the reason in *error, when an entry lacks its name or data.
    static DocumentPartMap documentPartsFromMetaData(const QMap<QUuid, QJsonDocument>& metaData,
                                                     const QMap<QUuid, QByteArray>& data, QString* error = nullptr);
    // A main part naming the standard parts that the map holds; all empty
    // when the document or resources node part is missing.
    static DocumentPart createDefaultMainDocumentPart(const QString& name, const DocumentPartMap& parts,
                                                      QString* error = nullptr);

    // The manifest of the zipped form: one "entry" per part, in map order,
    // with its "name", "mimetype" and "encoding" in that order (the same
    // parts always give the same bytes).
    static QByteArray contentsText(const DocumentPartMap& parts);
    // The manifest read as a document.
    static QDomDocument createContentsDocument(const DocumentPartMap& parts);
    // The parts a manifest lists, without their data: an "entry" element in
    // the "contents" element for each, later ones of a name replacing earlier
    // ones; none when the text does not parse. Answers the name of the first
    // other element in "contents", if any, with the parts before it.
    static std::optional<QString> readContentsText(const QByteArray& text, DocumentPartMap* parts);
    // The same answer, always through Qt's stream reader (readContentsText
    // takes a quicker road for the form contentsText writes).
    static std::optional<QString> readContentsWithReader(const QByteArray& text, DocumentPartMap* parts);
};

} // namespace Orbel::UIUtil
