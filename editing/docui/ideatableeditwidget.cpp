/*
 * Binds the rich table editor to one idea's table and turns inserted pictures and references into
 * ideas next to it. The constructor attaches the table, takes over the text view's colours and,
 * when embedded, follows the idea's lock. Paste slots that act unpack their payload and end in an
 * image or reference insertion. Where that makes an idea, it is created, linked and placed while
 * one operation handle is held. The idea and the document are held weakly, so these paths check
 * both, and the read-only state, before touching them.
 */
#include "editing/docui/ideatableeditwidget.h"

#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/ops/operationhandle.h"
#include "core/uiutil/vec2d.h"
#include "editing/docui/idealinktext.h"
#include "editing/docui/ideatextlinkdialog.h"
#include "editing/docui/pastepayloads.h"
#include "media/markup/anchortag.h"
#include "media/markup/imgtag.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "tables/editor/tableimagedialog.h"
#include "tables/editor/tableview.h"
#include "tables/model/table.h"

#include <QDate>
#include <QFileInfo>
#include <QPalette>
#include <QUrl>

namespace Orbel::DocUI {

using Document::IdeaNode;
using FeatureMan::FeatureManager;
using FeatureMan::Features;

namespace {

// The table editor makes its ideas on the first layer, wherever it is
// shown.
constexpr int tableLayer = 0;

// The text of a web page reference's title: long addresses lose their
// scheme and are cut, so that the idea's title stays short.
QString webReferenceTitle(const QUrl& url)
{
    QString text = url.toString();
    if (text.size() > 20) {
        text.remove(QStringLiteral("http://"));
        text.remove(QStringLiteral("https://"));
        if (text.size() > 20)
            text = text.left(20) + QStringLiteral("...");
    }
    return IdeaTableEditWidget::tr("Reference to %1").arg(text);
}

} // namespace

IdeaTableEditWidget::IdeaTableEditWidget(OrbelBase::Container*, Document::DocumentObj* document, IdeaNode* idea,
                                         Orbel::Document::SpellCheckerInterface* spellChecker, QWidget* parent,
                                         UIUtil::ResourceContainer* resources, bool embedded)
    : TableEditRCSpell(idea, spellChecker, parent, resources, !embedded)
    , m_document(document)
    , m_idea(idea)
    , m_embedded(embedded)
{
    registerPastePayloadTypes();
    if (idea)
        setTable(qobject_cast<TableLib::Table*>(idea->ensureTable()));
    if (Document::TextViewStyle* style = textViewStyle()) {
        using Document::TextViewStyle;
        // All three colour signals share one slot, which can work because the slot ignores its
        // argument and reads every colour afresh.
        connect(style, &TextViewStyle::textViewBackgroundColorChanged, this,
                &IdeaTableEditWidget::handleTextViewColorChanged, Qt::UniqueConnection);
        connect(style, &TextViewStyle::textViewSelectionBackgroundColorChanged, this,
                &IdeaTableEditWidget::handleTextViewColorChanged, Qt::UniqueConnection);
        connect(style, &TextViewStyle::textViewSelectionTextColorChanged, this,
                &IdeaTableEditWidget::handleTextViewColorChanged, Qt::UniqueConnection);
        // The signals report later changes only, so the present colours are applied once by hand.
        handleTextViewColorChanged(style->textViewBackgroundColor());
    }
    if (embedded) {
        setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
        // An embedded table leaves scrolling to the text view around it.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        // In the text view nothing else follows the idea's lock for the
        // table; the editor window does it for its own.
        if (idea) {
            // The present lock is taken first, since the signal tells only of changes. Passing
            // this as the context object ends the connection with the editor, so the lambda can't
            // run on a destroyed one.
            setReadOnly(idea->isLocked());
            connect(idea, &IdeaNode::isLockedChanged, this, [this](const QUuid&, bool locked) { setReadOnly(locked); });
        }
    }
}

IdeaTableEditWidget::~IdeaTableEditWidget() = default;

IdeaNode* IdeaTableEditWidget::idea() const
{
    return m_idea.data();
}

Document::DocumentObj* IdeaTableEditWidget::documentObj() const
{
    return m_document.data();
}

Document::TextViewStyle* IdeaTableEditWidget::textViewStyle() const
{
    if (!m_idea)
        return nullptr;
    // The style is reached through the idea, so it is null without an idea or without document
    // settings; callers test for that.
    Document::DocumentSettings* settings = m_idea->documentSettings();
    return settings ? settings->textViewStyle() : nullptr;
}

bool IdeaTableEditWidget::canTakeContent() const
{
    return m_idea && m_document && !isReadOnly();
}

void IdeaTableEditWidget::handleTextViewColorChanged(const QColor&)
{
    // The cells follow the text view's colours, as an idea's text does.
    Document::TextViewStyle* style = textViewStyle();
    if (!style || !view())
        return;
    // Working on a copy of the view's palette keeps the roles not set here, and the disabled group
    // keeps its own colours.
    QPalette palette = view()->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, style->textViewBackgroundColor());
        palette.setColor(group, QPalette::Highlight, style->textViewSelectionBackgroundColor());
        palette.setColor(group, QPalette::HighlightedText, style->textViewSelectionTextColor());
    }
    view()->setPalette(palette);
}

void IdeaTableEditWidget::openTextViewColorSettings() {}

QString IdeaTableEditWidget::anchorToolTip(const QString& href)
{
    // Once the document is gone the idea is withheld as well, and the link text is made from the
    // address alone.
    return ideaLinkDisplayText(m_document ? m_idea.data() : nullptr, href);
}

void IdeaTableEditWidget::setDocumentBackgroundColor(const QColor& color)
{
    // Stored in the document's style, which recolours every editor of it.
    if (Document::TextViewStyle* style = m_document ? textViewStyle() : nullptr)
        style->setTextViewBackgroundColor(color);
}

