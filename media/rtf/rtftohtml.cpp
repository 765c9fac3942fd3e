// The conversion pass of RTFReader: the group tree to HTML.
#include "media/rtf/rtfreader.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/resourcecontainer.h"
#include "core/uiutil/valuetext.h"
#include "core/uiutil/xmlescape.h"
#include "media/markup/htmlcleanup.h"
#include "platform/wmf/winmetafile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QSizeF>
#include <QUrl>
#include <QUuid>

namespace Orbel::UIUtil {

namespace {

const QString GroupName = QStringLiteral("group");
const QString KeywordName = QStringLiteral("keyword");
const QString TextName = QStringLiteral("text");
const QString KeywordAttribute = QStringLiteral("keyword");
const QString ParameterAttribute = QStringLiteral("parameter");
const QString TextAttribute = QStringLiteral("text");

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

bool isSkippedDestination(const QString& destination)
{
    for (const QString& name : SkippedDestinations) {
        if (destination.startsWith(name))
            return true;
    }
    return false;
}

// The group's first control word; after "\*" the one that follows it.
QString destination(const QDomElement& group, bool* starred)
{
    *starred = false;
    const QDomElement first = group.firstChildElement();
    if (first.tagName() != KeywordName)
        return {};
    const QString keyword = first.attribute(KeywordAttribute);
    if (keyword != QLatin1String("*"))
        return keyword;
    *starred = true;
    const QDomElement next = first.nextSiblingElement();
    return next.tagName() == KeywordName ? next.attribute(KeywordAttribute) : QString();
}

int numberParameter(const QDomElement& element)
{
    return element.attribute(ParameterAttribute).toInt();
}

bool isLastChild(const QDomElement& element)
{
    return element.nextSibling().isNull();
}

// Text for HTML content and double-quoted attribute values.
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

// Pairs of hexadecimal digits; a pair that is no number gives 0, an odd last
// digit is ignored.
QByteArray decodeHex(const QString& hex)
{
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const int high = hexDigitValue(hex.at(i));
        const int low = hexDigitValue(hex.at(i + 1));
        bytes.append(high < 0 || low < 0 ? char(0) : char(high * 16 + low));
    }
    return bytes;
}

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
    m_linkOpen = false;
    // Control words outside every group act on this format.
    m_formatStack = {defaultFormat()};

    const QDomElement root = m_tree.documentElement();
    if (!root.isNull())
        convertElement(root);

    closeLink();
    closeHeading();
    if (m_paragraphOpen) {
        m_html += QLatin1String("</p>");
        m_paragraphOpen = false;
    }
    if (m_itemOpen) {
        m_html += QLatin1String("</li>");
        m_itemOpen = false;
    }
    if (m_listOpen) {
        m_html += QLatin1String("</ul>");
        m_listOpen = false;
    }

    m_html = removeEmptyFormatting(m_html);
    return QLatin1String("<html><head></head><body>") + m_html + QLatin1String("</body></html>");
}

void RTFReader::convertElement(const QDomElement& element)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        if (name == GroupName)
            convertGroup(child);
        else if (name == KeywordName)
            convertKeyword(child);
        else if (name == TextName)
            convertText(child);
    }
}

void RTFReader::convertGroup(const QDomElement& group)
{
    m_formatStack.append(currentFormat());

    bool starred = false;
    const QString dest = destination(group, &starred);
    if (dest == QLatin1String("rtf")) {
        convertElement(group);
    } else if (dest == QLatin1String("fonttbl")) {
        for (QDomElement entry = group.firstChildElement(GroupName); !entry.isNull();
             entry = entry.nextSiblingElement(GroupName))
            readFontEntry(entry);
    } else if (dest == QLatin1String("colortbl")) {
        readColorTable(group);
    } else if (dest == QLatin1String("stylesheet") || dest == QLatin1String("revtbl")
               || dest == QLatin1String("listtable")
               || dest == QLatin1String("listoverridetable")) {
        // Nothing of these reaches the text.
    } else if (dest == QLatin1String("listtext")) {
        m_listText = true;
    } else if (dest == QLatin1String("field")) {
        convertField(group);
    } else if (dest == QLatin1String("pict")) {
        convertPicture(group);
    } else if (dest == QLatin1String("shpinst")) {
        convertShapeInstance(group);
    } else if (isSkippedDestination(dest)) {
        // Document information, headers, footers and other text that is not
        // part of the body.
    } else if (starred) {
        // An optional destination this reader does not know: RTF readers
        // skip those (bookmarks, theme data, style names, ...).
    } else {
        convertElement(group);
    }

    if (m_formatStack.size() > 1) {
        const FormatState popped = m_formatStack.takeLast();
        writeFormatChange(popped, m_formatStack.last());
    }
}

