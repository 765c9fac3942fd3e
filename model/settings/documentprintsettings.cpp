/*
 * Keeps a document's margins, unit, paper size and orientation, and converts them to and from
 * attributes of one XML element. Changes go through setters that compare, store, emit and then
 * mark dirty; reading XML uses the same setters, so loading differing values also emits signals
 * and marks the settings dirty. Text input is parsed into a DOM document, whose matching children
 * are read one by one, while text output wraps the stream-writing path. Margins are stored and
 * written in the chosen unit and scaled only when asked for as a whole. The scene size stands
 * apart from all this.
 */
#include "model/settings/documentprintsettings.h"

#include "core/uiutil/sizehelpers.h"
#include "core/uiutil/valuetext.h"
#include "core/util/versionid.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QXmlStreamWriter>

#include <iterator>

namespace Orbel::Document {

using namespace Orbel::UIUtil;

namespace {

// QPageSize::name() of the sizes 0 to 117 as Qt gives them untranslated; the
// translated names would tie a file to the language it was saved in.
constexpr const char* pageSizeNames[] = {
    "Letter / ANSI A", "Legal", "Executive (7.5 x 10 in)", "A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8",
    "A9", "A10", "B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "B10", "Envelope C5",
    "Envelope US 10", "Envelope DL", "Folio (8.27 x 13 in)", "Ledger / ANSI B", "Tabloid / ANSI B", "Custom",
    "A3 Extra", "A4 Extra", "A4 Plus", "A4 Small", "A5 Extra", "B5 Extra", "JIS B0", "JIS B1", "JIS B2",
    "JIS B3", "JIS B4", "JIS B5", "JIS B6", "JIS B7", "JIS B8", "JIS B9", "JIS B10", "ANSI C", "ANSI D",
    "ANSI E", "Legal Extra", "Letter Extra", "Letter Plus", "Letter Small", "Tabloid Extra", "Architect A",
    "Architect B", "Architect C", "Architect D", "Architect E", "7 x 9 in", "8 x 10 in", "9 x 11 in",
    "9 x 12 in", "10 x 11 in", "10 x 13 in", "10 x 14 in", "12 x 11 in", "15 x 11 in",
    "Executive (7.25 x 10.5 in)", "Note", "Quarto", "Statement", "Super A", "Super B", "Postcard",
    "Double Postcard", "PRC 16K", "PRC 32K", "PRC 32K Big", "Fan-fold US (14.875 x 11 in)",
    "Fan-fold German (8.5 x 12 in)", "Fan-fold German Legal (8.5 x 13 in)", "Envelope B4", "Envelope B5",
    "Envelope B6", "Envelope C0", "Envelope C1", "Envelope C2", "Envelope C3", "Envelope C4", "Envelope C6",
    "Envelope C65", "Envelope C7", "Envelope US 9", "Envelope US 11", "Envelope US 12", "Envelope US 14",
    "Envelope Monarch", "Envelope Personal", "Envelope Chou 3", "Envelope Chou 4", "Envelope Invite",
    "Envelope Italian", "Envelope Kaku 2", "Envelope Kaku 3", "Envelope PRC 1", "Envelope PRC 2",
    "Envelope PRC 3", "Envelope PRC 4", "Envelope PRC 5", "Envelope PRC 6", "Envelope PRC 7", "Envelope PRC 8",
    "Envelope PRC 9", "Envelope PRC 10",
};

constexpr int namedSizeCount = int(std::size(pageSizeNames));
// The names are indexed by the enum value, as in A4 = 7 giving "A4". This check catches a missing
// or surplus name but not two swapped ones, so the order must follow QPageSize::PageSizeId.
static_assert(namedSizeCount == QPageSize::EnvelopePrc10 + 1);

} // namespace

DocumentPrintSettings::DocumentPrintSettings(QObject* parent)
    : PrintSettings(parent)
{
}

DocumentPrintSettings::~DocumentPrintSettings() = default;

void DocumentPrintSettings::initialize() {}

QMarginsF DocumentPrintSettings::margins() const
{
    // The factors give millimetres: a margin of 2.0 becomes 20.0 in centimetres and 50.8 in
    // inches. Other units keep the factor 1.0.
    double scale = 1.0;
    if (m_printUnitMeasure == UnitsEnums::Centimetre)
        scale = 10.0;
    else if (m_printUnitMeasure == UnitsEnums::Inch)
        scale = 25.4;
    return QMarginsF(m_marginLeft * scale, m_marginTop * scale, m_marginRight * scale, m_marginBottom * scale);
}

// Shared by the four margin setters; the result tells them whether to notify. The comparison is
// exact, so even a rounding difference counts as a change, while -0.0 equals 0.0 and is not
// stored.
bool DocumentPrintSettings::assignMargin(double& field, double margin)
{
    // A NaN never equals, so it is stored.
    if (field == margin)
        return false;
    field = margin;
    return true;
}

void DocumentPrintSettings::setMarginRight(double margin)
{
    if (!assignMargin(m_marginRight, margin))
        return;
    // The field already holds the new value here, so a directly connected slot can read it back,
    // but it runs before this call marks the settings dirty.
    emit marginRightChanged(margin);
    setDirty();
}

void DocumentPrintSettings::setMarginLeft(double margin)
{
    if (!assignMargin(m_marginLeft, margin))
        return;
    emit marginLeftChanged(margin);
    setDirty();
}

void DocumentPrintSettings::setMarginTop(double margin)
{
    if (!assignMargin(m_marginTop, margin))
        return;
    emit marginTopChanged(margin);
    setDirty();
}

void DocumentPrintSettings::setMarginBottom(double margin)
{
    if (!assignMargin(m_marginBottom, margin))
        return;
    emit marginBottomChanged(margin);
    setDirty();
}

void DocumentPrintSettings::setPrintUnitMeasure(UnitsEnums::UnitMeasure unit)
{
    if (unit == m_printUnitMeasure)
        return;
    // Only the unit changes; the margin numbers are not converted. With 2.0 stored, switching from
    // centimetres to inches moves margins() from 20.0 to 50.8, so a caller wanting the same
    // physical margins has to set them too.
    m_printUnitMeasure = unit;
    emit printUnitMeasureChanged(unit);
    setDirty();
}

void DocumentPrintSettings::setPaperSize(QPageSize::PageSizeId size)
{
    if (size == m_paperSize)
        return;
    m_paperSize = size;
    emit paperSizeChanged(size);
    setDirty();
}

void DocumentPrintSettings::setPageOrientation(PrinterEnums::PageOrientation orientation)
{
    if (orientation == m_pageOrientation)
        return;
    m_pageOrientation = orientation;
    emit pageOrientationChanged(orientation);
    setDirty();
}

void DocumentPrintSettings::setSceneSize(double width, double height)
{
    m_sceneWidth = width;
    m_sceneHeight = height;
    // The flag, not the numbers, says whether a size is remembered, so a size of 0 by 0 set here
    // still counts as known.
    m_sceneSizeKnown = true;
}

void DocumentPrintSettings::clearSceneSize()
{
    m_sceneWidth = 0.0;
    m_sceneHeight = 0.0;
    m_sceneSizeKnown = false;
}

QString DocumentPrintSettings::elementName() const
{
    return QStringLiteral("PrintSettings");
}

Util::VersionId DocumentPrintSettings::settingsVersion() const
{
    return Util::VersionId("1.0");
}

void DocumentPrintSettings::writeXml(QXmlStreamWriter* writer) const
{
    writer->writeStartElement(elementName());
    // Attributes have to come before any content, because QXmlStreamWriter accepts them only right
    // after the start element. Both steps are virtual, so a subclass can extend either one within
    // the same element.
    writeAttributes(writer);
    writeContent(writer);
    writer->writeEndElement();
}

void DocumentPrintSettings::writeAttributes(QXmlStreamWriter* writer) const
{
    writer->writeAttribute(QStringLiteral("version"), settingsVersion().toString());
    // The margins are written as stored, not in millimetres, so they mean something only together
    // with the unit attribute.
    writer->writeAttribute(QStringLiteral("marginright"), doubleToString(m_marginRight));
    writer->writeAttribute(QStringLiteral("marginleft"), doubleToString(m_marginLeft));
    writer->writeAttribute(QStringLiteral("margintop"), doubleToString(m_marginTop));
    writer->writeAttribute(QStringLiteral("marginbottom"), doubleToString(m_marginBottom));
    writer->writeAttribute(QStringLiteral("unit"), unitName(m_printUnitMeasure));
    writer->writeAttribute(QStringLiteral("papersize"), paperSizeName(m_paperSize));
    writer->writeAttribute(QStringLiteral("orientation"), pageOrientationToString(m_pageOrientation));
}

void DocumentPrintSettings::writeContent(QXmlStreamWriter*) const {}

void DocumentPrintSettings::readDom(const QDomNode& node)
{
    // Only children are examined, so passing the settings element itself reads nothing. With
    // several matching children, each is read in turn and the later values replace the earlier
    // ones.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.toElement().tagName() == elementName())
            readElement(child);
    }
}

