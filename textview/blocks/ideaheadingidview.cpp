#include "textview/blocks/ideaheadingidview.h"

#include "core/global/ideanodetypes.h"
#include "editing/textedit/textedit.h"
#include "media/markup/texteditstyle.h"
#include "model/idea/ideanode.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "model/style/tocstyle.h"
#include "widgets/fit/texteditautoresizer.h"

#include <QTimer>

namespace Orbel::TView {

using Document::IdeaNode;

IdeaHeadingIdView::IdeaHeadingIdView(QWidget* parent, OrbelBase::Container* container,
                                     UIUtil::ResourceContainer* resources, Document::Node* documentNode,
                                     const QUuid& ideaId, int layer)
    : IdeaEditorWidget(parent, container, resources, documentNode, ideaId, layer, true)
    , EditMan::EditView(container)
    , ViewMan::ManagedFocusView(container)
    , TextEditRibbonViewHelper(container)
{
    if (!idea())
        return;
    if (Document::TextViewStyle* style = textViewStyle()) {
        using Document::TextViewStyle;
        for (auto signal : {&TextViewStyle::includeLabelNumbersInTextChanged,
                            &TextViewStyle::includeIdeaTitlesInTextChanged, &TextViewStyle::ideaTitlesUseColorChanged,
                            &TextViewStyle::ideaTitlesUseTextColorChanged,
                            &TextViewStyle::ideaTitlesUseFillColorChanged})
            connect(style, signal, this, &IdeaHeadingIdView::refreshAll);
        connect(style, &TextViewStyle::ideaTitlesMaxLevelChanged, this, &IdeaHeadingIdView::refreshAll);
        connect(style, &TextViewStyle::labelNumbersMaxLevelChanged, this, &IdeaHeadingIdView::refreshAll);
        connect(style, &TextViewStyle::textViewHeadingFontChanged, this, &IdeaHeadingIdView::refreshAll);
        connect(style, &TextViewStyle::textViewHeadingColorChanged, this, &IdeaHeadingIdView::refreshAll);
        connect(style, &TextViewStyle::textViewHeadingStyleChanged, this, &IdeaHeadingIdView::refreshAll);
    }
    // A number is never misspelt: the number edit gets no spell checker.
    m_edit = new TextEditUI::TextEdit(nullptr, this, false);
    m_edit->setAcceptRichText(false);
    m_edit->setReadOnly(true);
    m_edit->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_edit->setLineWrapMode(QTextEdit::NoWrap);
    connect(m_edit, &QTextEdit::selectionChanged, this, qOverload<>(&IdeaHeadingIdView::selectionChanged));
    connect(m_edit, qOverload<bool>(&TextEditUI::TextEdit::selectionChanged), this,
            qOverload<bool>(&IdeaHeadingIdView::selectionChanged));
    updateColors();
    new UIUtil::TextEditAutoResizer(m_edit, this, true, true, true, false, 2, 50);
    holdTextEdit(m_edit);
    EditMan::EditView::registerFocusWidget(this, this, true);
    RibbonMan::RibbonView::registerFocusWidget(this, this, true);
    ViewMan::ManagedFocusView::registerFocusWidget(this, this, true);
    refresh(EverythingHint);
}

IdeaHeadingIdView::~IdeaHeadingIdView() = default;

QTextEdit* IdeaHeadingIdView::textEdit() const
{
    return m_edit.data();
}

bool IdeaHeadingIdView::shouldBeVisible() const
{
    IdeaNode* bound = idea();
    return bound && shownWith(bound->headingIdString(m_layer));
}

bool IdeaHeadingIdView::shownWith(const QString& number) const
{
    IdeaNode* bound = idea();
    if (!bound || !bound->isVisible(m_layer))
        return false;
    Document::DocumentSettings* settings = bound->documentSettings();
    Document::TOCStyle* toc = settings ? settings->tocStyle() : nullptr;
    if (toc && !toc->ideaTypeUsesLabel(static_cast<Document::IdeaNodeTypes::IdeaNodeType>(bound->ideaType())))
        return false;
    return !number.isEmpty() && bound->showInTextView(m_layer) && bound->showTitleInTextView(m_layer);
}

QString IdeaHeadingIdView::numberText() const
{
    if (m_refreshPending)
        const_cast<IdeaHeadingIdView*>(this)->refresh(EverythingHint);
    return m_edit && isVisibleTo(parentWidget()) ? m_edit->toPlainText() : QString();
}

void IdeaHeadingIdView::scheduleRefresh()
{
    // Shown or hidden at once: the block's height and travel follow it.
    IdeaNode* bound = idea();
    if (m_edit && bound)
        setVisible(bound->showsLabelNumber(m_layer) && shouldBeVisible());
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refreshPending)
            refresh(EverythingHint);
    });
}