void RTFReader::convertText(const QDomElement& element)
{
    QString text = element.attribute(TextAttribute);
    if (m_fallbackSkip > 0) {
        if (text.size() < m_fallbackSkip) {
            m_fallbackSkip -= int(text.size());
            return;
        }
        text.remove(0, m_fallbackSkip);
        m_fallbackSkip = 0;
    }
    if (text.isEmpty())
        return;
    writeText(htmlEscaped(text));
    if (isLastChild(element) && !m_headingOpen) {
        resetFormat();
        m_fallbackSkip = 0;
    }
}

void RTFReader::convertKeyword(const QDomElement& element)
{
    const QString keyword = element.attribute(KeywordAttribute);
    const QString parameter = element.attribute(ParameterAttribute);

    if (parameter == QLatin1String("~")) {
        m_html += QLatin1Char(' ');
        if (!keyword.isEmpty())
            m_html += keyword + QLatin1Char(' ');
        return;
    }

    const bool switchOn = parameter.isEmpty() || parameter == QLatin1String("1");
    auto setTop = [this](auto apply) {
        if (!m_formatStack.isEmpty())
            apply(m_formatStack.last());
    };

    if (keyword == QLatin1String("plain")) {
        resetFormat();
        m_fallbackSkip = 0;
    } else if (keyword == QLatin1String("b") || keyword == QLatin1String("i")
               || keyword == QLatin1String("ul")) {
        void (RTFReader::*setter)(bool) = keyword == QLatin1String("b") ? &RTFReader::setBold
            : keyword == QLatin1String("i")                           ? &RTFReader::setItalic
                                                                       : &RTFReader::setUnderline;
        if (switchOn) {
            if (!m_listText && !m_itemOpen)
                closeList();
            (this->*setter)(true);
        } else {
            (this->*setter)(false);
        }
    } else if (keyword == QLatin1String("ulnone")) {
        setUnderline(false);
    } else if (keyword == QLatin1String("par") || keyword == QLatin1String("line")) {
        if (m_listText) {
            m_html += QLatin1String("</li>");
            m_listText = false;
            m_itemOpen = false;
        }
        m_html += QLatin1String("<br>");
    } else if (keyword == QLatin1String("f")) {
        const int number = numberParameter(element);
        const QString family = m_fontTable.value(number);
        if (!m_fontTable.contains(number))
            m_fontTable.insert(number, family);
        if (family != currentFormat().fontFamily)
            setTop([&](FormatState& format) { format.fontFamily = family; });
    } else if (keyword == QLatin1String("cf") || keyword == QLatin1String("cb")) {
        const int number = numberParameter(element);
        if (number < 1 || number > m_colorTable.size())
            return;
        const QString color = colorToString(m_colorTable.at(number - 1));
        if (keyword == QLatin1String("cf")) {
            if (color != currentFormat().textColor)
                setTop([&](FormatState& format) { format.textColor = color; });
        } else if (color != currentFormat().backgroundColor) {
            setTop([&](FormatState& format) { format.backgroundColor = color; });
        }
    } else if (keyword == QLatin1String("fs")) {
        const int size = qBound(1, numberParameter(element) / 2, MaxFontSize);
        if (size != currentFormat().fontSize)
            setTop([&](FormatState& format) { format.fontSize = size; });
    } else if (keyword == QLatin1String("qc") || keyword == QLatin1String("qr")
               || keyword == QLatin1String("qj") || keyword == QLatin1String("ql")) {
        if (keyword == QLatin1String("qc"))
            m_html += QLatin1String("<p align = \"center\">");
        else if (keyword == QLatin1String("qr"))
            m_html += QLatin1String("<p align = \"right\">");
        else if (keyword == QLatin1String("qj"))
            m_html += QLatin1String("<p align = \"justify\">");
        else
            m_html += QLatin1String("<p>");
        m_paragraphOpen = true;
    } else if (keyword == QLatin1String("pard")) {
        resetFormat();
        m_fallbackSkip = 0;
        closeHeading();
        if (m_paragraphOpen)
            m_html += QLatin1String("</p>");
        m_paragraphOpen = false;
    } else if (keyword == QLatin1String("outlinelevel")) {
        if (m_paragraphOpen) {
            m_html += QLatin1String("</p>");
            m_paragraphOpen = false;
        }
        // A second level before the paragraph ends replaces the first.
        closeHeading();
        m_headingOpen = true;
        m_headingLevel = QString::number(qBound(0, numberParameter(element), 12) + 1);
        m_headingStart = m_html.size();
        m_html += QLatin1String("\n<H") + m_headingLevel + QLatin1Char('>');
        m_headingContentStart = m_html.size();
    } else if (keyword == QLatin1String("tab")) {
        for (int i = 0; i < 8; ++i)
            m_html += QLatin1String("&nbsp;");
    } else if (keyword == QLatin1String("uc")) {
        const int count = numberParameter(element);
        if (count != currentFormat().unicodeFallbackCount)
            setTop([&](FormatState& format) { format.unicodeFallbackCount = count; });
    } else if (keyword == QLatin1String("u")) {
        writeText(QStringLiteral("&#%1;").arg(unicodeCode(numberParameter(element))));
        if (isLastChild(element) && !m_headingOpen)
            resetFormat();
        m_fallbackSkip = currentFormat().unicodeFallbackCount;
    }
}

