// Rich Text Format to HTML for the program's rich-text documents.
#pragma once

#include <QChar>
#include <QColor>
#include <QDomDocument>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>

#include <vector>

class QByteArray;
class QImage;
class QSize;
class QTextStream;
class QUuid;

namespace Orbel::UIUtil {

class ResourceContainer;

// Reads RTF in two passes: parseStream() reads the text into a flat list of
// tokens (group starts and ends, control words, text runs), toHtml() walks
// those groups and writes one HTML document whose pictures go to a resource
// container. One reader serves one text: construct, parseStream() once,
// toHtml() once. tree() shows the same groups as a DOM tree, made on request.
//
// RTF comes from the clipboard and from imported files, so the reader is
// defensive: group nesting, the number of elements and characters read, the
// size of picture data and of pictures, and the number of pictures are capped. Beyond a cap the excess is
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
    // Characters kept of text runs and control words; reading stops there.
    static constexpr int MaxCharacters = 256 * 1024 * 1024;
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

    // Reads the stream to its end. The caller owns the stream and chooses its
    // encoding. Always true: any text reads.
    bool parseStream(QTextStream* stream);

    // What parseStream() read, as a tree: a "root" element holding "group",
    // "keyword" (attributes "keyword" and "parameter") and "text" (attribute
    // "text", the plain characters, control symbols and escaped characters)
    // elements. Made on the first call; the conversion does not need it.
    const QDomDocument& tree() const;

    // The HTML document of what was read; pictures are stored as images in the
    // container under free names "image<n>.png". Empty without a container.
    QString toHtml(ResourceContainer* resources);

    // The id a citation tag stands for: 32 hexadecimal digits, or any text
    // QUuid reads. The null id otherwise.
    static QUuid citationUuid(const QString& tag);

protected:
    // Called every 100 characters and after every token while reading.
    virtual void progress(int charactersRead);

private:
    enum class TokenKind : quint8 {
        GroupStart,
        GroupEnd,
        Keyword,
        // A text run or an escaped character.
        Text,
        // A control symbol such as \- or \{: one character.
        Symbol,
    };
    // Characters live in m_characters. A keyword's parameter follows its name
    // there.
    struct Token
    {
        TokenKind kind = TokenKind::Text;
        int start = 0;
        // Characters of the text, or of the keyword's name.
        int size = 0;
        // Keyword: characters of the parameter. Group start: index of its end.
        int extra = 0;
    };

    // Reading pass.
    bool atEnd();
    void readChar();
    QChar peekChar();
    void countCharacters(qsizetype count);
    void readControlSequence();
    void readTextRun();
    void appendCharacter(QChar c, qsizetype start);
    bool addToken(TokenKind kind, qsizetype start, qsizetype size, qsizetype extra);
    bool addToken(TokenKind kind, QStringView text);
    void startGroup();
    bool endGroup();

    QStringView tokenText(int index) const;
    QStringView keywordName(int index) const;
    QStringView keywordParameter(int index) const;
    QStringView keywordSequence(int index) const;
    int numberParameter(int index) const;
    // The token after index on the same level: past a group's end.
    int nextSibling(int index) const;
    QStringView destination(int group, bool* starred) const;

    // Conversion pass. A group is given by the index of its start token; its
    // children lie before its end token. Ranges are [begin, end) of tokens.
    FormatState defaultFormat() const;
    FormatState currentFormat() const;
    void convertRange(int begin, int end);
    void convertGroup(int group);
    void convertKeyword(int index, bool lastChild);
    void convertText(QStringView text, bool lastChild);
    void readFontEntry(int group);
    void readColorTable(int group);
    void convertField(int group);
    void convertFieldInstruction(const QString& instruction);
    void convertHyperlink(const QString& arguments);
    void collectInstruction(int begin, int end, QString& instruction);
    QImage convertPicture(int group);
    void convertShapePicture(int shppict, int nonshppict);
    void convertShapeInstance(int group);
    QImage pictureImage(const QByteArray& bytes, bool metafile, const QSize& goal) const;
    void storePicture(const QImage& image);

    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void writeFormatChange(const FormatState& from, const FormatState& to);
    void beginContent();
    void writeText(const QString& html);
    void resetFormat();
    void openParagraph(QLatin1String startTag);
    void closeParagraph();
    void closeItem();
    void closeList();
    void closeHeading();
    void closeLink();
    void openLink(const QString& target);

    std::vector<Token> m_tokens;
    QString m_characters;
    // Indices of the open groups' start tokens.
    std::vector<int> m_openGroups;
    mutable QDomDocument m_tree;
    mutable bool m_treeMade = false;
    QTextStream* m_stream = nullptr;
    QString m_buffer;
    qsizetype m_bufferPos = 0;
    QChar m_char;
    bool m_haveChar = false;
    bool m_parsed = false;
    bool m_full = false;
    int m_characterCount = 0;
    int m_mergedGroups = 0;
    int m_elementCount = 0;

    QString m_html;
    // The span start of the format last written, and a buffer for escaping.
    FormatState m_spanFormat;
    QString m_spanStart;
    QString m_escaped;
    QString m_headingLevel = QStringLiteral("0");
    bool m_linkOpen = false;
    bool m_paragraphOpen = false;
    // Where the open paragraph's start tag lies, and whether anything but
    // format tags followed it: a list item takes back an empty one.
    qsizetype m_paragraphStart = 0;
    qsizetype m_paragraphTagSize = 0;
    bool m_paragraphHasContent = false;
    // An alignment word met while a list is open or list text waits: the
    // paragraph starts only if the text that follows is no list item.
    QLatin1String m_pendingParagraph;
    bool m_listText = false;
    bool m_listOpen = false;
    bool m_itemOpen = false;
    // The paragraph end of the last item: written after the list, dropped
    // between items, so that items follow each other without blank lines.
    bool m_listBreakPending = false;
    // Where the last item of the open list ends in the HTML, where the
    // current paragraph began (at its \pard or after the last \par) and where
    // the last text or picture ends.
    qsizetype m_listEnd = 0;
    qsizetype m_paragraphBegin = 0;
    qsizetype m_contentEnd = 0;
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
