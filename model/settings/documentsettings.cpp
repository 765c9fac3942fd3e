/*
 * Keeps one document's styles, page set-up, title, description and preview, converts them to and
 * from XML, and turns change signals into undo steps. The constructor creates the parts and, given
 * a document, connectStyles() wires their change signals to this object and stores each part's XML
 * text as a baseline. A later signal runs through a slot that compares the current text with the
 * baseline, pushes an undo operation holding the old text if they differ, moves the baseline on
 * and emits this object's own signals. readDom() suspends that path while it reads and ends by
 * taking new baselines. The table of style kinds ties flags, keys, undo labels, slots and baseline
 * indexes together, so its rows must agree with the switches and order lists.
 */
#include "model/settings/documentsettings.h"

#include "core/features/featuremanager.h"
#include "core/uiutil/binarytext.h"
#include "core/uiutil/guivaluetext.h"
#include "model/document/documentobj.h"
#include "model/modellog.h"
#include "model/ops/documentprintsettingschangeop.h"
#include "model/ops/documentstylechangeop.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentprintsettings.h"
#include "model/style/bibstyle.h"
#include "model/style/ideamapstyle.h"
#include "model/style/imagestyle.h"
#include "model/style/presentationstyle.h"
#include "model/style/tablestyle.h"
#include "model/style/testwrightstyle.h"
#include "model/style/textviewstyle.h"
#include "model/style/tocstyle.h"
#include "model/style/webexportstyle.h"

#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QMetaMethod>
#include <QScopedValueRollback>
#include <QStringList>
#include <QXmlStreamWriter>