// The family keywords give a default that the entry's name replaces.
void RTFReader::readFontEntry(const QDomElement& group)
{
    bool hasNumber = false;
    int number = -1;
    QString defaultFamily;
    QString name;
    for (QDomElement child = group.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == TextName) {
            // Escaped characters split a name into several runs.
            name += child.attribute(TextAttribute);
            continue;
        }
        if (child.tagName() != KeywordName)
            continue;
        const QString keyword = child.attribute(KeywordAttribute);
        if (keyword == QLatin1String("f")) {
            hasNumber = true;
            number = numberParameter(child);
        } else if (keyword == QLatin1String("fnil")) {
            defaultFamily.clear();
        } else if (keyword == QLatin1String("froman")) {
            defaultFamily = QStringLiteral("Times New Roman");
        } else if (keyword == QLatin1String("fswiss")) {
            defaultFamily = QStringLiteral("Arial");
        } else if (keyword == QLatin1String("fmodern")) {
            defaultFamily = QStringLiteral("Courier New");
        } else if (keyword == QLatin1String("fscript")) {
            defaultFamily = QStringLiteral("Cursive");
        } else if (keyword == QLatin1String("fdecor")) {
            defaultFamily = QStringLiteral("Old English");
        } else if (keyword == QLatin1String("ftech")) {
            defaultFamily = QStringLiteral("Symbol");
        } else if (keyword == QLatin1String("fbidi")) {
            defaultFamily = QStringLiteral("Miriam");
        }
    }
    if (!hasNumber || number < 0)
        return;
    name = name.remove(QLatin1Char(';')).trimmed();
    m_fontTable.insert(number, name.isEmpty() ? defaultFamily : name);
}

void RTFReader::readColorTable(const QDomElement& group)
{
    m_colorTable.clear();
    int red = -1;
    int green = -1;
    int blue = -1;
    for (QDomElement child = group.firstChildElement(KeywordName); !child.isNull();
         child = child.nextSiblingElement(KeywordName)) {
        const QString keyword = child.attribute(KeywordAttribute);
        if (keyword == QLatin1String("red"))
            red = numberParameter(child);
        else if (keyword == QLatin1String("green"))
            green = numberParameter(child);
        else if (keyword == QLatin1String("blue"))
            blue = numberParameter(child);
        else
            continue;
        if (red >= 0 && green >= 0 && blue >= 0) {
            m_colorTable.append(QColor(qMin(red, 255), qMin(green, 255), qMin(blue, 255)));
            red = green = blue = -1;
        }
    }
}

void RTFReader::convertField(const QDomElement& group)
{
    for (QDomElement child = group.firstChildElement(GroupName); !child.isNull();
         child = child.nextSiblingElement(GroupName)) {
        bool starred = false;
        const QString dest = destination(child, &starred);
        if (dest == QLatin1String("fldinst")) {
            QString instruction;
            collectInstruction(child, instruction);
            if (!instruction.isEmpty())
                convertFieldInstruction(instruction);
        } else if (dest == QLatin1String("fldrslt")) {
            convertElement(child);
            closeLink();
        }
    }
    // A field without a result must not leave its link open.
    closeLink();
}