// Every attribute is read, a missing one as the empty text.
bool DocumentPrintSettings::readElement(const QDomNode& node)
{
    const QDomElement element = node.toElement();
    if (element.isNull() || element.tagName() != elementName())
        return true;
    const auto text = [&element](const char* name) { return element.attribute(QLatin1String(name)); };
    // The setters run one at a time, so a slot called during reading can see new margins beside
    // the old unit, paper size and orientation.
    setMarginRight(stringToDouble(text("marginright")));
    setMarginLeft(stringToDouble(text("marginleft")));
    setMarginTop(stringToDouble(text("margintop")));
    setMarginBottom(stringToDouble(text("marginbottom")));
    setPrintUnitMeasure(UnitsEnums::UnitMeasure(unitFromName(text("unit"))));
    // A missing or unknown name yields QPageSize::Custom; it does not keep the size held before.
    setPaperSize(paperSizeFromName(text("papersize")));
    setPageOrientation(PrinterEnums::PageOrientation(pageOrientationFromString(text("orientation"))));
    return true;
}

bool DocumentPrintSettings::acceptsNode(const QDomNode& node) const
{
    const QDomElement element = node.toElement();
    if (element.isNull() || element.tagName().toLower() != QLatin1String("printsettings")
        || !element.hasAttribute(QStringLiteral("version")))
        return false;
    // Only the major number counts, so 1.0 and 1.5 are accepted and 2.0 is not. Raising the major
    // number in settingsVersion() requires a change here, or newly written elements would be
    // refused.
    return Util::VersionId(element.attribute(QStringLiteral("version"))).major() == 1;
}

