// IdeaNode: reading an idea from the native XML, and rewriting the ids it
// refers to when the read nodes were given new ones.
#include "model/idea/ideanode.h"

#include "core/global/enums.h"
#include "core/uiutil/binarytext.h"
#include "core/uiutil/guivaluetext.h"
#include "core/uiutil/plaindecimal.h"
#include "core/uiutil/valuetext.h"
#include "core/uiutil/xmlescape.h"
#include "media/markup/htmltagfinders.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "model/modellog.h"
#include "model/node/domattributes.h"
#include "model/node/lastreading.h"
#include "model/node/layerednode.h"
#include "model/node/nodetreereader.h"
#include "model/node/placementchanges.h"
#include "model/ops/storedvaluetext.h"
#include "model/tableinterface.h"

#include <QDomElement>
#include <QDomNode>
#include <QImage>
#include <QMetaType>
#include <QSize>
#include <QStringView>
#include <QTextStream>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace Orbel::Document {

namespace {

// A number from a file. What is no number, and what is not finite ("inf",
// "nan", a value beyond double's range), reads as 0: such a position or
// centre would break every layout and the canvas rectangle.
double finiteNumber(QStringView text)
{
    if (const std::optional<double> plain = UIUtil::plainDecimal(text))
        return *plain;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// The same for a position, which files hold in single precision: beyond
// float's range is 0, since a save could not write it back.
double finiteCoordinate(QStringView text)
{
    const double value = finiteNumber(text);
    return std::abs(value) <= double(std::numeric_limits<float>::max()) ? value : 0.0;
}

float finiteFloat(QStringView text)
{
    return float(finiteCoordinate(text));
}

int integer(QStringView text)
{
    return text.toInt(nullptr, 10);
}

// UIUtil::stringToBool without a copy of the text: an ASCII text is "true"
// in any case or the number 1; any other text goes through the copy, whose
// lower-case form follows Unicode's rules.
bool boolean(QStringView text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii)
        return UIUtil::stringToBool(text.toString());
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    return text.toInt(nullptr, 10) == 1;
}

// A key of a per-layer list (orientation, subtree layout) as Read reads it,
// through the last key read: the ideas of a file mostly carry the same few.
template <int (*Read)(const QString&)>
int keyValue(QStringView part)
{
    thread_local LastReading<int> last;
    return last.of(part, Read);
}

// Calls take(part) for each part of the text between separators, as
// QStringView::split() gives them, until take() returns false.
template <typename Take>
void forEachPart(QStringView text, char16_t separator, Qt::SplitBehavior behaviour, Take take)
{
    qsizetype start = 0;
    for (;;) {
        qsizetype end = text.indexOf(QChar(separator), start);
        const bool last = end < 0;
        if (last)
            end = text.size();
        const QStringView part = text.sliced(start, end - start);
        if ((!part.isEmpty() || !(behaviour & Qt::SkipEmptyParts)) && !take(part))
            return;
        if (last)
            return;
        start = end + 1;
    }
}

// The values of a ";"-separated per-layer list, at most limit of them: a file
// may hold any number of entries, the idea keeps one per layer.
template <typename T, typename Parse>
QList<T> layerValues(const QString& text, Qt::SplitBehavior behaviour, qsizetype limit, Parse parse)
{
    QList<T> values;
    // One allocation for the list: most hold one value per layer.
    values.reserve(std::min(limit, qsizetype(text.count(QLatin1Char(';'))) + 1));
    forEachPart(text, u';', behaviour, [&](QStringView part) {
        if (values.size() >= limit)
            return false;
        values.append(parse(part));
        return true;
    });
    return values;
}

// layerValues() through the last list read for the attribute, so that ideas
// written alike share one list; parse must give the same value for the same
// part every time.
template <typename T, typename Parse>
QList<T> sharedLayerValues(LastReading<QList<T>>& last, const QString& text, Qt::SplitBehavior behaviour,
                           qsizetype limit, Parse parse)
{
    return last.of(
        text, [&](const QString& read) { return layerValues<T>(read, behaviour, limit, parse); }, limit);
}

// The parts of the text between commas when there are exactly N of them.
template <qsizetype N>
bool commaParts(QStringView text, QStringView (&parts)[N])
{
    qsizetype count = 0;
    forEachPart(text, u',', Qt::KeepEmptyParts, [&](QStringView part) {
        if (count < N)
            parts[count] = part;
        return ++count <= N;
    });
    return count == N;
}

// "x,y,z"; anything but three parts is the origin.
IdeaLayerPosition positionValue(QStringView text)
{
    QStringView parts[3];
    if (!commaParts(text, parts))
        return IdeaLayerPosition();
    return IdeaLayerPosition{ finiteFloat(parts[0]), finiteFloat(parts[1]), finiteFloat(parts[2]) };
}

// "x,y"; anything but two parts is the origin.
UIUtil::Vec2D centreValue(QStringView text)
{
    QStringView parts[2];
    if (!commaParts(text, parts))
        return UIUtil::Vec2D(0.0, 0.0);
    return UIUtil::Vec2D(finiteNumber(parts[0]), finiteNumber(parts[1]));
}

// A matrix part that is not finite reads as 0, as every other number.
QTransform finiteTransform(const QTransform& m)
{
    const auto finite = [](double value) { return std::isfinite(value) ? value : 0.0; };
    return QTransform(finite(m.m11()), finite(m.m12()), finite(m.m21()), finite(m.m22()), finite(m.dx()),
                      finite(m.dy()));
}

// A "ComplexVariant" reference value: the stream form, read only as one of
// the types a reference field holds, the field's own type first.
QVariant complexRefFieldValue(int field, const QString& text)
{
    QList<QMetaType> candidates;
    const int declared = BibRefLib::fieldValueType(field);
    if (BibRefLib::isRefFieldValueType(declared))
        candidates.append(QMetaType(declared));
    for (const int type : { int(QMetaType::QString), int(QMetaType::QUrl), int(QMetaType::QDate),
                            int(QMetaType::QDateTime), int(QMetaType::QUuid), int(QMetaType::Int),
                            int(QMetaType::Double), int(QMetaType::Bool) }) {
        if (type != declared)
            candidates.append(QMetaType(type));
    }
    QVariant value;
    for (const QMetaType& type : std::as_const(candidates)) {
        if (storedValueFromText(text, type, &value) && value.isValid())
            return value;
    }
    return QVariant();
}

// The element as XML text, the form a table reads.
QString elementXml(const QDomElement& element)
{
    QString xml;
    QTextStream stream(&xml);
    element.save(stream, 0);
    stream.flush();
    return xml;
}

void warnDamaged(const char* what, const QString& title)
{
    qCWarning(lcModel, "IdeaNode::readDom(): the %s of idea \"%s\" is damaged or too large; not read", what,
              qUtf8Printable(title.left(64)));
}

// A "SpreadSheet" table goes through a table of the default size and is
// kept as the text the table writes back; without a table factory the
// element's own text is kept, which is the same form.
void readSpreadSheet(IdeaNode* idea, const QDomElement& element)
{
    const QString xml = elementXml(element);
    const std::unique_ptr<TableInterface> table(createTable(QUuid::createUuid(), nullptr, QSize(26, 100)));
    if (!table) {
        idea->setTableXML_p(xml);
        return;
    }
    table->readFromXmlString(xml);
    idea->setTableXML_p(table->toXmlString());
    idea->setStoredTableWords(table->wordCount());
}

// One field of the reference. A field name that is no field is ignored; a
// value is kept only as a type a field holds, a typed text that names
// another type as text.
void readRefField(IdeaNode* idea, const QDomElement& element)
{
    const QString name = element.attribute(QStringLiteral("name"));
    const int field = BibRefLib::fieldFromName(name);
    if (field == 0)
        return;
    const QString type = element.attribute(QStringLiteral("type"));
    const QVariant value = type.toLower() == QLatin1String("complexvariant")
                               ? complexRefFieldValue(field, UIUtil::cdataText(element))
                               : BibRefLib::refFieldValueFromText(type, element.attribute(QStringLiteral("value")));
    if (!value.isValid()) {
        qCWarning(lcModel, "IdeaNode::readDom(): the reference field \"%s\" of idea \"%s\" holds no readable value",
                  qUtf8Printable(name.left(64)), qUtf8Printable(idea->title().left(64)));
        return;
    }
    idea->setRefFieldValue_p(field, value);
}

// The held file, the preview and the picture or animation of an image. The
// compressed forms are inflated with a cap on the declared and the actual
// size; what does not decode leaves the value as it was.
void readBinaryContent(IdeaNode* idea, const QString& tag, const QDomElement& element)
{
    const QString text = UIUtil::cdataText(element);
    const bool damaged = !text.trimmed().isEmpty();
    const auto readBytes = [&](const char* what, auto store) {
        const QByteArray bytes = UIUtil::compressedBase64ToByteArray(text);
        if (!bytes.isEmpty())
            store(bytes);
        else if (damaged)
            warnDamaged(what, idea->title());
    };
    const auto readImage = [&](const char* what, const QImage& image, auto store) {
        if (!image.isNull())
            store(image);
        else if (damaged)
            warnDamaged(what, idea->title());
    };
    // The picture's bytes wait undecoded for its first use; what cannot be
    // a picture is told apart by its header and refused now.
    const auto readPicture = [&](const QByteArray& bytes, const QString& format) {
        if (UIUtil::imageBytesMayDecode(bytes, format))
            idea->setEncodedImage_p(bytes, format);
        else if (damaged)
            warnDamaged("picture", idea->title());
    };
    const QString png = QStringLiteral("PNG");
    const QString jpeg = QStringLiteral("JPEG");
    if (tag == QLatin1String("blobz64")) {
        readBytes("contained file", [idea](const QByteArray& bytes) { idea->setFileBlob_p(bytes); });
    } else if (tag == QLatin1String("moviez64")) {
        readBytes("animation", [idea](const QByteArray& bytes) { idea->setMovie_p(bytes); });
    } else if (tag == QLatin1String("previewpngimagez64")) {
        readImage("preview", UIUtil::imageFromCompressedBase64(text, png),
                  [idea](const QImage& image) { idea->setPreview_p(image); });
    } else if (tag == QLatin1String("imagepngimagez64")) {
        readPicture(UIUtil::compressedBase64ToByteArray(text), png);
    } else if (tag == QLatin1String("jpegimagez64")) {
        readPicture(UIUtil::compressedBase64ToByteArray(text), jpeg);
    } else if (tag == QLatin1String("pngimage64")) {
        readPicture(UIUtil::base64ToBytes(text), png);
    } else if (tag == QLatin1String("jpegimage64")) {
        readPicture(UIUtil::base64ToBytes(text), jpeg);
    } else if (tag == QLatin1String("pngimage")) {
        readPicture(UIUtil::stringToByteArray(text), png);
    } else if (tag == QLatin1String("jpegimage")) {
        readPicture(UIUtil::stringToByteArray(text), jpeg);
    } else if (tag == QLatin1String("xpmimage")) {
        readPicture(text.toLatin1(), QStringLiteral("XPM"));
    }
}

} // namespace