namespace Orbel::Document {

namespace {

// One row per style kind, in flag order.
struct StyleKind
{
    DocumentSettings::StyleType type;
    // Used by styleTypesToString() and styleTypesFromString(). It must be unique among the rows
    // and must not contain ";", which separates the keys in the text.
    const char* key;
    const char* className;
    // Put before the name of the emitting signal to form the undo label, so it ends in a space: a
    // Bib signal called fontChanged would give "Bib Style setting: fontChanged".
    const char* undoPrefix;
    // The slot's signature exactly as QMetaObject::indexOfSlot() expects it, without spaces. It is
    // looked up at run time, so a misspelling still compiles but leaves the style unconnected.
    const char* slot;
};

// A row's position is also its index into m_styleTexts, so the number of rows must not exceed
// StyleCount. A new kind also needs an entry in both order lists below and a case in style() and
// handleStyleChange().
constexpr StyleKind styleKinds[] = {
    { DocumentSettings::IdeaMapStyleType, "idea", "IdeaMapStyle", "IdeaMap Style setting: ",
      "onIdeaMapStyleChanged()" },
    { DocumentSettings::TextViewStyleType, "text", "TextViewStyle", "TextView Style setting: ",
      "onTextViewStyleChanged()" },
    { DocumentSettings::BibStyleType, "bib", "BibStyle", "Bib Style setting: ", "onBibStyleChanged()" },
    { DocumentSettings::PresentationStyleType, "pres", "PresentationStyle", "Presentation Style setting: ",
      "onPresentationStyleChanged()" },
    { DocumentSettings::TOCStyleType, "toc", "TOCStyle", "TOC Style setting: ", "onTocStyleChanged()" },
    { DocumentSettings::ImageStyleType, "image", "ImageStyle", "Image Style setting: ", "onImageStyleChanged()" },
    { DocumentSettings::WebExportStyleType, "webex", "WebExportStyle", "WebExport Style setting: ",
      "onWebExportStyleChanged()" },
    { DocumentSettings::TestwrightStyleType, "exam", "TestwrightStyle", "Testwright Style setting: ",
      "onTestwrightStyleChanged()" },
    { DocumentSettings::TableStyleType, "table", "TableStyle", "Table Style setting: ", "onTableStyleChanged()" },
};

// Accepts single kinds only. It returns a reference into the table rather than a copy, because
// indexOf() computes the row number from the address.
const StyleKind& kindOf(DocumentSettings::StyleType type)
{
    for (const StyleKind& kind : styleKinds) {
        if (kind.type == type)
            return kind;
    }
    // Reaching this is undefined behaviour, so a combined or zero value must be turned away
    // earlier. style() does so by returning from its default case, and handleStyleChange() calls
    // style() before indexOf().
    Q_UNREACHABLE();
}

int indexOf(DocumentSettings::StyleType type)
{
    // The distance from the start of the table is the row number: BibStyleType has the value 4 but
    // sits in the third row, so the answer is 2.
    return int(&kindOf(type) - styleKinds);
}

// The order in which styles are written and offered nodes when reading.
constexpr DocumentSettings::StyleType fileOrder[] = {
    DocumentSettings::IdeaMapStyleType,  DocumentSettings::BibStyleType,       DocumentSettings::ImageStyleType,
    DocumentSettings::TextViewStyleType, DocumentSettings::TOCStyleType,       DocumentSettings::PresentationStyleType,
    DocumentSettings::WebExportStyleType, DocumentSettings::TestwrightStyleType, DocumentSettings::TableStyleType,
};

// The order in which the styles are connected (and deleted).
constexpr DocumentSettings::StyleType connectOrder[] = {
    DocumentSettings::IdeaMapStyleType,  DocumentSettings::TextViewStyleType,  DocumentSettings::BibStyleType,
    DocumentSettings::ImageStyleType,    DocumentSettings::TOCStyleType,       DocumentSettings::PresentationStyleType,
    DocumentSettings::WebExportStyleType, DocumentSettings::TestwrightStyleType, DocumentSettings::TableStyleType,
};

const QString printSettingsUndoPrefix = QStringLiteral("Print setting: ");

void warnMissing(const char* className)
{
    // "Fatal" is only part of the message. The call logs a warning and returns, and the caller
    // carries on with a null style.
    qCWarning(lcModel, "Fatal: DocumentSettings object has no %s", className);
}

// The first element at or below the node, depth first, whose tag in lower
// case is the name.
QDomElement findElement(const QDomNode& node, const QString& lowerName)
{
    // Walks with a single cursor instead of recursion, so deeply nested input cannot exhaust the
    // call stack. The name passed in must already be lower case, since only the tag is converted.
    QDomNode current = node;
    while (!current.isNull()) {
        const QDomElement element = current.toElement();
        if (!element.isNull() && element.tagName().toLower() == lowerName)
            return element;
        if (current.hasChildNodes()) {
            current = current.firstChild();
            continue;
        }
        // A leaf has been reached: climb until some ancestor has a next sibling, but never above
        // the start node.
        while (current != node && current.nextSibling().isNull())
            current = current.parentNode();
        // Back at the start node, everything below it has been seen. Stopping here keeps the
        // search from running on into the start node's own siblings.
        if (current == node)
            break;
        current = current.nextSibling();
    }
    return QDomElement();
}

// Formats the preview decoder is allowed to use: the one written, and JPEG.
bool isPreviewFormat(const QString& format)
{
    const QString lower = format.toLower();
    return lower == QLatin1String("png") || lower == QLatin1String("jpg") || lower == QLatin1String("jpeg");
}

// The row of null pointers ends the table, so this one declares no variables.
const UIUtil::VariableDefault noVariables[] = {
    { nullptr, nullptr },
};

} // namespace

// Nothing is connected while the parts are being built. The changes made here, such as the paper
// size, therefore belong to the starting state and cannot become undo steps.
DocumentSettings::DocumentSettings(DocumentObj* document, Util::VariableContainer* store,
                                   UIUtil::VariableDeclarationTable* declarations)
    : QObject(nullptr)
    , SettingsContainer(store, declarations)
    , m_document(document)
{
    m_ideaMapStyle = new IdeaMapStyle(this);
    m_bibStyle = new BibStyle(this);
    m_imageStyle = new ImageStyle(this);
    m_textViewStyle = new TextViewStyle(this);
    m_tocStyle = new TOCStyle(this);
    m_presentationStyle = new PresentationStyle(this);
    m_webExportStyle = new WebExportStyle(this);
    m_testwrightStyle = new TestwrightStyle(this);
    m_printSettings = new DocumentPrintSettings(this);
    // No feature manager (a settings import tool, a test): no features.
    if (FeatureMan::FeatureManager::hasInstance()
        && FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::DefaultLocalizationEN))
        m_printSettings->setPaperSize(QPageSize::Letter);
    m_tableStyle = new TableStyle(this);
    addVariables();
    // Without a document the handlers would return at once, so the connections and baseline texts
    // are not needed yet.
    if (m_document)
        connectStyles();
}