QString DocumentPrintSettings::toXmlString() const
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartDocument();
    // The settings' own text is indented; a writer handed in keeps its setting.
    writer.setAutoFormatting(true);
    writeXml(&writer);
    writer.writeEndDocument();
    return text;
}

void DocumentPrintSettings::fromXmlString(const QString& xml)
{
    QDomDocument document;
    if (!document.setContent(xml))
        return;
    // The document node is passed rather than its root element, because readDom() looks at
    // children and the root is a child of the document.
    readDom(document);
}

QString DocumentPrintSettings::paperSizeName(QPageSize::PageSizeId size)
{
    // The table ends at index 117, so 118 and above, like negative values, give an empty string.
    // Read back, that becomes QPageSize::Custom.
    if (size < 0 || size >= namedSizeCount)
        return QString();
    return QString::fromLatin1(pageSizeNames[size]);
}

QPageSize::PageSizeId DocumentPrintSettings::paperSizeFromName(const QString& name)
{
    // The whole name must match, including letter case: "A3" stops at index 6 and is not confused
    // with "A3 Extra", while "a3" matches nothing and falls through to Custom.
    for (int id = 0; id < namedSizeCount; ++id) {
        if (name == QLatin1String(pageSizeNames[id]))
            return QPageSize::PageSizeId(id);
    }
    return QPageSize::Custom;
}

} // namespace Orbel::Document
