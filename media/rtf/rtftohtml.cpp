// The conversion pass of RTFReader: the groups read by parseStream() to HTML.
#include "media/rtf/rtfreader.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/resourcecontainer.h"
#include "core/uiutil/valuetext.h"
#include "core/uiutil/xmlescape.h"
#include "media/markup/htmlcleanup.h"
#include "platform/wmf/winmetafile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <QUuid>

namespace Orbel::UIUtil {

namespace {

const QString LinkStart = QStringLiteral("<a href=\"");
const QString AnchorStart = QStringLiteral("<a name=\"");
const QString ImageStart = QStringLiteral("<img src=\"");
const QString SpanStart = QStringLiteral("<span style=\"font-family:");
const QString TagEnd = QStringLiteral("\">");
const QString ImageEnd = QStringLiteral("\" >");
const QString SpanStyleEnd = QStringLiteral(" \">");

// Destinations that carry no body text.
const QStringList SkippedDestinations = {
    QStringLiteral("filetbl"),    QStringLiteral("filelistname"), QStringLiteral("leveltext"),
    QStringLiteral("levelnumbers"), QStringLiteral("revtbl"),     QStringLiteral("title"),
    QStringLiteral("subject"),    QStringLiteral("author"),       QStringLiteral("manager"),
    QStringLiteral("company"),    QStringLiteral("operator"),     QStringLiteral("category"),
    QStringLiteral("keywords"),   QStringLiteral("comment"),      QStringLiteral("doccomm"),
    QStringLiteral("nextfile"),   QStringLiteral("template"),     QStringLiteral("ftnsep"),
    QStringLiteral("ftnsepc"),    QStringLiteral("ftncn"),        QStringLiteral("aftnsep"),
    QStringLiteral("aftnsepc"),   QStringLiteral("aftncn"),       QStringLiteral("pnseclvl"),
    QStringLiteral("header"),     QStringLiteral("footer"),       QStringLiteral("headerl"),
    QStringLiteral("headerr"),    QStringLiteral("headerf"),      QStringLiteral("footerl"),
    QStringLiteral("footerr"),    QStringLiteral("footerf"),      QStringLiteral("pntext"),
    QStringLiteral("pn"),         QStringLiteral("pntxta"),       QStringLiteral("pntxtb"),
    QStringLiteral("listtext"),   QStringLiteral("shppict"),      QStringLiteral("picprop"),
    QStringLiteral("objclass"),   QStringLiteral("objname"),      QStringLiteral("objdata"),
    QStringLiteral("objalias"),   QStringLiteral("objsect"),      QStringLiteral("result"),
    QStringLiteral("do"),         QStringLiteral("fldinst"),      QStringLiteral("fldrslt"),
    QStringLiteral("ffname"),     QStringLiteral("ffdeftext"),    QStringLiteral("ffdefres"),
    QStringLiteral("ffformat"),   QStringLiteral("ffhelptext"),   QStringLiteral("ffsttattext"),
    QStringLiteral("ffentrymcr"), QStringLiteral("ffexitmcr"),    QStringLiteral("ffl"),
    QStringLiteral("txe"),        QStringLiteral("rxe"),          QStringLiteral("generator"),
};

bool isSkippedDestination(QStringView destination)
{
    for (const QString& name : SkippedDestinations) {
        if (destination.startsWith(name))
            return true;
    }
    return false;
}

// Text for HTML content and double-quoted attribute values, as
// escapeXmlEntities() writes it, without NUL characters.
void appendHtmlEscaped(QString& html, QStringView text)
{
    qsizetype piece = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QLatin1String entity;
        switch (text[i].unicode()) {
        case u'<':
            entity = QLatin1String("&lt;");
            break;
        case u'>':
            entity = QLatin1String("&gt;");
            break;
        case u'&':
            entity = QLatin1String("&amp;");
            break;
        case u'"':
            entity = QLatin1String("&quot;");
            break;
        case 0:
            break;
        default:
            continue;
        }
        html += text.mid(piece, i - piece);
        html += entity;
        piece = i + 1;
    }
    html += text.mid(piece);
}

QString htmlEscaped(const QString& text)
{
    QString result = escapeXmlEntities(text);
    result.remove(QChar(0));
    return result;
}

// A 16-bit code of a Unicode escape; negative values count from 65536.
int unicodeCode(int parameter)
{
    const int code = parameter < 0 ? parameter + 65536 : parameter;
    return code > 0 && code <= 0xFFFF ? code : 0xFFFD;
}

// Pairs of hexadecimal digits, fed in pieces; a pair that is no number gives
// 0, an odd last digit is ignored.
class HexDecoder
{
public:
    void add(QStringView hex)
    {
        for (const QChar c : hex) {
            if (!m_haveHigh) {
                m_high = hexDigitValue(c);
                m_haveHigh = true;
                continue;
            }
            const int low = hexDigitValue(c);
            m_bytes.append(m_high < 0 || low < 0 ? char(0) : char(m_high * 16 + low));
            m_haveHigh = false;
        }
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    int m_high = 0;
    bool m_haveHigh = false;
};

bool isAllowedLinkTarget(const QString& target)
{
    if (target.startsWith(QLatin1Char('#')))
        return target.size() > 1;
    const QUrl url(target, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto");
}

bool fitsPictureLimits(const QSize& size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= RTFReader::MaxPictureSide
        && size.height() <= RTFReader::MaxPictureSide
        && qint64(size.width()) * size.height() <= RTFReader::MaxPicturePixels;
}

// The character a symbol word stands for; null for other words.
QChar symbolWordChar(QStringView name)
{
    if (name == u"bullet")
        return QChar(0x2022);
    if (name == u"endash")
        return QChar(0x2013);
    if (name == u"emdash")
        return QChar(0x2014);
    if (name == u"lquote")
        return QChar(0x2018);
    if (name == u"rquote")
        return QChar(0x2019);
    if (name == u"ldblquote")
        return QChar(0x201C);
    if (name == u"rdblquote")
        return QChar(0x201D);
    return {};
}

// A picture without a single pixel that is not fully transparent.
bool isBlank(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied
        ? image
        : image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

QUuid RTFReader::citationUuid(const QString& tag)
{
    if (tag.size() == 32) {
        return QUuid::fromString(QStringLiteral("{%1-%2-%3-%4-%5}")
                                     .arg(tag.left(8), tag.mid(8, 4), tag.mid(12, 4),
                                          tag.mid(16, 4), tag.mid(20)));
    }
    return QUuid::fromString(tag);
}

RTFReader::FormatState RTFReader::defaultFormat() const
{
    FormatState format;
    format.fontFamily = m_fontTable.value(0);
    return format;
}

RTFReader::FormatState RTFReader::currentFormat() const
{
    return m_formatStack.isEmpty() ? defaultFormat() : m_formatStack.last();
}

QString RTFReader::toHtml(ResourceContainer* resources)
{
    if (!resources)
        return {};
    m_resources = resources;
    m_html.clear();
    // Every text and Unicode escape becomes a span with its style, other
    // control words a few tags at most: room for that, so that the long HTML
    // of a long text is not copied again and again as it grows.
    qsizetype estimate = 1024;
    for (const Token& token : m_tokens) {
        if (token.kind == TokenKind::Text || token.kind == TokenKind::Symbol)
            estimate += token.size + 96;
        else if (token.kind == TokenKind::Keyword)
            estimate += token.size == 1 && m_characters.at(token.start) == u'u' ? 96 : 8;
    }
    m_html.reserve(qMin(estimate, qsizetype(32 * 1024 * 1024)));
    // The document's start and end hold nothing the clean-up removes, and
    // writing them here spares another copy of the HTML.
    m_html += QLatin1String("<html><head></head><body>");
    m_paragraphBegin = m_contentEnd = m_listEnd = m_html.size();
    m_linkOpen = false;
    // Control words outside every group act on this format.
    m_formatStack = {defaultFormat()};

    convertRange(0, int(m_tokens.size()));

    closeLink();
    closeHeading();
    if (m_paragraphOpen) {
        m_html += QLatin1String("</p>");
        m_paragraphOpen = false;
    }
    closeItem();
    m_pendingParagraph = {};
    closeList();

    m_html += QLatin1String("</body></html>");
    const QString html = removeEmptyFormatting(m_html);
    m_html = QString();
    return html;
}

// The children of a group, or of the text outside every group.
void RTFReader::convertRange(int begin, int end)
{
    for (int index = begin; index < end;) {
        int next = nextSibling(index);
        const Token& token = m_tokens[size_t(index)];
        switch (token.kind) {
        case TokenKind::GroupStart: {
            bool starred = false;
            if (destination(index, &starred) == u"shppict") {
                // The picture for newer readers; a copy for older ones follows.
                int copy = -1;
                if (next < end && m_tokens[size_t(next)].kind == TokenKind::GroupStart
                    && destination(next, &starred) == u"nonshppict") {
                    copy = next;
                    next = nextSibling(next);
                }
                convertShapePicture(index, copy);
            } else {
                convertGroup(index);
            }
            break;
        }
        case TokenKind::Keyword:
            convertKeyword(index, next == end);
            break;
        case TokenKind::Text:
            convertText(tokenText(index), next == end);
            break;
        case TokenKind::Symbol: {
            // A soft hyphen and a hyphen that does not break the line; the
            // other symbols are the characters they escape.
            QChar symbol = tokenText(index).front();
            if (symbol == u'-')
                symbol = QChar(0x00AD);
            else if (symbol == u'_')
                symbol = QChar(0x2011);
            convertText(QStringView(&symbol, 1), next == end);
            break;
        }
        case TokenKind::GroupEnd:
            break;
        }
        index = next;
    }
}

void RTFReader::convertGroup(int group)
{
    m_formatStack.append(currentFormat());

    const int end = m_tokens[size_t(group)].extra;
    bool starred = false;
    const QStringView dest = destination(group, &starred);
    if (dest == u"rtf") {
        convertRange(group + 1, end);
    } else if (dest == u"fonttbl") {
        for (int child = group + 1; child < end; child = nextSibling(child)) {
            if (m_tokens[size_t(child)].kind == TokenKind::GroupStart)
                readFontEntry(child);
        }
    } else if (dest == u"colortbl") {
        readColorTable(group);
    } else if (dest == u"stylesheet" || dest == u"revtbl" || dest == u"listtable"
               || dest == u"listoverridetable") {
        // Nothing of these reaches the text.
    } else if (dest == u"listtext") {
        m_listText = true;
    } else if (dest == u"field") {
        convertField(group);
    } else if (dest == u"pict") {
        const QImage image = convertPicture(group);
        if (!image.isNull())
            storePicture(image);
    } else if (dest == u"shpinst") {
        convertShapeInstance(group);
    } else if (dest == u"footnote") {
        // Footnotes are kept where they are referred to.
        convertRange(group + 1, end);
    } else if (isSkippedDestination(dest)) {
        // Document information, headers, footers and other text that is not
        // part of the body.
    } else if (starred) {
        // An optional destination this reader does not know: RTF readers
        // skip those (bookmarks, theme data, style names, ...).
    } else {
        convertRange(group + 1, end);
    }

    if (m_formatStack.size() > 1) {
        const FormatState popped = m_formatStack.takeLast();
        writeFormatChange(popped, m_formatStack.last());
    }
}

void RTFReader::convertText(QStringView text, bool lastChild)
{
    if (m_fallbackSkip > 0) {
        if (text.size() < m_fallbackSkip) {
            m_fallbackSkip -= int(text.size());
            return;
        }
        text = text.mid(m_fallbackSkip);
        m_fallbackSkip = 0;
    }
    if (text.isEmpty())
        return;
    m_escaped.resize(0);
    appendHtmlEscaped(m_escaped, text);
    writeText(m_escaped);
    if (lastChild && !m_headingOpen) {
        resetFormat();
        m_fallbackSkip = 0;
    }
}

void RTFReader::convertKeyword(int index, bool lastChild)
{
    const QStringView keyword = keywordName(index);
    const QStringView parameter = keywordParameter(index);

    if (parameter.startsWith(u'~') && !keyword.startsWith(u'*')) {
        // A non-breaking space, written as a plain one. The reading pass
        // takes what is glued to it for a word; that is text, in its order.
        beginContent();
        m_html += QLatin1Char(' ');
        m_contentEnd = m_html.size();
        const QStringView glued = keywordSequence(index).mid(1);
        if (!glued.isEmpty())
            convertText(glued, lastChild);
        return;
    }
    if (parameter == u"~") {
        beginContent();
        m_html += QLatin1Char(' ');
        m_html += keyword;
        m_html += QLatin1Char(' ');
        m_contentEnd = m_html.size();
        return;
    }
    if (keyword.isEmpty())
        return;

    const bool switchOn = parameter.isEmpty() || parameter == u"1";
    auto setTop = [this](auto apply) {
        if (!m_formatStack.isEmpty())
            apply(m_formatStack.last());
    };

    if (keyword == u"plain") {
        resetFormat();
        m_fallbackSkip = 0;
    } else if (keyword == u"b" || keyword == u"i" || keyword == u"ul") {
        void (RTFReader::*setter)(bool) = keyword == u"b" ? &RTFReader::setBold
            : keyword == u"i"                              ? &RTFReader::setItalic
                                                           : &RTFReader::setUnderline;
        // An open list is not closed here: the paragraph may still turn out
        // to be its next item (its list text can follow), and the list ends
        // before these tags when it ends.
        (this->*setter)(switchOn);
    } else if (keyword == u"ulnone") {
        setUnderline(false);
    } else if (keyword == u"par" || keyword == u"line") {
        if (m_listText && m_itemOpen) {
            closeItem();
            m_listText = false;
            m_listBreakPending = true;
        } else if (m_listOpen) {
            // A paragraph with nothing in it between list items: the list
            // goes on.
            m_listText = false;
            m_listBreakPending = true;
        } else {
            m_listText = false;
            m_html += QLatin1String("<br>");
        }
        m_paragraphBegin = m_html.size();
    } else if (keyword == u"f") {
        const int number = numberParameter(index);
        const QString family = m_fontTable.value(number);
        if (!m_fontTable.contains(number))
            m_fontTable.insert(number, family);
        if (family != currentFormat().fontFamily)
            setTop([&](FormatState& format) { format.fontFamily = family; });
    } else if (keyword == u"cf" || keyword == u"cb") {
        const int number = numberParameter(index);
        if (number < 1 || number > m_colorTable.size())
            return;
        const QString color = colorToString(m_colorTable.at(number - 1));
        if (keyword == u"cf") {
            if (color != currentFormat().textColor)
                setTop([&](FormatState& format) { format.textColor = color; });
        } else if (color != currentFormat().backgroundColor) {
            setTop([&](FormatState& format) { format.backgroundColor = color; });
        }
    } else if (keyword == u"fs") {
        const int size = qBound(1, numberParameter(index) / 2, MaxFontSize);
        if (size != currentFormat().fontSize)
            setTop([&](FormatState& format) { format.fontSize = size; });
    } else if (keyword == u"qc") {
        openParagraph(QLatin1String("<p align = \"center\">"));
    } else if (keyword == u"qr") {
        openParagraph(QLatin1String("<p align = \"right\">"));
    } else if (keyword == u"qj") {
        openParagraph(QLatin1String("<p align = \"justify\">"));
    } else if (keyword == u"ql") {
        openParagraph(QLatin1String("<p>"));
    } else if (keyword == u"pard") {
        resetFormat();
        m_fallbackSkip = 0;
        closeHeading();
        closeParagraph();
        m_pendingParagraph = {};
        m_paragraphBegin = m_html.size();
    } else if (keyword == u"outlinelevel") {
        closeParagraph();
        m_pendingParagraph = {};
        // A heading is never a list item.
        closeItem();
        closeList();
        // A second level before the paragraph ends replaces the first.
        closeHeading();
        m_headingOpen = true;
        m_headingLevel = QString::number(qBound(0, numberParameter(index), 12) + 1);
        m_headingStart = m_html.size();
        m_html += QLatin1String("\n<H") + m_headingLevel + QLatin1Char('>');
        m_headingContentStart = m_html.size();
    } else if (keyword == u"tab") {
        beginContent();
        for (int i = 0; i < 8; ++i)
            m_html += QLatin1String("&nbsp;");
        m_contentEnd = m_html.size();
    } else if (keyword == u"uc") {
        const int count = numberParameter(index);
        if (count != currentFormat().unicodeFallbackCount)
            setTop([&](FormatState& format) { format.unicodeFallbackCount = count; });
    } else if (keyword == u"u") {
        writeText(QStringLiteral("&#%1;").arg(unicodeCode(numberParameter(index))));
        if (lastChild && !m_headingOpen)
            resetFormat();
        m_fallbackSkip = currentFormat().unicodeFallbackCount;
    } else if (const QChar symbol = symbolWordChar(keyword); !symbol.isNull()) {
        convertText(QStringView(&symbol, 1), lastChild);
    }
}

// The family keywords give a default that the entry's name replaces.
void RTFReader::readFontEntry(int group)
{
    bool hasNumber = false;
    int number = -1;
    QString defaultFamily;
    QString name;
    const int end = m_tokens[size_t(group)].extra;
    for (int child = group + 1; child < end; child = nextSibling(child)) {
        const TokenKind kind = m_tokens[size_t(child)].kind;
        if (kind == TokenKind::Text || kind == TokenKind::Symbol) {
            // Escaped characters split a name into several runs.
            name += tokenText(child);
            continue;
        }
        if (kind != TokenKind::Keyword)
            continue;
        const QStringView keyword = keywordName(child);
        if (keyword == u"f") {
            hasNumber = true;
            number = numberParameter(child);
        } else if (keyword == u"fnil") {
            defaultFamily.clear();
        } else if (keyword == u"froman") {
            defaultFamily = QStringLiteral("Times New Roman");
        } else if (keyword == u"fswiss") {
            defaultFamily = QStringLiteral("Arial");
        } else if (keyword == u"fmodern") {
            defaultFamily = QStringLiteral("Courier New");
        } else if (keyword == u"fscript") {
            defaultFamily = QStringLiteral("Cursive");
        } else if (keyword == u"fdecor") {
            defaultFamily = QStringLiteral("Old English");
        } else if (keyword == u"ftech") {
            defaultFamily = QStringLiteral("Symbol");
        } else if (keyword == u"fbidi") {
            defaultFamily = QStringLiteral("Miriam");
        }
    }
    if (!hasNumber || number < 0)
        return;
    name = name.remove(QLatin1Char(';')).trimmed();
    m_fontTable.insert(number, name.isEmpty() ? defaultFamily : name);
}

void RTFReader::readColorTable(int group)
{
    m_colorTable.clear();
    int red = -1;
    int green = -1;
    int blue = -1;
    const int end = m_tokens[size_t(group)].extra;
    for (int child = group + 1; child < end; child = nextSibling(child)) {
        if (m_tokens[size_t(child)].kind != TokenKind::Keyword)
            continue;
        const QStringView keyword = keywordName(child);
        if (keyword == u"red")
            red = numberParameter(child);
        else if (keyword == u"green")
            green = numberParameter(child);
        else if (keyword == u"blue")
            blue = numberParameter(child);
        else
            continue;
        if (red >= 0 && green >= 0 && blue >= 0) {
            m_colorTable.append(QColor(qMin(red, 255), qMin(green, 255), qMin(blue, 255)));
            red = green = blue = -1;
        }
    }
}

void RTFReader::convertField(int group)
{
    const int end = m_tokens[size_t(group)].extra;
    for (int child = group + 1; child < end; child = nextSibling(child)) {
        if (m_tokens[size_t(child)].kind != TokenKind::GroupStart)
            continue;
        const int childEnd = m_tokens[size_t(child)].extra;
        bool starred = false;
        const QStringView dest = destination(child, &starred);
        if (dest == u"fldinst") {
            QString instruction;
            collectInstruction(child + 1, childEnd, instruction);
            if (!instruction.isEmpty())
                convertFieldInstruction(instruction);
        } else if (dest == u"fldrslt") {
            convertRange(child + 1, childEnd);
            closeLink();
        }
    }
    // A field without a result must not leave its link open.
    closeLink();
}

// Every text inside the range, nested groups included, in order.
void RTFReader::collectInstruction(int begin, int end, QString& instruction)
{
    for (int index = begin; index < end; ++index) {
        switch (m_tokens[size_t(index)].kind) {
        case TokenKind::Text:
        case TokenKind::Symbol:
            if (m_fallbackSkip > 0)
                --m_fallbackSkip;
            else
                instruction += tokenText(index);
            break;
        case TokenKind::Keyword:
            if (keywordName(index) == u"u") {
                instruction += QChar(unicodeCode(numberParameter(index)));
                m_fallbackSkip = currentFormat().unicodeFallbackCount;
            }
            break;
        case TokenKind::GroupStart:
        case TokenKind::GroupEnd:
            break;
        }
    }
}

void RTFReader::convertFieldInstruction(const QString& instruction)
{
    // Word writes a space before the field name, other writers do not.
    const QString text = instruction.trimmed();
    if (text.startsWith(QLatin1String("HYPERLINK"))) {
        convertHyperlink(text.mid(9));
    } else if (text.startsWith(QLatin1String("CITATION"))) {
        // The tag is the first argument; switches such as \l 1033 follow it.
        const QString tag = text.mid(8).simplified().section(QLatin1Char(' '), 0, 0);
        const QUuid id = citationUuid(tag);
        if (!id.isNull())
            openLink(QLatin1Char('#') + id.toString(QUuid::WithBraces));
    }
    // INCLUDEPICTURE names a file or an address: only pictures embedded in
    // the text are taken, and the field's result holds such a copy.
}

// HYPERLINK "address" with optional switches: \l "bookmark" gives the
// fragment, \o and \t take a tip and a frame, \m, \n and \h take nothing.
void RTFReader::convertHyperlink(const QString& arguments)
{
    QString address;
    QString fragment;
    bool hasFragment = false;
    QString pendingSwitch;
    qsizetype i = 0;
    const qsizetype length = arguments.size();
    while (i < length) {
        if (arguments.at(i).isSpace()) {
            ++i;
            continue;
        }
        QString argument;
        if (arguments.at(i) == u'\\') {
            ++i;
            pendingSwitch.clear();
            while (i < length && arguments.at(i).isLetter())
                pendingSwitch += arguments.at(i++);
            if (pendingSwitch == QLatin1String("m") || pendingSwitch == QLatin1String("n")
                || pendingSwitch == QLatin1String("h"))
                pendingSwitch.clear();
            continue;
        }
        if (arguments.at(i) == u'"') {
            qsizetype close = arguments.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                close = length;
            argument = arguments.mid(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const qsizetype start = i;
            while (i < length && !arguments.at(i).isSpace())
                ++i;
            argument = arguments.mid(start, i - start);
        }
        if (pendingSwitch == QLatin1String("l")) {
            if (!hasFragment) {
                fragment = argument.trimmed();
                hasFragment = true;
            }
        } else if (pendingSwitch.isEmpty() && address.isEmpty()) {
            address = argument.trimmed();
        }
        pendingSwitch.clear();
    }

    QString target = address;
    if (hasFragment && !fragment.isEmpty())
        target += QLatin1Char('#') + fragment;
    if (isAllowedLinkTarget(target))
        openLink(target);
}

void RTFReader::openLink(const QString& target)
{
    closeLink();
    m_html += LinkStart + htmlEscaped(target) + TagEnd;
    m_linkOpen = true;
}

void RTFReader::closeLink()
{
    if (!m_linkOpen)
        return;
    m_html += QLatin1String("</a>");
    m_linkOpen = false;
}

// A drawing shape: only its picture property ("pib") reaches the text; the
// other properties are names and values that are not body text.
void RTFReader::convertShapeInstance(int group)
{
    bool starred = false;
    const int end = m_tokens[size_t(group)].extra;
    for (int property = group + 1; property < end; property = nextSibling(property)) {
        if (m_tokens[size_t(property)].kind != TokenKind::GroupStart
            || destination(property, &starred) != u"sp")
            continue;
        QString name;
        int value = -1;
        const int propertyEnd = m_tokens[size_t(property)].extra;
        for (int part = property + 1; part < propertyEnd; part = nextSibling(part)) {
            if (m_tokens[size_t(part)].kind != TokenKind::GroupStart)
                continue;
            const QStringView partName = destination(part, &starred);
            if (partName == u"sn") {
                const int partEnd = m_tokens[size_t(part)].extra;
                for (int text = part + 1; text < partEnd; text = nextSibling(text)) {
                    const TokenKind kind = m_tokens[size_t(text)].kind;
                    if (kind == TokenKind::Text || kind == TokenKind::Symbol)
                        name += tokenText(text);
                }
            } else if (partName == u"sv") {
                value = part;
            }
        }
        if (name.trimmed() != QLatin1String("pib") || value < 0)
            continue;
        const int valueEnd = m_tokens[size_t(value)].extra;
        for (int picture = value + 1; picture < valueEnd; picture = nextSibling(picture)) {
            if (m_tokens[size_t(picture)].kind == TokenKind::GroupStart
                && destination(picture, &starred) == u"pict") {
                const QImage image = convertPicture(picture);
                if (!image.isNull())
                    storePicture(image);
            }
        }
    }
}

// A picture given twice: in a shppict group for readers that know drawing
// shapes, and as a copy (mostly a metafile) in the nonshppict group that
// follows it. The copy is drawn as it always was; when it is missing, draws
// nothing or cannot be read, the shape's own picture (PNG, JPEG) is taken.
void RTFReader::convertShapePicture(int shppict, int nonshppict)
{
    auto firstPicture = [this](int group) {
        bool starred = false;
        const int end = m_tokens[size_t(group)].extra;
        for (int child = group + 1; child < end; child = nextSibling(child)) {
            if (m_tokens[size_t(child)].kind == TokenKind::GroupStart
                && destination(child, &starred) == u"pict") {
                const QImage image = convertPicture(child);
                if (!image.isNull())
                    return image;
            }
        }
        return QImage();
    };
    QImage image;
    if (nonshppict >= 0)
        image = firstPicture(nonshppict);
    if (image.isNull() || isBlank(image)) {
        const QImage shape = firstPicture(shppict);
        if (!shape.isNull())
            image = shape;
    }
    if (!image.isNull())
        storePicture(image);
}

QImage RTFReader::convertPicture(int group)
{
    bool metafile = false;
    bool tooLarge = false;
    qsizetype digits = 0;
    HexDecoder hex;
    // The size the text shows the picture at: twips, scaled in percent.
    QSizeF goal;
    QSizeF scale(100, 100);
    const int end = m_tokens[size_t(group)].extra;
    for (int child = group + 1; child < end; child = nextSibling(child)) {
        const TokenKind kind = m_tokens[size_t(child)].kind;
        if (kind == TokenKind::Keyword) {
            const QStringView keyword = keywordName(child);
            if (keyword == u"wmetafile")
                metafile = true;
            else if (keyword == u"picwgoal")
                goal.setWidth(numberParameter(child));
            else if (keyword == u"pichgoal")
                goal.setHeight(numberParameter(child));
            else if (keyword == u"picscalex")
                scale.setWidth(numberParameter(child));
            else if (keyword == u"picscaley")
                scale.setHeight(numberParameter(child));
        } else if ((kind == TokenKind::Text || kind == TokenKind::Symbol) && !tooLarge) {
            const QStringView text = tokenText(child);
            digits += text.size();
            if (digits > qsizetype(MaxPictureBytes) * 2 + 1)
                tooLarge = true;
            else
                hex.add(text);
        }
    }
    if (tooLarge || digits == 0)
        return {};
    if (scale.width() > 0 && scale.height() > 0)
        goal = QSizeF(goal.width() * scale.width() / 100, goal.height() * scale.height() / 100);
    // One pixel a point: 20 twips.
    const auto pixels = [](double twips) { return qRound(qBound(-1.0, twips / 20, 1e6)); };
    const QSize goalPixels(pixels(goal.width()), pixels(goal.height()));
    return pictureImage(hex.bytes(), metafile, goalPixels);
}

QImage RTFReader::pictureImage(const QByteArray& bytes, bool metafile, const QSize& goal) const
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};

    if (metafile) {
        Wmf::WinMetaFile picture;
        if (!picture.load(&buffer))
            return {};
        // bbox() counts 1/UnitsPerInch inch; the picture is shown at 72 dots
        // per inch, one pixel a point. The box is already rounded to whole
        // units, so the size is rounded rather than cut: a 0.5 inch high
        // picture is 36 pixels high, not 35.
        constexpr double unitsPerPixel = Wmf::WinMetaFile::UnitsPerInch / 72.0;
        const QRect box = picture.bbox();
        QSize size(qRound(box.width() / unitsPerPixel), qRound(box.height() / unitsPerPixel));
        // Without the placeable header a metafile has no size of its own
        // (its units are whatever its window says); the text gives it.
        if (!picture.isPlaceable() && fitsPictureLimits(goal))
            size = goal;
        if (!fitsPictureLimits(size))
            return {};
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        if (!picture.paint(&image, false))
            return {};
        return image;
    }

    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && !fitsPictureLimits(size))
        return {};
    QImage image;
    if (!reader.read(&image) || !fitsPictureLimits(image.size()))
        return {};
    return image;
}

void RTFReader::storePicture(const QImage& image)
{
    if (!m_resources || m_picturesStored >= MaxPictures)
        return;
    QString name;
    do {
        ++m_pictureCounter;
        name = QStringLiteral("image%1.png").arg(m_pictureCounter);
    } while (m_resources->hasImage(name));
    m_resources->addImage(name, image);
    ++m_picturesStored;
    beginContent();
    m_html += ImageStart + name + ImageEnd;
    m_contentEnd = m_html.size();
}

void RTFReader::setBold(bool on)
{
    if (on == currentFormat().bold)
        return;
    m_html += on ? QLatin1String("<b>") : QLatin1String("</b>");
    if (!m_formatStack.isEmpty())
        m_formatStack.last().bold = on;
}

void RTFReader::setItalic(bool on)
{
    if (on == currentFormat().italic)
        return;
    m_html += on ? QLatin1String("<i>") : QLatin1String("</i>");
    if (!m_formatStack.isEmpty())
        m_formatStack.last().italic = on;
}

void RTFReader::setUnderline(bool on)
{
    if (on == currentFormat().underline)
        return;
    m_html += on ? QLatin1String("<u>") : QLatin1String("</u>");
    if (!m_formatStack.isEmpty())
        m_formatStack.last().underline = on;
}

void RTFReader::writeFormatChange(const FormatState& from, const FormatState& to)
{
    if (from.bold != to.bold)
        m_html += from.bold ? QLatin1String("</b>") : QLatin1String("<b>");
    if (from.underline != to.underline)
        m_html += from.underline ? QLatin1String("</u>") : QLatin1String("<u>");
    if (from.italic != to.italic)
        m_html += from.italic ? QLatin1String("</i>") : QLatin1String("<i>");
}

// Before anything the reader sees is written: starts a list item for a
// paragraph with list text, or ends the list before other text.
void RTFReader::beginContent()
{
    if (m_listText && !m_itemOpen && !m_headingOpen) {
        // The item starts where its paragraph began, so that the format tags
        // written since are inside it. An item is no paragraph: one that got
        // no text yet is taken back, one that did is ended.
        qsizetype itemStart = qMin(qMax(m_paragraphBegin, m_contentEnd), m_html.size());
        if (m_paragraphOpen) {
            if (m_paragraphHasContent) {
                m_html += QLatin1String("</p>");
                itemStart = m_html.size();
            } else {
                m_html.remove(m_paragraphStart, m_paragraphTagSize);
                itemStart = qMin(itemStart, m_paragraphStart);
            }
            m_paragraphOpen = false;
        }
        m_pendingParagraph = {};
        if (m_listOpen) {
            itemStart = qMax(itemStart, m_listEnd);
            m_html.insert(itemStart, QLatin1String("<li>"));
        } else {
            m_html.insert(itemStart, QLatin1String("<ul><li>"));
        }
        m_listBreakPending = false;
        m_listOpen = true;
        m_itemOpen = true;
    } else if (!m_listText && m_listOpen) {
        closeList();
    }
    if (m_paragraphOpen)
        m_paragraphHasContent = true;
}

// The html is already escaped.
void RTFReader::writeText(const QString& html)
{
    beginContent();

    if (m_headingOpen && !m_anchorOpen) {
        QString name = html;
        name.replace(QLatin1Char('.'), QLatin1Char('_'))
            .replace(QLatin1Char(' '), QLatin1Char('_'))
            .replace(QLatin1Char('-'), QLatin1Char('_'));
        m_html += AnchorStart + name + TagEnd;
        m_anchorOpen = true;
    }

    // Runs of text mostly share their format: its span start is made once.
    const FormatState format = currentFormat();
    if (m_spanStart.isEmpty() || format.fontFamily != m_spanFormat.fontFamily
        || format.fontSize != m_spanFormat.fontSize || format.textColor != m_spanFormat.textColor
        || format.backgroundColor != m_spanFormat.backgroundColor) {
        m_spanFormat = format;
        m_spanStart = SpanStart + htmlEscaped(format.fontFamily) + QLatin1Char(';');
        m_spanStart += QLatin1String("font-size:") + QString::number(format.fontSize)
            + QLatin1String("pt;");
        m_spanStart += QLatin1String("color:") + format.textColor + QLatin1Char(';');
        if (!format.backgroundColor.isEmpty()) {
            m_spanStart += QLatin1String("background-color:") + format.backgroundColor
                + QLatin1Char(';');
        }
        m_spanStart += SpanStyleEnd;
    }
    m_html += m_spanStart;
    m_html += html;
    m_html += QLatin1String("</span>");
    m_contentEnd = m_html.size();
}

void RTFReader::resetFormat()
{
    const FormatState reset = defaultFormat();
    writeFormatChange(currentFormat(), reset);
    if (!m_formatStack.isEmpty())
        m_formatStack.last() = reset;
}

// An alignment word starts a paragraph, except where a list item may follow:
// there it waits for the text.
void RTFReader::openParagraph(QLatin1String startTag)
{
    if (m_listOpen || m_listText) {
        m_pendingParagraph = startTag;
        return;
    }
    m_paragraphStart = m_html.size();
    m_html += startTag;
    m_paragraphTagSize = startTag.size();
    m_paragraphOpen = true;
    m_paragraphHasContent = false;
}

void RTFReader::closeParagraph()
{
    if (m_paragraphOpen)
        m_html += QLatin1String("</p>");
    m_paragraphOpen = false;
}

void RTFReader::closeItem()
{
    if (!m_itemOpen)
        return;
    m_html += QLatin1String("</li>");
    m_itemOpen = false;
    m_listEnd = m_html.size();
    m_paragraphBegin = m_listEnd;
}

// Ends an open list right after its last item, before format tags that
// followed it; a paragraph that waited for the list's end starts there too.
void RTFReader::closeList()
{
    if (!m_listOpen)
        return;
    const QLatin1String end = m_listBreakPending ? QLatin1String("<br></ul>")
                                                 : QLatin1String("</ul>");
    m_html.insert(m_listEnd, end);
    m_paragraphBegin = qMin(qMax(m_paragraphBegin + end.size(), m_listEnd + end.size()),
                            m_html.size());
    m_listOpen = false;
    m_listBreakPending = false;
    // The paragraph starts where it began, before its own format tags.
    if (m_pendingParagraph.size() > 0) {
        m_html.insert(m_paragraphBegin, m_pendingParagraph);
        m_paragraphStart = m_paragraphBegin;
        m_paragraphTagSize = m_pendingParagraph.size();
        m_paragraphOpen = true;
        m_paragraphHasContent = false;
        m_pendingParagraph = {};
    }
}

// A heading that got no content is taken back whole.
void RTFReader::closeHeading()
{
    if (!m_headingOpen)
        return;
    if (m_anchorOpen) {
        m_html += QLatin1String("</a></H") + m_headingLevel + QLatin1Char('>');
    } else if (m_html.size() == m_headingContentStart) {
        m_html.truncate(m_headingStart);
    } else {
        m_html += QLatin1String("</H") + m_headingLevel + QLatin1Char('>');
    }
    m_headingOpen = false;
    m_anchorOpen = false;
}

} // namespace Orbel::UIUtil