void IdeaNode::readDom(const QDomNode& element, QMap<QUuid, QUuid>* idMap, bool asTemplate, bool allLayers,
                       bool skipMetaData, bool renewIds, QList<Node*>* readList)
{
    DrawableNode::readDom(element, idMap, asTemplate, allLayers, skipMetaData, renewIds, readList);

    const QList<DomAttribute> attributes = domAttributes(element);
    const LayeredNode* layered = layeredNode();
    const qsizetype limit = layered ? qMin(layered->layerCount(), int(LayeredNode::MaxLayerCount))
                                    : qsizetype(LayeredNode::MaxLayerCount);

    // The per-layer forms: when any is present, the single-layer forms of
    // the same values are ignored.
    bool perLayerForms = false;
    if (allLayers) {
        for (const DomAttribute& attribute : attributes) {
            const QString& name = attribute.name;
            const QString& value = attribute.value;
            if (isAttribute(name, "xyzv")) {
                setPositionList(layerValues<IdeaLayerPosition>(value, Qt::KeepEmptyParts, limit, positionValue));
            } else if (isAttribute(name, "circlecentrev")) {
                setCircleCentreList(layerValues<UIUtil::Vec2D>(value, Qt::KeepEmptyParts, limit, centreValue));
            } else if (isAttribute(name, "iscentralv")) {
                thread_local LastReading<QList<bool>> last;
                setCentralList(sharedLayerValues(last, value, Qt::KeepEmptyParts, limit, boolean));
            } else if (isAttribute(name, "priorityv")) {
                thread_local LastReading<QList<int>> last;
                setPriorityList(sharedLayerValues(last, value, Qt::SkipEmptyParts, limit, integer));
            } else if (isAttribute(name, "levelv")) {
                thread_local LastReading<QList<int>> last;
                setLevelList(sharedLayerValues(last, value, Qt::SkipEmptyParts, limit, integer));
            } else if (isAttribute(name, "orientationv")) {
                thread_local LastReading<QList<int>> last;
                setOrientationList(sharedLayerValues(last, value, Qt::KeepEmptyParts, limit, [](QStringView part) {
                    return keyValue<Global::Enums::stringToOrientation>(part);
                }));
            } else if (isAttribute(name, "showtitleintextviewv")) {
                thread_local LastReading<QList<bool>> last;
                setShowTitleInTextViewList(sharedLayerValues(last, value, Qt::KeepEmptyParts, limit, boolean));
            } else if (isAttribute(name, "subtreestylev")) {
                thread_local LastReading<QList<int>> last;
                setSubtreeLayoutList(sharedLayerValues(last, value, Qt::KeepEmptyParts, limit, [](QStringView part) {
                    return keyValue<Global::Enums::stringToSubtreeLayout>(part);
                }));
            } else if (isAttribute(name, "requiredwordcountv")) {
                thread_local LastReading<QList<int>> last;
                setRequiredWordCountList(sharedLayerValues(last, value, Qt::SkipEmptyParts, limit, [](QStringView part) {
                    return qMax(0, integer(part));
                }));
            } else {
                continue;
            }
            perLayerForms = true;
        }
    }
    // Older files wrote "iscentralidea" only for central ideas. Demoting
    // a central idea clears its priority, but a file leaves out priority 1:
    // an idea without "priority" has 1.
    if (!perLayerForms) {
        setCentral_p(0, false, false);
        setPriority_p(0, 1);
    }

    // The position and the circle centre are set once both halves are seen.
    bool haveX = false;
    bool haveY = false;
    double x = 0.0;
    double y = 0.0;
    bool haveCentreX = false;
    bool haveCentreY = false;
    double centreX = 0.0;
    double centreY = 0.0;
    for (const DomAttribute& attribute : attributes) {
        const QString& name = attribute.name;
        const QString& value = attribute.value;
        // Read whatever the per-layer forms say.
        if (isAttribute(name, "useautomaticfillcolor")) {
            setUseAutomaticFillColor_p(boolean(value));
        } else if (isAttribute(name, "useautomatictextcolor")) {
            setUseAutomaticTextColor_p(boolean(value));
        } else if (isAttribute(name, "useautomaticlinecolor")) {
            setUseAutomaticLineColor_p(boolean(value));
        } else if (isAttribute(name, "shapeid")) {
            // Stored escaped once more than XML escapes it, as fonts are.
            setShapeName_p(UIUtil::unescapeXmlEntities(value));
        } else if (isAttribute(name, "exampoints")) {
            setExamPoints_p(integer(value));
        } else if (isAttribute(name, "shapenodeid")) {
            // The shape is attached once the whole tree is read.
            setShapeNodeId_p(domUuid(value), false);
        } else if (isAttribute(name, "titlelocation")) {
            // An unknown key reads as none: kept, it would be written empty
            // and read back as the default.
            if (const int location = Global::Enums::stringToIdeaTitleLocation(value); location != -1)
                setTitleLocation_p(location);
        } else if (isAttribute(name, "matrix")) {
            setWMatrix_p(finiteTransform(UIUtil::stringToTransform(value)));
        } else if (isAttribute(name, "fittitle")) {
            setFitTitle_p(Global::Enums::stringToFitTitleOption(value));
        } else if (isAttribute(name, "showintoc")) {
            setShowInTOC_p(boolean(value));
        } else if (isAttribute(name, "hasseparatetitle")) {
            setHasSeparateTitle_p(boolean(value));
        } else if (isAttribute(name, "taskdone")) {
            setTaskDone_p(boolean(value));
        } else if (isAttribute(name, "status")) {
            setStatus_p(integer(value));
        } else if (isAttribute(name, "phrasecontext")) {
            setPhrasePath_p(value);
        } else if (isAttribute(name, "url")) {
            // Stored, not an edit: opening a file records no undo step.
            setURL_p(UIUtil::stringToUrl(value));
        } else if (isAttribute(name, "contained")) {
            setFileContained_p(boolean(value));
        } else if (isAttribute(name, "reftype")) {
            // A name of no type reads as no name at all: the idea keeps the
            // type it has (a new one is an article), which is what the next
            // read of its save, written without the name, gives it too.
            if (const int type = BibRefLib::refTypeFromName(value); type != 0)
                setRefType_p(type);
        } else if (isAttribute(name, "caption")) {
            setCaption_p(value);
        } else if (isAttribute(name, "printsize")) {
            setPrintSize_p(UIUtil::stringToSize(value));
        } else if (isAttribute(name, "imageset")) {
            setImageSet_p(integer(value));
        } else if (isAttribute(name, "framewidth")) {
            setFrameWidth_p(integer(value));
        } else if (isAttribute(name, "tableset")) {
            setTableSet_p(integer(value));
        } else if (perLayerForms) {
            continue;
        } else if (isAttribute(name, "iscentralidea")) {
            // Layer 0 only; other trees keep their central ideas.
            setCentral_p(0, boolean(value), false);
        } else if (isAttribute(name, "subtreestyle")) {
            if (!value.isEmpty())
                setSubtreeLayout_p(0, Global::Enums::stringToSubtreeLayout(value));
        } else if (isAttribute(name, "requiredwordcount")) {
            setRequiredWordCount_p(0, integer(value));
        } else if (isAttribute(name, "x") || isAttribute(name, "y")) {
            if (isAttribute(name, "x")) {
                x = finiteCoordinate(value);
                haveX = true;
            } else {
                y = finiteCoordinate(value);
                haveY = true;
            }
            if (haveX && haveY)
                moveTo_p(0, UIUtil::Vec2D(x, y), false, true, false);
        } else if (isAttribute(name, "z")) {
            setZ_p(0, finiteCoordinate(value));
        } else if (isAttribute(name, "showtitleintextview")) {
            setShowTitleInTextView_p(0, boolean(value));
        } else if (isAttribute(name, "priority")) {
            setPriority_p(0, integer(value));
        } else if (isAttribute(name, "level")) {
            setLevel_p(0, integer(value));
        } else if (isAttribute(name, "circlecentrex") || isAttribute(name, "circlecentrey")) {
            if (isAttribute(name, "circlecentrex")) {
                centreX = finiteNumber(value);
                haveCentreX = true;
            } else {
                centreY = finiteNumber(value);
                haveCentreY = true;
            }
            if (haveCentreX && haveCentreY)
                setCircleCentre_p(0, UIUtil::Vec2D(centreX, centreY));
        } else if (isAttribute(name, "orientation")) {
            if (!value.isEmpty())
                setOrientation_p(0, Global::Enums::stringToOrientation(value));
        }
    }

    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (isLowerTag(tag, "spreadsheet")) {
            readSpreadSheet(this, child);
        } else if (isLowerTag(tag, "rtftext")) {
            // The body whatever the first reader flag: the native reader
            // hands the template switch in it, and a template's bodies
            // must stay bodies.
            setText_p(UIUtil::cdataText(child));
        } else if (isLowerTag(tag, "rtftip")) {
            // The drawable part has read the tip.
            continue;
        } else if (isLowerTag(tag, "reffield")) {
            readRefField(this, child);
        } else {
            readBinaryContent(this, tag.toLower(), child);
        }
    }

    m_cachedTitleShapeSize = titleShapeSize(0, true);
    notePlacementChange();
    m_cachedShapeRadius = shapeRadius(true);

    if (readList)
        readList->append(this);
}

void IdeaNode::resolveIdsAfterLoad(const QMap<QUuid, QUuid>& idMap)
{
    DrawableNode::resolveIdsAfterLoad(idMap);
    if (idMap.isEmpty())
        return;
    if (!m_shapeNodeId.isNull()) {
        if (const QUuid* mapped = NodeTreeReader::mappedId(idMap, m_shapeNodeId))
            setShapeNodeId_p(*mapped, true);
    }
    // One pass over the body and one over the fragment, whatever the size
    // of the map: a large paste stays linear.
    const QString body = text();
    // The stored body was searched for an anchor when it was set.
    if (!m_textDocument.isNull() ? body.contains(QLatin1String("<a")) : m_storedTextMayHoldAnchors) {
        const QString rewritten = UIUtil::replaceIdeaLinkIds(body, idMap);
        if (rewritten != body)
            setText_p(rewritten);
    }
    const QUrl url = UIUtil::replaceUuidInUrlFragment(m_url, idMap);
    if (url != m_url)
        setURL_p(url);
}

} // namespace Orbel::Document