void IdeaHeadingIdView::refresh(int)
{
    m_refreshPending = false;
    IdeaNode* bound = idea();
    if (!m_edit || !bound)
        return;
    // A number that does not show keeps what it shows until it shows again:
    // its font and text are set then, and mostly they are the same again (a
    // layer switch and back). Each setting lays the edit out anew.
    if (!bound->isVisible(m_layer) || !bound->showsLabelNumber(m_layer) || !bound->showInTextView(m_layer)) {
        m_lookStale = true;
        hide();
        return;
    }
    const QString text = bound->headingIdString(m_layer);
    if (!shownWith(text)) {
        m_lookStale = true;
        hide();
        return;
    }
    showLook(text);
    setVisible(true);
}

void IdeaHeadingIdView::setVisible(bool visible)
{
    // However it comes to show, a number left as it was shows as it is now.
    if (visible && m_lookStale && m_edit && idea())
        showLook(idea()->headingIdString(m_layer));
    IdeaEditorWidget::setVisible(visible);
}

void IdeaHeadingIdView::showLook(const QString& text)
{
    IdeaNode* bound = idea();
    m_lookStale = false;
    updateLook(zoomedFont(bound->textViewHeadingFont(m_layer)));
    const QColor color = bound->textViewHeadingColor(m_layer);
    setToolTip(bound->tip());
    // The same number in the same colour is not set again: each setting lays
    // the edit out and fits its size anew. A new font needs no new text: the
    // text follows the edit's font (a layer switch changes many levels).
    // The text is set before the view shows: shown, it lays its block out
    // at once, so it shows with its final text and font, fitted at the show.
    if (text != m_shownText || color != m_shownColor) {
        m_edit->setTextColor(color);
        m_edit->setPlainText(text);
        m_shownText = text;
        m_shownColor = color;
    }
}

void IdeaHeadingIdView::handleOnDeactivated()
{
    IdeaEditorWidget::handleOnDeactivated();
    if (!idea() || !m_edit)
        return;
    QTextCursor cursor = m_edit->textCursor();
    cursor.clearSelection();
    m_edit->setTextCursor(cursor);
}

void IdeaHeadingIdView::handleDrawableNodeTextColorChanged(const QUuid&, const QColor&)
{
    refresh(EverythingHint);
}

void IdeaHeadingIdView::handleDrawableNodeFillColorChanged(const QUuid&, const QColor&)
{
    refresh(EverythingHint);
}

void IdeaHeadingIdView::handleIdeaNodeTypeConverted()
{
    refresh(EverythingHint);
}

void IdeaHeadingIdView::handleIdeaNodePriorityChanged(const QUuid&, int layer, int)
{
    if (layer == m_layer)
        scheduleRefresh();
}

void IdeaHeadingIdView::handleIdeaNodeLevelChanged(const QUuid&, int layer, int)
{
    if (layer == m_layer)
        scheduleRefresh();
}

void IdeaHeadingIdView::handleIdeaNodeHeadingIdChanged(const QUuid&, int, const QString&)
{
    scheduleRefresh();
}

void IdeaHeadingIdView::handleIdeaNodeShowTitleInTextViewChanged(const QUuid&, int, bool)
{
    scheduleRefresh();
}

bool IdeaHeadingIdView::hasSelection() const
{
    return m_edit && idea() && m_edit->textCursor().hasSelection();
}

void IdeaHeadingIdView::editCopy()
{
    if (m_edit && idea())
        m_edit->copy();
}

void IdeaHeadingIdView::editSelectAll()
{
    if (m_edit && idea())
        m_edit->selectAll();
}

void IdeaHeadingIdView::setShowParagraphStructure(bool show)
{
    if (Document::TextViewStyle* style = textViewStyle()) {
        setSafe();
        style->setShowParagraphStructure(show);
    }
}

bool IdeaHeadingIdView::showParagraphStructure() const
{
    Document::TextViewStyle* style = textViewStyle();
    return style && style->showParagraphStructure();
}

QStringList IdeaHeadingIdView::ribbonPages()
{
    IdeaNode* bound = idea();
    return bound ? ribbonContexts(bound->ideaType()) : QStringList();
}

} // namespace Orbel::TView