// The styles are held in QPointers, which turn null when their object is destroyed elsewhere, and
// deleting a null pointer does nothing. A style that is already gone is therefore not deleted
// twice.
DocumentSettings::~DocumentSettings()
{
    delete m_ideaMapStyle;
    delete m_textViewStyle;
    delete m_bibStyle;
    delete m_imageStyle;
    delete m_tocStyle;
    delete m_presentationStyle;
    delete m_webExportStyle;
    delete m_testwrightStyle;
    delete m_tableStyle;
}

void DocumentSettings::addVariables()
{
    addVariables(noVariables);
}

// The typed getters and the loops over the kinds all go through here, so the warning about a
// missing style has one source. The switch must return the member that belongs to each kind,
// because the getters cast the result without a check.
StyleBase* DocumentSettings::style(StyleType type) const
{
    StyleBase* found = nullptr;
    switch (type) {
    case IdeaMapStyleType:
        found = m_ideaMapStyle;
        break;
    case TextViewStyleType:
        found = m_textViewStyle;
        break;
    case BibStyleType:
        found = m_bibStyle;
        break;
    case PresentationStyleType:
        found = m_presentationStyle;
        break;
    case TOCStyleType:
        found = m_tocStyle;
        break;
    case ImageStyleType:
        found = m_imageStyle;
        break;
    case WebExportStyleType:
        found = m_webExportStyle;
        break;
    case TestwrightStyleType:
        found = m_testwrightStyle;
        break;
    case TableStyleType:
        found = m_tableStyle;
        break;
    default:
        // No single kind: nothing to find, nothing to warn about.
        return nullptr;
    }
    if (!found)
        warnMissing(kindOf(type).className);
    return found;
}

// The static cast in this and the following getters relies on style() pairing each kind with its
// own class. A null result passes through the cast as null.
IdeaMapStyle* DocumentSettings::ideaMapStyle() const
{
    return static_cast<IdeaMapStyle*>(style(IdeaMapStyleType));
}

TextViewStyle* DocumentSettings::textViewStyle() const
{
    return static_cast<TextViewStyle*>(style(TextViewStyleType));
}

BibStyle* DocumentSettings::bibStyle() const
{
    return static_cast<BibStyle*>(style(BibStyleType));
}

ImageStyle* DocumentSettings::imageStyle() const
{
    return static_cast<ImageStyle*>(style(ImageStyleType));
}

TOCStyle* DocumentSettings::tocStyle() const
{
    return static_cast<TOCStyle*>(style(TOCStyleType));
}

PresentationStyle* DocumentSettings::presentationStyle() const
{
    return static_cast<PresentationStyle*>(style(PresentationStyleType));
}

WebExportStyle* DocumentSettings::webExportStyle() const
{
    return static_cast<WebExportStyle*>(style(WebExportStyleType));
}

TestwrightStyle* DocumentSettings::testwrightStyle() const
{
    return static_cast<TestwrightStyle*>(style(TestwrightStyleType));
}

TableStyle* DocumentSettings::tableStyle() const
{
    return static_cast<TableStyle*>(style(TableStyleType));
}

// Unlike the style getters this logs nothing when the object is gone. The caller gets a QPointer,
// which also turns null if the page set-up is destroyed later.
QPointer<DocumentPrintSettings> DocumentSettings::printSettings() const
{
    return m_printSettings;
}

void DocumentSettings::setTitle(const QString& title)
{
    // QString treats null and empty as equal, so setting an empty title over a null one emits
    // nothing.
    if (title == m_title)
        return;
    // Stored before the signals go out, so that a receiver calling title() already sees the new
    // value.
    m_title = title;
    emit titleChanged(m_title);
    emit documentSettingsChanged();
}

void DocumentSettings::setDescription(const QString& description)
{
    if (description == m_description)
        return;
    m_description = description;
    emit descriptionChanged(m_description);
    emit documentSettingsChanged();
}