void RTFReader::collectInstruction(const QDomElement& element, QString& instruction)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == TextName) {
            if (m_fallbackSkip > 0)
                --m_fallbackSkip;
            else
                instruction += child.attribute(TextAttribute);
        } else if (child.tagName() == KeywordName
                   && child.attribute(KeywordAttribute) == QLatin1String("u")) {
            instruction += QChar(unicodeCode(numberParameter(child)));
            m_fallbackSkip = currentFormat().unicodeFallbackCount;
        } else {
            collectInstruction(child, instruction);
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
void RTFReader::convertShapeInstance(const QDomElement& group)
{
    bool starred = false;
    for (QDomElement property = group.firstChildElement(GroupName); !property.isNull();
         property = property.nextSiblingElement(GroupName)) {
        if (destination(property, &starred) != QLatin1String("sp"))
            continue;
        QString name;
        QDomElement value;
        for (QDomElement part = property.firstChildElement(GroupName); !part.isNull();
             part = part.nextSiblingElement(GroupName)) {
            const QString partName = destination(part, &starred);
            if (partName == QLatin1String("sn")) {
                for (QDomElement text = part.firstChildElement(TextName); !text.isNull();
                     text = text.nextSiblingElement(TextName))
                    name += text.attribute(TextAttribute);
            } else if (partName == QLatin1String("sv")) {
                value = part;
            }
        }
        if (name.trimmed() != QLatin1String("pib") || value.isNull())
            continue;
        for (QDomElement picture = value.firstChildElement(GroupName); !picture.isNull();
             picture = picture.nextSiblingElement(GroupName)) {
            if (destination(picture, &starred) == QLatin1String("pict"))
                convertPicture(picture);
        }
    }
}

void RTFReader::convertPicture(const QDomElement& group)
{
    bool metafile = false;
    bool tooLarge = false;
    QString hex;
    // The size the text shows the picture at: twips, scaled in percent.
    QSizeF goal;
    QSizeF scale(100, 100);
    for (QDomElement child = group.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == KeywordName) {
            const QString keyword = child.attribute(KeywordAttribute);
            if (keyword == QLatin1String("wmetafile"))
                metafile = true;
            else if (keyword == QLatin1String("picwgoal"))
                goal.setWidth(numberParameter(child));
            else if (keyword == QLatin1String("pichgoal"))
                goal.setHeight(numberParameter(child));
            else if (keyword == QLatin1String("picscalex"))
                scale.setWidth(numberParameter(child));
            else if (keyword == QLatin1String("picscaley"))
                scale.setHeight(numberParameter(child));
        } else if (child.tagName() == TextName && !tooLarge) {
            const QString text = child.attribute(TextAttribute);
            if (hex.size() + text.size() > qsizetype(MaxPictureBytes) * 2 + 1) {
                tooLarge = true;
                hex.clear();
            } else {
                hex += text;
            }
        }
    }
    if (tooLarge || hex.isEmpty())
        return;
    if (scale.width() > 0 && scale.height() > 0)
        goal = QSizeF(goal.width() * scale.width() / 100, goal.height() * scale.height() / 100);
    // One pixel a point: 20 twips.
    const auto pixels = [](double twips) { return qRound(qBound(-1.0, twips / 20, 1e6)); };
    const QSize goalPixels(pixels(goal.width()), pixels(goal.height()));
    const QImage image = pictureImage(decodeHex(hex), metafile, goalPixels);
    if (!image.isNull())
        storePicture(image);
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
    m_html += ImageStart + name + ImageEnd;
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

// The html is already escaped.
void RTFReader::writeText(const QString& html)
{
    if (m_listText && !m_itemOpen) {
        if (!m_listOpen)
            m_html += QLatin1String("<ul>");
        m_html += QLatin1String("<li>");
        m_listOpen = true;
        m_itemOpen = true;
    } else if (!m_listText && m_listOpen) {
        m_html += QLatin1String("</ul>");
        m_listOpen = false;
    }

    if (m_headingOpen && !m_anchorOpen) {
        QString name = html;
        name.replace(QLatin1Char('.'), QLatin1Char('_'))
            .replace(QLatin1Char(' '), QLatin1Char('_'))
            .replace(QLatin1Char('-'), QLatin1Char('_'));
        m_html += AnchorStart + name + TagEnd;
        m_anchorOpen = true;
    }

    const FormatState format = currentFormat();
    m_html += SpanStart + htmlEscaped(format.fontFamily) + QLatin1Char(';');
    m_html += QLatin1String("font-size:") + QString::number(format.fontSize) + QLatin1String("pt;");
    m_html += QLatin1String("color:") + format.textColor + QLatin1Char(';');
    if (!format.backgroundColor.isEmpty())
        m_html += QLatin1String("background-color:") + format.backgroundColor + QLatin1Char(';');
    m_html += SpanStyleEnd + html + QLatin1String("</span>");
}

void RTFReader::resetFormat()
{
    const FormatState reset = defaultFormat();
    writeFormatChange(currentFormat(), reset);
    if (!m_formatStack.isEmpty())
        m_formatStack.last() = reset;
}

void RTFReader::closeList()
{
    if (m_listOpen != m_listText) {
        m_html += QLatin1String("</ul>");
        m_listOpen = false;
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
