/*
 * Keeps an editable copy of one idea's text linked to the idea's document, colours it from the
 * text view style, and turns references, pictures and animations put into it into ideas of the
 * map. The constructor links the copy, hands it to the editor and configures the highlighter; from
 * then on style and lock signals drive the slots. Link checks look for the target beside the
 * edited idea and on the current layer. Inserting such content creates an idea, writes its anchor
 * into the text and links the idea to another, all within one operation.
 */
#include "editing/docui/ideatexteditwidget.h"

#include "app/base/container.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/ops/operationhandle.h"
#include "core/uiutil/animatedimage.h"
#include "editing/docui/idealinktext.h"
#include "editing/docui/ideatextlinkdialog.h"
#include "editing/docui/pastepayloads.h"
#include "editing/docui/textedithighlighter.h"
#include "editing/textedit/textimagedialog.h"
#include "editing/texteditoptions/texteditsettingscontainer.h"
#include "media/markup/anchortag.h"
#include "media/markup/imgtag.h"
#include "media/markup/texteditstyle.h"
#include "media/markup/uuidanchortag.h"
#include "media/textdocument/textdocumentrc.h"
#include "model/bibref/bibrefstruct.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"

#include <QUrl>

namespace Orbel::DocUI {

using Document::IdeaNode;
using FeatureMan::FeatureManager;
using FeatureMan::Features;

IdeaTextEditWidget::IdeaTextEditWidget(OrbelBase::Container* container, Document::DocumentObj* document,
                                       IdeaNode* idea, Orbel::Document::SpellCheckerInterface* spellChecker,
                                       int layer, QWidget* parent, UIUtil::ResourceContainer* resources,
                                       bool embedded, int width)
    : TextEditRC(spellChecker, parent, resources)
    , DocUIWidget(container, idea, layer)
    , m_document(document)
    , m_embedded(embedded)
{
    registerPastePayloadTypes();
    // The editor's own copy of the text; the idea's document and it pass
    // every change, cursor and default font on to each other. It goes with
    // the editor: a copy left behind would go on taking every change of the
    // idea's text.
    m_editorDocument = new UIUtil::TextDocumentRC(document, this);
    // Without an idea the copy stays unlinked, and no lock or style signals are connected.
    if (idea) {
        UIUtil::SharedTextDocument* ideaText = idea->textDocument();
        m_editorDocument->setDefaultFont(ideaText->defaultFont());
        UIUtil::SharedTextDocument::linkDocuments(ideaText, m_editorDocument, false);
    }
    if (TextEditOptionsUI::TextEditSettingsContainer* settings = TextEditOptionsUI::textEditSettings();
        settings && settings->autoBulletList())
        setAutoFormatting(QTextEdit::AutoBulletList);
    setAcceptRichText(true);
    if (embedded) {
        // Frame and scroll bars first: they narrow the viewport the text is
        // laid out for.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        UIUtil::placeHiddenTextEdit(this, width);
        UIUtil::keepTextLayoutAcrossShows(this);
    }
    // The editor takes the document only now, with its font, link and, when embedded, its final
    // viewport already in place, so earlier steps cause no layout of this text.
    setSharedDocument(m_editorDocument);
    connect(this, &TextEdit::keepCursorSelection, this, &IdeaTextEditWidget::handleKeepCursorSelection);
    refreshSpellChecking();

    // Held back until configured, so that the text is highlighted once.
    m_highlighter = new TextEditHighlighter(this, layer, idea, spellChecker, true);
    connect(this, &QTextEdit::cursorPositionChanged, m_highlighter, &TextEditHighlighter::handleCursorPositionChanged,
            Qt::UniqueConnection);
    connect(this, &QTextEdit::textChanged, m_highlighter, &TextEditHighlighter::handleTextChanged,
            Qt::UniqueConnection);

    if (idea) {
        // Later lock changes arrive through this signal; the state at construction is applied by
        // the last line of the constructor.
        connect(idea, &IdeaNode::isLockedChanged, this, &IdeaTextEditWidget::handleIsLockedChanged);
        if (Document::TextViewStyle* style = textViewStyle()) {
            using Document::TextViewStyle;
            connect(style, &TextViewStyle::textViewBackgroundColorChanged, this,
                    &IdeaTextEditWidget::handleTextViewColorChanged, Qt::UniqueConnection);
            connect(style, &TextViewStyle::textViewSelectionBackgroundColorChanged, this,
                    &IdeaTextEditWidget::handleTextViewColorChanged, Qt::UniqueConnection);
            connect(style, &TextViewStyle::textViewSelectionTextColorChanged, this,
                    &IdeaTextEditWidget::handleTextViewColorChanged, Qt::UniqueConnection);
            connect(style, &TextViewStyle::brokenLinkColorChanged, this,
                    &IdeaTextEditWidget::handleBrokenLinkColorChanged, Qt::UniqueConnection);
            applyTextViewColors();
            setBaseStyle(style->textViewTextFont(), style->textViewTextColor());
            connect(style, &TextViewStyle::showParagraphStructureChanged, this,
                    &IdeaTextEditWidget::setEnableParagraphStructureHighlighter, Qt::UniqueConnection);
            connect(style, &TextViewStyle::paragraphStructureStyleChanged, this,
                    &IdeaTextEditWidget::setParagraphStructureHighlighterStyle, Qt::UniqueConnection);
            connect(style, &TextViewStyle::paragraphStructureElementColorChanged, this,
                    &IdeaTextEditWidget::setParagraphStructureHighlighterElementColor, Qt::UniqueConnection);
        }
    }
    Document::TextViewStyle* style = textViewStyle();
    // Element 3 is the broken link colour, while 0 to 2 belong to the paragraph structure. Red
    // stands in when there is no style to ask.
    m_highlighter->setElementColor(3, style ? style->brokenLinkColor() : QColor(Qt::red));
    m_highlighter->setParagraphStructureEnabled(false);
    m_highlighter->resumeRehighlighting();
    if (style && style->showParagraphStructure()) {
        m_highlighter->setParagraphStructureEnabled(true);
        m_highlighter->setStyle(style->paragraphStructureStyle());
        for (int element = 0; element < 3; ++element)
            m_highlighter->setElementColor(element, style->paragraphStructureElementColor(element));
    }
    if (embedded) {
        setFitHeightToContents(false);
        setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    }
    backgroundColorEntry = true;
    // An editor without an idea is writable, since there is no lock to follow.
    setReadOnly(idea && idea->isLocked());
}

IdeaTextEditWidget::~IdeaTextEditWidget() = default;

Document::DocumentObj* IdeaTextEditWidget::documentObj() const
{
    return m_document;
}

UIUtil::TextDocumentRC* IdeaTextEditWidget::editorDocument() const
{
    return m_editorDocument;
}

// Looked up anew on each call, so it follows the idea's current settings. Null when the idea is
// gone or has no settings, which callers have to check.
Document::TextViewStyle* IdeaTextEditWidget::textViewStyle() const
{
    if (!m_idea)
        return nullptr;
    Document::DocumentSettings* settings = m_idea->documentSettings();
    return settings ? settings->textViewStyle() : nullptr;
}

// Reads all three colours from the style on each call; without a style the widget keeps the
// colours it has.
void IdeaTextEditWidget::applyTextViewColors()
{
    Document::TextViewStyle* style = textViewStyle();
    if (!style)
        return;
    // In the text view the colours go into the palette alone: a style sheet
    // on each of its bodies polishes every one anew.
    if (m_embedded)
        UIUtil::setTextEditPalette(this, style->textViewBackgroundColor(), style->textViewSelectionBackgroundColor(),
                                   style->textViewSelectionTextColor());
    else
        UIUtil::setTextEditColors(this, style->textViewBackgroundColor(), style->textViewSelectionBackgroundColor(),
                                  style->textViewSelectionTextColor());
}

TextEditHighlighter* IdeaTextEditWidget::highlighter() const
{
    return m_highlighter.data();
}

// Whether a link's target is visible depends on the layer. The highlighter got its own layer at
// construction, so without this call it would go on checking links against the old one.
void IdeaTextEditWidget::setLayer(int layer)
{
    DocUIWidget::setLayer(layer);
    if (m_highlighter)
        m_highlighter->setLinkCheckLayer(layer);
}

void IdeaTextEditWidget::setEnableParagraphStructureHighlighter(bool on)
{
    if (m_highlighter)
        m_highlighter->setParagraphStructureEnabled(on);
}

bool IdeaTextEditWidget::paragraphStructureHighlighterEnabled() const
{
    return m_highlighter && m_highlighter->paragraphStructureEnabled();
}

void IdeaTextEditWidget::setParagraphStructureHighlighterStyle(int style)
{
    if (m_highlighter)
        m_highlighter->setStyle(style);
}

void IdeaTextEditWidget::setParagraphStructureHighlighterElementColor(int element, const QColor& color)
{
    if (m_highlighter)
        m_highlighter->setElementColor(element, color);
}

// Three signals share this slot, for the background, the selection background and the selected
// text, so the argument does not tell which colour it is. All three are read from the style again
// instead.
void IdeaTextEditWidget::handleTextViewColorChanged(const QColor& color)
{
    Q_UNUSED(color)
    applyTextViewColors();
}

void IdeaTextEditWidget::handleBrokenLinkColorChanged(const QColor& color)
{
    if (m_highlighter)
        m_highlighter->setElementColor(3, color);
}

// The signal is connected for the edited idea alone, so the id needs no check.
void IdeaTextEditWidget::handleIsLockedChanged(const QUuid& id, bool locked)
{
    Q_UNUSED(id)
    setReadOnly(locked);
}

void IdeaTextEditWidget::openTextViewColorSettings() {}

// A QTextCursor moves along with edits to its document, so the kept selection stays on its text
// while other parts change. The next signal replaces it.
void IdeaTextEditWidget::handleKeepCursorSelection(const QTextCursor& cursor)
{
    m_keptSelection = cursor;
}

// The highlighter holds the checker it was given at construction, so it has to be handed the
// current one as well.
void IdeaTextEditWidget::handleSpellCheckerChanged()
{
    refreshSpellChecking();
    if (m_highlighter)
        m_highlighter->setSpellChecker(spellChecker());
}

bool IdeaTextEditWidget::canChangeBackgroundColor() const
{
    return true;
}

// The widget is not touched here. The style's change signal comes back through
// handleTextViewColorChanged, which applies the new colour. Without a style nothing happens.
void IdeaTextEditWidget::setBackgroundColor(const QColor& color)
{
    // Stored in the document's style, which recolours every editor of it.
    if (Document::TextViewStyle* style = textViewStyle())
        style->setTextViewBackgroundColor(color);
}

UIUtil::ImgTag IdeaTextEditWidget::editImage(const UIUtil::ImgTag& tag)
{
    return TextEditUI::TextImageDialog::editImage(this, tag, resourceContainer());
}

UIUtil::AnchorTag IdeaTextEditWidget::editHyperlink(const UIUtil::AnchorTag& tag)
{
    return IdeaTextLinkDialog::editLink(this, tag, m_idea, m_document);
}

bool IdeaTextEditWidget::canEditImages() const
{
    return !isReadOnly();
}

bool IdeaTextEditWidget::canEditHyperlinks() const
{
    return !isReadOnly();
}

bool IdeaTextEditWidget::notesEnabled() const
{
    return true;
}

// Asks only the parent of the edited idea, so a null id, an idea without a parent or a child that
// is not an idea gives null.
IdeaNode* IdeaTextEditWidget::siblingIdea(const QUuid& id) const
{
    if (!m_idea || id.isNull())
        return nullptr;
    Document::Node* parent = m_idea->parentNode();
    return parent ? Document::ideaNodeCast(parent->childById(id)) : nullptr;
}

// Only the part after "#" counts. "page.html" has no fragment, and "#top" has one that is not a
// UUID, so both give the null id, which callers take as an ordinary link.
QUuid IdeaTextEditWidget::anchoredId(const QString& href) const
{
    const QUrl url(href, QUrl::TolerantMode);
    if (!url.hasFragment())
        return QUuid();
    return QUuid::fromString(url.fragment());
}

// With the document gone the helper gets no idea and has to work from the href alone.
QString IdeaTextEditWidget::linkDisplayText(const QString& href) const
{
    return ideaLinkDisplayText(m_document ? m_idea.data() : nullptr, href);
}

// A missing target is reported before a hidden one, as visibility can only be asked of an idea
// that was found. Other links, and those whose target is found and visible, go to the base.
QString IdeaTextEditWidget::linkProblemText(const QString& href) const
{
    const QUuid id = anchoredId(href);
    if (!id.isNull() && m_idea) {
        const IdeaNode* other = siblingIdea(id);
        if (!other)
            return tr("Idea not found (deleted?)");
        if (!other->isVisible(m_layer))
            return tr("Idea not visible on this layer.");
    }
    return TextEditRC::linkProblemText(href);
}

// Makes the same tests as linkProblemText, and the two must stay in step: otherwise a link could
// be marked as broken without the matching reason, or the reverse.
bool IdeaTextEditWidget::isLinkValid(const QString& href) const
{
    const QUuid id = anchoredId(href);
    if (!id.isNull() && m_idea) {
        const IdeaNode* other = siblingIdea(id);
        if (!other || !other->isVisible(m_layer))
            return false;
    }
    return TextEditRC::isLinkValid(href);
}

// Writes the anchor at the text cursor and leaves the insertion selected. With no selection, the
// title "Plan" at position 10 adds a space, "[Plan]" and a space, 8 characters, so 10 to 18 ends
// up selected.
void IdeaTextEditWidget::insertIdeaAnchor(const QUuid& id, const QString& title)
{
    const QFont font = currentFont();
    const int start = textCursor().position();
    UIUtil::UuidAnchorTag anchor;
    anchor.name = QStringLiteral("a");
    anchor.setUuid(id);
    anchor.setText(QStringLiteral("[%1]").arg(title));
    // Non-breaking spaces keep the anchor apart from its neighbours, since HTML collapses plain
    // ones.
    textCursor().insertHtml(QStringLiteral("&nbsp;%1&nbsp;").arg(anchor.toString()));
    QTextCursor cursor = textCursor();
    const int end = cursor.position();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    // The inserted HTML brings its own formatting; setting the font on the selection gives the
    // anchor the font that was current before.
    setCurrentFont(font);
}

void IdeaTextEditWidget::insertIdeaReference(IdeaNode* idea)
{
    if (idea)
        insertIdeaAnchor(idea->id(), idea->title());
}

// Creates a reference idea, writes its anchor into the text and ties it to the bibliography idea.
// The operation handle lives until the method returns, so the early returns end the operation too.
void IdeaTextEditWidget::insertBibRef(const BibRefLib::BibRefStruct& reference)
{
    if (!m_idea || !m_document || isReadOnly())
        return;
    const OrbelUtil::OperationHandle operation = m_idea->startOperation(tr("Insert Bibliographic Reference"));
    Document::Node* parent = m_idea->parentNode();
    const UIUtil::Vec2D at = m_idea->position(m_layer);
    IdeaNode* created = Document::addReferenceIdea(parent, m_layer, at);
    if (!created)
        return;
    created->setBibRef(reference);
    // The title has to be set before insertIdeaReference, which copies it into the anchor: the tag
    // "Doe99" shows as "[Doe99]".
    created->setTitle(reference.tag());
    created->moveToFreePosition(m_layer, at.x, at.y);
    insertIdeaReference(created);
    IdeaNode* bibliography = m_idea->bibliographyIdea(m_layer, true);
    // Without a bibliography idea the new reference and its anchor stay, just without that link.
    if (!bibliography)
        return;
    // Asked before the new link exists. Afterwards the new idea, not yet collapsed, would itself
    // be among the linked ones and change the answer.
    const bool collapse = bibliography->hasCollapsedNeighbour(m_layer)
                          && bibliography->allLinkedIdeasCollapsed(m_layer);
    created->placeBeside(bibliography, m_layer);
    Document::addLinkBetween(parent, m_layer, created->id(), bibliography->id(), UIUtil::Vec2DList(), QUuid());
    created->placeAfterLastSibling(m_layer);
    if (collapse)
        created->setCollapsed(m_layer, true);
}

// Callers must have checked the idea and the document, started the operation and passed a created
// idea that is not null; nothing is tested here.
void IdeaTextEditWidget::linkNewIdea(IdeaNode* created, const QTextCursor& cursor)
{
    // The anchor is written at the editor's own cursor, so that is moved to the requested place
    // first.
    setTextCursor(cursor);
    insertIdeaReference(created);
    Document::addLinkBetween(m_idea->parentNode(), m_layer, m_idea->id(), created->id(), UIUtil::Vec2DList(),
                             QUuid());
    created->placeNear(m_layer, m_idea);
    created->placeAfterLastSibling(m_layer);
}

// Adds the picture as an idea of its own with an anchor in the text, or straight into the text
// when that feature is off or the idea or document is gone. A null image or a read-only editor
// changes nothing.
void IdeaTextEditWidget::insertImage(const QImage& image, const QTextCursor& cursor, const QString& name)
{
    if (image.isNull() || isReadOnly())
        return;
    if (!FeatureManager::isEnabled(Features::NewImageIdea) || !m_idea || !m_document) {
        TextEditRC::insertImage(image, cursor, name);
        return;
    }
    // The title also becomes the anchor's text, so a picture without a name still gets a readable
    // link.
    const QString title = name.isEmpty() ? tr("image") : name;
    const OrbelUtil::OperationHandle operation = m_idea->startOperation(tr("Insert Image Idea"));
    IdeaNode* created =
        Document::addImageIdeaWithImage(m_idea->parentNode(), m_layer, m_idea->position(m_layer), image, title);
    // If no idea was created, the text is left without an anchor, so no link points to nothing.
    if (created)
        linkNewIdea(created, cursor);
}

// Works like insertImage but creates a movie idea from the undecoded bytes.
void IdeaTextEditWidget::insertAnimation(const QByteArray& bytes, const QTextCursor& cursor, const QString& name)
{
    if (isReadOnly())
        return;
    if (!FeatureManager::isEnabled(Features::NewImageIdea) || !m_idea || !m_document) {
        // Text shows a still picture here, so the first frame is used. The base is named outright
        // because this class's insertImage would only repeat the test just made.
        TextEditRC::insertImage(UIUtil::firstFrameOfAnimation(bytes, QString()), cursor, name);
        return;
    }
    const QString title = name.isEmpty() ? tr("animation") : name;
    // One step, so that one undo never leaves a movie idea without its link.
    const OrbelUtil::OperationHandle operation = m_idea->startOperation(tr("Insert Image Idea"));
    IdeaNode* created =
        Document::addMovieIdea(m_idea->parentNode(), m_layer, m_idea->position(m_layer), bytes, title);
    if (created)
        linkNewIdea(created, cursor);
}

} // namespace Orbel::DocUI