void DocumentSettings::setPreview(const QImage& preview)
{
    // QImage compares the picture contents, so an equal picture from another source emits nothing.
    // For large pictures this comparison can take time.
    if (preview == m_preview)
        return;
    m_preview = preview;
    emit previewChanged(m_preview);
    emit documentSettingsChanged();
}

// The element.

void DocumentSettings::writeXml(QXmlStreamWriter* writer, StyleTypes types) const
{
    // The requested kinds limit only the styles. The title, the description, a preview that is not
    // null and a changed page set-up are written whatever the caller asks for.
    writer->writeStartElement(QStringLiteral("DocumentSettings"));
    // Written even when empty. The presence of the attribute tells readDom() that the title was
    // given, so it does not put a style's name in its place; the description works the same way.
    writer->writeAttribute(QStringLiteral("title"), m_title);
    writer->writeAttribute(QStringLiteral("description"), m_description);
    if (!m_preview.isNull()) {
        writer->writeStartElement(QStringLiteral("Preview"));
        // readDom() accepts a preview only with this exact encoding, the type "image" and a format
        // known to isPreviewFormat(), so a change here must be matched there.
        writer->writeAttribute(QStringLiteral("encoding"), QStringLiteral("z64"));
        writer->writeAttribute(QStringLiteral("format"), QStringLiteral("png"));
        writer->writeAttribute(QStringLiteral("type"), QStringLiteral("image"));
        writer->writeCDATA(UIUtil::imageToCompressedBase64(&m_preview, QStringLiteral("PNG")));
        writer->writeEndElement();
    }
    for (const StyleType type : fileOrder) {
        if (!types.testFlag(type))
            continue;
        if (const StyleBase* found = style(type))
            found->writeXml(writer);
    }
    // A page set-up that is not marked dirty is left out of the element altogether.
    if (m_printSettings && m_printSettings->isDirty())
        m_printSettings->writeXml(writer);
    writer->writeEndElement();
}

// Works in passes: title and description from the settings element, then the preview, then the
// styles and page set-up from a walk over the nodes below. A missing settings element skips only
// the first pass. The setters still emit their signals during a read, since m_reading holds back
// only the handlers of style and page set-up changes.
DocumentSettings::StyleTypes DocumentSettings::readDom(const QDomNode& node, StyleTypes types)
{
    const QDomElement settings = findElement(node, QStringLiteral("documentsettings"));
    // Every value read would otherwise be written out and compared once per
    // signal; what was read becomes the last state below.
    const QScopedValueRollback<bool> reading(m_reading, true);
    // Only a file that does not say its title (or description) takes the
    // first style's: an empty one written out must read back empty.
    bool titleGiven = false;
    bool descriptionGiven = false;
    if (!settings.isNull()) {
        titleGiven = settings.hasAttribute(QStringLiteral("title"));
        descriptionGiven = settings.hasAttribute(QStringLiteral("description"));
        const QDomNamedNodeMap attributes = settings.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomNode attribute = attributes.item(i);
            if (attribute.nodeName() == QLatin1String("title"))
                setTitle(attribute.nodeValue());
            else if (attribute.nodeName() == QLatin1String("description"))
                setDescription(attribute.nodeValue());
        }
    }

    // Searched from the given node rather than from the settings element, so a preview is found
    // even when there is no settings element around it.
    const QDomElement preview = findElement(node, QStringLiteral("preview"));
    if (!preview.isNull() && preview.attribute(QStringLiteral("type")).toLower() == QLatin1String("image")
        && preview.attribute(QStringLiteral("encoding")) == QLatin1String("z64")) {
        // Only the formats the settings write or may hold; a picture that
        // does not decode (damaged, oversized) keeps the one we have.
        const QString format = preview.attribute(QStringLiteral("format"));
        if (isPreviewFormat(format)) {
            const QImage image = UIUtil::imageFromCompressedBase64(UIUtil::cdataText(preview), format.toLower());
            if (!image.isNull())
                m_preview = image;
        }
    }

    // Collects the kinds for which some node was accepted, which is the answer to the caller. A
    // requested kind that no node matched stays unset.
    StyleTypes read;
    const auto offer = [&](const QDomNode& current) {
        // One node is offered to every requested style, and the loop does not stop at the first
        // taker. If several nodes suit the same style, it reads each of them in document order.
        for (const StyleType type : fileOrder) {
            if (!types.testFlag(type))
                continue;
            StyleBase* found = style(type);
            if (!found || !found->canReadDom(current))
                continue;
            found->readFromDom(current);
            read |= type;
            // The first style read with a name wins, because m_title is no longer empty
            // afterwards. With no title attribute and an empty title, an idea map style named "A"
            // followed by a bib style named "B" gives the title "A". A title set before the read
            // is also kept.
            if (!titleGiven && m_title.isEmpty() && !found->name().isEmpty())
                setTitle(found->name());
            if (!descriptionGiven && m_description.isEmpty() && !found->description().isEmpty())
                setDescription(found->description());
        }
        // The page set-up is not one of the style kinds, so the requested types do not filter it.
        if (m_printSettings)
            m_printSettings->readDom(current);
    };
    // The start node itself is offered only to the page set-up. The walk for the styles begins at
    // its first child.
    if (m_printSettings)
        m_printSettings->readDom(node);
    // Every node below, in document order; iterative against deep nesting.
    QDomNode current = node.firstChild();
    while (!current.isNull()) {
        offer(current);
        if (current.hasChildNodes()) {
            current = current.firstChild();
            continue;
        }
        // Climb from the last node of a branch until there is a sibling to go to, but no higher
        // than a direct child of the start node. For children A (holding A1) and B the order is A,
        // A1, B; B has no next sibling and its parent is the start node, so the cursor becomes
        // null and the loop ends.
        while (current.nextSibling().isNull() && current.parentNode() != node)
            current = current.parentNode();
        current = current.nextSibling();
    }

    // Takes the texts just read as baselines, so the next change is compared with the loaded state
    // and not with the one before the read. It runs while m_reading is still set, since the flag
    // is restored only on return.
    connectStyles();
    return read;
}

