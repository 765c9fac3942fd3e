// Rich Text Format to HTML for the program's rich-text documents.
#pragma once

#include <QChar>
#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QMap>
#include <QString>

class QByteArray;
class QImage;
class QSize;
class QTextStream;
class QUuid;

namespace Orbel::UIUtil {

class ResourceContainer;

// Reads RTF in two passes: parseStream() builds a tree of groups, control
// words and text runs, toHtml() walks that tree and writes one HTML document
// whose pictures go to a resource container. One reader serves one text:
// construct, parseStream() once, toHtml() once.
//
// RTF comes from the clipboard and from imported files, so the reader is
// defensive: group nesting, the size of the tree, of picture data and of
// pictures, and the number of pictures are capped. Beyond a cap the excess is
// dropped and the rest converts as usual. The HTML it writes escapes every
// text and attribute value, links only to web, mail and in-document targets,
// and refers to no picture that is not embedded in the RTF.
class RTFReader
{
public:
    // Deeper groups are merged into the group at this depth.
    static constexpr int MaxGroupDepth = 512;
    // Tree elements (groups, control words and text runs); reading stops there.
    static constexpr int MaxElements = 1000000;
    // Decoded bytes of one picture; larger pictures are left out.
    static constexpr int MaxPictureBytes = 32 * 1024 * 1024;
    // Pixel size of one picture; larger pictures are left out.
    static constexpr int MaxPictureSide = 16384;
    static constexpr qint64 MaxPicturePixels = 64 * 1024 * 1024;
    // Pictures stored by one conversion; later ones are left out.
    static constexpr int MaxPictures = 1000;
    // Font sizes, in points, are kept within 1 and this.
    static constexpr int MaxFontSize = 1638;

    // The character format of one group being converted.
    struct FormatState
    {
        bool bold = false;
        bool italic = false;
        bool underline = false;
        QString fontFamily;
        int fontSize = 12;
        // As colorToString writes it.
        QString textColor = QStringLiteral("#000000");
        // Empty for none.
        QString backgroundColor;
        // Characters dropped after a Unicode escape.
        int unicodeFallbackCount = 1;
    };

    RTFReader();
    virtual ~RTFReader();

    RTFReader(const RTFReader&) = delete;
    RTFReader& operator=(const RTFReader&) = delete;

    // Whether the file's first line starts with "{\rtf1".
    static bool isRtfFile(const QString& fileName);

    // Reads the stream to its end into the tree. The caller owns the stream
    // and chooses its encoding. Always true: any text reads.
    bool parseStream(QTextStream* stream);

    // The tree parseStream() built: a "root" element holding "group",
    // "keyword" (attributes "keyword" and "parameter") and "text" (attribute
    // "text", the plain characters) elements.
    const QDomDocument& tree() const { return m_tree; }

    // The HTML document of the tree; pictures are stored as images in the
    // container under free names "image<n>.png". Empty without a container.
    QString toHtml(ResourceContainer* resources);

    // The id a citation tag stands for: 32 hexadecimal digits, or any text
    // QUuid reads. The null id otherwise.
    static QUuid citationUuid(const QString& tag);

protected:
    // Called every 100 characters and after every token while reading.
    virtual void progress(int charactersRead);

private:
    // Reading pass.
    bool atEnd();
    void readChar();
    void readControlSequence();
    void readTextRun();
    bool appendToCurrent(const QDomElement& element);

    // Conversion pass.
    FormatState defaultFormat() const;
    FormatState currentFormat() const;
    void convertElement(const QDomElement& element);
    void convertGroup(const QDomElement& group);
    void convertKeyword(const QDomElement& element);
    void convertText(const QDomElement& element);
    void readFontEntry(const QDomElement& group);
    void readColorTable(const QDomElement& group);
    void convertField(const QDomElement& group);
    void convertFieldInstruction(const QString& instruction);
    void convertHyperlink(const QString& arguments);
    void collectInstruction(const QDomElement& element, QString& instruction);
    void convertPicture(const QDomElement& group);
    void convertShapeInstance(const QDomElement& group);
    QImage pictureImage(const QByteArray& bytes, bool metafile, const QSize& goal) const;
    void storePicture(const QImage& image);

    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void writeFormatChange(const FormatState& from, const FormatState& to);
    void writeText(const QString& html);
    void resetFormat();
    void closeList();
    void closeHeading();
    void closeLink();
    void openLink(const QString& target);

    QDomDocument m_tree;
    QDomElement m_current;
    QTextStream* m_stream = nullptr;
    QString m_buffer;
    qsizetype m_bufferPos = 0;
    QChar m_char;
    bool m_haveChar = false;
    bool m_symbol = false;
    int m_characterCount = 0;
    int m_depth = 0;
    int m_mergedGroups = 0;
    int m_elementCount = 0;

    QString m_html;
    QString m_headingLevel = QStringLiteral("0");
    bool m_linkOpen = false;
    bool m_paragraphOpen = false;
    bool m_listText = false;
    bool m_listOpen = false;
    bool m_itemOpen = false;
    bool m_headingOpen = false;
    // The open heading has written its anchor. Where its start tag begins and
    // ends in the HTML, to take back a heading that got no content.
    bool m_anchorOpen = false;
    qsizetype m_headingStart = 0;
    qsizetype m_headingContentStart = 0;
    QMap<int, QString> m_fontTable;
    QList<QColor> m_colorTable;
    ResourceContainer* m_resources = nullptr;
    QList<FormatState> m_formatStack;
    int m_pictureCounter = 0;
    int m_picturesStored = 0;
    int m_fallbackSkip = 0;
};

} // namespace Orbel::UIUtil