UIUtil::ImgTag IdeaTableEditWidget::editImgTag(const UIUtil::ImgTag& tag)
{
    TableEditUI::TableImageDialog dialog(true, true, 1, imageStore(), this, 1, 0);
    dialog.editImage(tag);
    // 1 is the accepted result of a dialog; after a cancel the caller gets its own tag back
    // unchanged.
    return dialog.exec() == 1 ? dialog.imgTag() : tag;
}

UIUtil::AnchorTag IdeaTableEditWidget::editAnchorTag(const UIUtil::AnchorTag& tag)
{
    return IdeaTextLinkDialog::editLink(this, tag, m_idea, m_document);
}

bool IdeaTableEditWidget::canEditImages()
{
    return !isReadOnly();
}

bool IdeaTableEditWidget::canEditHyperlinks()
{
    return !isReadOnly();
}

void IdeaTableEditWidget::insertIdeaReference(IdeaNode*) {}

void IdeaTableEditWidget::insertImage(const QImage& image, const TableLib::TableCursor& cursor, const QString& name)
{
    if (image.isNull() || isReadOnly())
        return;
    // With the feature off, or the idea or document gone, the picture goes into the cell at the
    // cursor through the base class. Past this point the cursor is not used.
    if (!FeatureManager::isEnabled(Features::NewImageIdea) || !m_idea || !m_document) {
        TableEditRC::insertImage(image, cursor, name);
        return;
    }
    const QString title = name.isEmpty() ? tr("image") : name;
    // The handle lives to the end of the function, so creating, linking and placing the picture's
    // idea all happen inside one operation, on the early return too.
    const OrbelUtil::OperationHandle operation = m_idea->startOperation(tr("Insert Image Idea"));
    IdeaNode* created = Document::addImageIdeaWithImage(m_idea->parentNode(), tableLayer,
                                                        m_idea->position(tableLayer), image, title);
    if (!created)
        return;
    insertIdeaReference(created);
    // The link runs from the table idea to the new picture idea, and both lie under the same
    // parent node.
    Document::addLinkBetween(m_idea->parentNode(), tableLayer, m_idea->id(), created->id(), UIUtil::Vec2DList(),
                             QUuid());
    created->placeNear(tableLayer, m_idea);
    created->placeAfterLastSibling(tableLayer);
}

void IdeaTableEditWidget::insertBibRef(const BibRefLib::BibRefStruct& reference)
{
    if (!canTakeContent())
        return;
    const OrbelUtil::OperationHandle operation = m_idea->startOperation(tr("Insert Bibliographic Reference"));
    Document::Node* parent = m_idea->parentNode();
    // The table idea's position is where the new idea starts; it then moves to a free spot
    // searched from the same point.
    const UIUtil::Vec2D at = m_idea->position(tableLayer);
    IdeaNode* created = Document::addReferenceIdea(parent, tableLayer, at);
    if (!created)
        return;
    // The reference is stored first, then its tag becomes the idea's title.
    created->setBibRef(reference);
    created->setTitle(reference.tag());
    created->moveToFreePosition(tableLayer, at.x, at.y);
    insertIdeaReference(created);
    IdeaNode* bibliography = m_idea->bibliographyIdea(tableLayer, true);
    // Without a bibliography idea the new reference idea stays where it is, unlinked, and the
    // insertion still counts as done.
    if (!bibliography)
        return;
    created->placeBeside(bibliography, tableLayer);
    // The reference is linked to the bibliography, not to the table idea, unlike a picture.
    Document::addLinkBetween(parent, tableLayer, created->id(), bibliography->id(), UIUtil::Vec2DList(), QUuid());
    created->placeAfterLastSibling(tableLayer);
}

void IdeaTableEditWidget::pasteImage(const QVariant& payload)
{
    if (!canTakeContent())
        return;
    const auto picture = payload.value<ImagePastePayload>();
    // The base class is named outright to pass by this class's own insertImage, so the picture
    // stays in the cell even when new image ideas are on. Its name is the file name in the
    // address, up to the first dot: photo.small.png gives photo.
    TableEditRC::insertImage(picture.image, currentCursor(), QFileInfo(picture.url.path()).baseName());
}

void IdeaTableEditWidget::pasteImageIdea(const QVariant& payload)
{
    if (!canTakeContent())
        return;
    const auto picture = payload.value<ImagePastePayload>();
    // This goes through the override, so the picture becomes an idea when the feature allows it.
    // The path is fully decoded first, so a %20 in the file name reads as a space.
    insertImage(picture.image, currentCursor(), QFileInfo(picture.url.path(QUrl::FullyDecoded)).baseName());
}

void IdeaTableEditWidget::pasteAsBibRef(const QVariant&)
{
    // The reference formats are read by the import library, which sits
    // above the editors; pasted reference data reaches a table through it.
}

void IdeaTableEditWidget::pasteHyperlinkBib(const QVariant& url)
{
    // A variant that holds no address converts to an invalid one, and nothing is inserted.
    const QUrl address = url.toUrl();
    if (!canTakeContent() || !address.isValid())
        return;
    namespace Bib = BibRefLib::BibUtils;
    BibRefLib::BibRefStruct reference;
    reference.setRefType(Bib::RefWebPage);
    reference.setFieldUrl(Bib::FieldUrl, address, true);
    // The access date is the day of pasting, by the local clock.
    reference.setFieldDate(Bib::FieldAccessDate, QDate::currentDate(), true);
    reference.setFieldValue(Bib::FieldTitle, webReferenceTitle(address), true);
    insertBibRef(reference);
}

} // namespace Orbel::DocUI