// May be called repeatedly: the constructor calls it for a document and readDom() calls it after
// every read. Connections are made once, while the baseline texts are replaced each time.
void DocumentSettings::connectStyles()
{
    // All parts are checked before the first connection. If one is missing, nothing is connected
    // and the old baselines stay.
    for (const StyleKind& kind : styleKinds) {
        if (!style(kind.type))
            return;
    }
    if (!m_printSettings)
        return;

    // Finds the signals through the meta-object, so a new signal whose name contains "Changed" is
    // tracked without an entry here, and one named otherwise goes unnoticed. The slots take no
    // parameters, so signals with any arguments fit.
    const auto connectChanges = [this](QObject* source, const char* slotSignature) {
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot(slotSignature));
        const QMetaObject* sourceMeta = source->metaObject();
        // methodCount() includes inherited methods, so change signals declared in base classes are
        // connected too. This is also why QObject's own objectNameChanged has to be left out
        // below.
        for (int i = 0; i < sourceMeta->methodCount(); ++i) {
            const QMetaMethod signal = sourceMeta->method(i);
            if (signal.methodType() != QMetaMethod::Signal || !signal.name().contains("Changed")
                || signal.name() == "objectNameChanged")
                continue;
            // The unique connection makes repeated calls harmless. Without it, each further read
            // would add another call of the slot for every signal.
            connect(source, signal, this, slot, Qt::UniqueConnection);
        }
    };
    for (const StyleType type : connectOrder) {
        StyleBase* found = style(type);
        connectChanges(found, kindOf(type).slot);
        m_styleTexts[indexOf(type)] = found->toXmlString();
    }
    connectChanges(m_printSettings, "onPrintSettingsChanged()");
    m_printSettingsText = m_printSettings->toXmlString();
}

// The styles copy themselves with m_reading unset, so their change signals are handled as usual:
// with a document and an idle undo stack, a copy can leave undo steps.
void DocumentSettings::copyFrom(const DocumentSettings* other)
{
    if (!other)
        return;
    // Checks this object's styles before the first assignment, so a missing one does not leave a
    // half-made copy. The Testwright style is exempt because it is not copied.
    for (const StyleKind& kind : styleKinds) {
        if (kind.type != TestwrightStyleType && !style(kind.type))
            return;
    }
    setTitle(other->m_title);
    setDescription(other->m_description);
    setPreview(other->m_preview);
    m_ideaMapStyle->copyFrom(other->ideaMapStyle());
    m_textViewStyle->copyFrom(other->textViewStyle());
    m_bibStyle->copyFrom(other->bibStyle());
    m_imageStyle->copyFrom(other->imageStyle());
    m_tocStyle->copyFrom(other->tocStyle());
    m_presentationStyle->copyFrom(other->presentationStyle());
    m_webExportStyle->copyFrom(other->webExportStyle());
    m_tableStyle->copyFrom(other->tableStyle());
}

// Recording changes.

QString DocumentSettings::senderSignalName() const
{
    // Qt knows the sender only while a slot called by a signal is running, so this has to be
    // called from within the on...Changed() slots, directly or through handleStyleChange().
    const QObject* source = sender();
    const int index = senderSignalIndex();
    // A direct call of a slot has no sender. The empty name makes the handlers skip the undo
    // record, but they still update the baseline and emit.
    if (!source || index < 0)
        return QString();
    return QString::fromLatin1(source->metaObject()->method(index).name());
}

// Example: the baseline is text A and a signal arrives with the style now at B. A step holding A
// is recorded and B becomes the baseline. A second signal for the same change finds B equal to B,
// so it records nothing, but views are still told to refresh.
void DocumentSettings::handleStyleChange(StyleType type)
{
    // readDom() sets new baselines at its end, so signals sent while it reads can be dropped here.
    if (!m_document || m_reading)
        return;
    StyleBase* changed = style(type);
    if (!changed)
        return;
    const int index = indexOf(type);
    const QString current = changed->toXmlString();
    const QString signalName = senderSignalName();
    // A signal that leaves the written style as it was would make an undo
    // step that does nothing.
    if (!signalName.isEmpty() && current != m_styleTexts[index])
        recordStyleChange(type, QLatin1String(kindOf(type).undoPrefix) + signalName, m_styleTexts[index]);
    // Has to follow the recording, which needs the old text. It also runs when nothing was
    // recorded, for instance during an undo, so that the next step starts from the state the undo
    // left.
    m_styleTexts[index] = current;

    switch (type) {
    case IdeaMapStyleType:
        emit ideaMapStyleChanged();
        break;
    case TextViewStyleType:
        emit textViewStyleChanged();
        break;
    case BibStyleType:
        emit bibStyleChanged();
        break;
    case PresentationStyleType:
        emit presentationStyleChanged();
        break;
    case TOCStyleType:
        emit tocStyleChanged();
        break;
    case ImageStyleType:
        emit imageStyleChanged();
        break;
    case WebExportStyleType:
        emit webExportStyleChanged();
        break;
    case TestwrightStyleType:
        emit testwrightStyleChanged();
        break;
    case TableStyleType:
        emit tableStyleChanged();
        break;
    // Not reached in practice, since style() returns null for this value above. Naming it lets the
    // switch cover the whole enum without a default.
    case AllStyleTypes:
        return;
    }
    emit documentSettingsChanged();
}

// Decides only about recording. When it is false the handlers still move the baseline and emit
// their signals, so views follow an undo or redo as well.
bool DocumentSettings::canRecord() const
{
    // While the stack undoes or redoes, the change is the stack's own.
    return m_document && m_document->undoStack() && m_document->isUndoIdle();
}

void DocumentSettings::recordStyleChange(StyleType type, const QString& text, const QString& previousStyle)
{
    if (!canRecord())
        return;
    // The operation gets the label, the kind and the XML text from before the change; the new text
    // is not passed.
    m_document->undoStack()->push(new DocumentStyleChangeOp(m_document, text, type, previousStyle));
}

void DocumentSettings::recordPrintSettingsChange(const QString& text, const QString& previousSettings)
{
    if (!canRecord())
        return;
    m_document->undoStack()->push(new DocumentPrintSettingsChangeOp(m_document, text, previousSettings));
}

// This slot and its siblings exist to supply the kind, which the signal does not carry. They are
// connected by the signature strings in styleKinds, so renaming one means changing its row too.
void DocumentSettings::onIdeaMapStyleChanged()
{
    handleStyleChange(IdeaMapStyleType);
}

void DocumentSettings::onImageStyleChanged()
{
    handleStyleChange(ImageStyleType);
}

void DocumentSettings::onTextViewStyleChanged()
{
    handleStyleChange(TextViewStyleType);
}

void DocumentSettings::onBibStyleChanged()
{
    handleStyleChange(BibStyleType);
}

void DocumentSettings::onTocStyleChanged()
{
    handleStyleChange(TOCStyleType);
}

void DocumentSettings::onPresentationStyleChanged()
{
    handleStyleChange(PresentationStyleType);
}

void DocumentSettings::onWebExportStyleChanged()
{
    handleStyleChange(WebExportStyleType);
}

void DocumentSettings::onTestwrightStyleChanged()
{
    handleStyleChange(TestwrightStyleType);
}

void DocumentSettings::onTableStyleChanged()
{
    handleStyleChange(TableStyleType);
}

// Follows the same steps as handleStyleChange(), but separately, because the page set-up has no
// StyleType and so no row in the table and no place in m_styleTexts. connectStyles() finds this
// slot by its literal signature.
void DocumentSettings::onPrintSettingsChanged()
{
    if (!m_document || !m_printSettings || m_reading)
        return;
    const QString current = m_printSettings->toXmlString();
    const QString signalName = senderSignalName();
    // The dirty flag is not written: its signal after each value's would
    // otherwise be a second, empty undo step.
    if (!signalName.isEmpty() && current != m_printSettingsText)
        recordPrintSettingsChange(printSettingsUndoPrefix + signalName, m_printSettingsText);
    // Updated after the record has taken the old text, and also when nothing was recorded.
    m_printSettingsText = current;
    emit printSettingsChanged();
    emit documentSettingsChanged();
}

// Texts.

QString DocumentSettings::styleTypesToString(StyleTypes types)
{
    QStringList keys;
    // Follows the table and not the order in which flags were set: BibStyleType combined with
    // IdeaMapStyleType (4 + 1 = 5) gives "idea;bib". No flags give an empty string.
    for (const StyleKind& kind : styleKinds) {
        if (types.testFlag(kind.type))
            keys << QLatin1String(kind.key);
    }
    return keys.join(QLatin1Char(';'));
}

DocumentSettings::StyleTypes DocumentSettings::styleTypesFromString(const QString& text)
{
    StyleTypes types;
    // Parts are compared whole and without trimming: "bib;idea;other" gives 4 + 1 = 5, while "
    // bib" with a leading space matches nothing. Repeated keys set the same flag again, and an
    // empty text yields one empty part that matches no key.
    for (const QString& part : text.split(QLatin1Char(';'))) {
        for (const StyleKind& kind : styleKinds) {
            if (part == QLatin1String(kind.key))
                types |= kind.type;
        }
    }
    return types;
}

QString DocumentSettings::htmlTagsHelpText()
{
    // A single string, so it is translated as a whole. The first column escapes the angle brackets
    // to show the tags literally, and the second uses the real tags to show their effect, so the
    // text must be displayed as rich text.
    return tr("<br>The font can be changed using HTML style tags:<br><table>\n"
              "<tr><td>Tag</td><td>Output</td></tr>\n"
              "<tr><td>&lt;b&gt;text&lt;/b&gt;</td><td>Bold text, i.e. <b>bold</b></td></tr>\n"
              "<tr><td>&lt;i&gt;text&lt;/i&gt;</td><td>Italic text, i.e. <i>italic</i></td></tr>\n"
              "<tr><td>&lt;u&gt;text&lt;/u&gt;</td><td>Underlined text, i.e. <u>underlined</u></td></tr>\n"
              "<tr><td>&lt;em&gt;text&lt;/em&gt;</td><td>Emphasised text, i.e. <em>emphasised</em></td></tr>\n"
              "<tr><td>&lt;strong&gt;text&lt;/strong&gt;</td><td>Strong text, i.e. <strong>strong</strong></td></tr>\n"
              "<tr><td>&lt;sub&gt;text&lt;/sub&gt;</td><td>Subscripted text, i.e. <sub>sub</sub>scripted</td></tr>\n"
              "<tr><td>&lt;sup&gt;text&lt;/sup&gt;</td>"
              "<td>Superscripted text, i.e. <sup>super</sup>scripted</td></tr>\n"
              "</table>");
}

} // namespace Orbel::Document
