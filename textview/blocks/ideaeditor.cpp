#include "textview/blocks/ideaeditor.h"

#include "editing/docui/ideatexteditwidget.h"
#include "media/markup/texteditstyle.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "textview/blocks/ideabodyeditor.h"
#include "textview/blocks/ideaheadingidview.h"
#include "textview/blocks/ideatitleeditor.h"
#include "widgets/windows/nodewidgetactivationselector.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QList>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Orbel::TView {

using Document::IdeaNode;

namespace {

// The measures of the fonts the estimates use, during the outermost pass.
// A view has a font per heading level and one for the text: short lists
// compared font by font are cheaper than hashing each font asked. Headings
// and texts are kept apart and the font last found comes first, so that
// most questions are answered by the first comparison.
struct Measures
{
    int lineSpacing = 0;
    int averageCharWidth = 0;
};

struct FontMeasures
{
    QFont font;
    Measures measures;
};

// A style's heading font is chosen by the idea's level alone.
struct LevelMeasures
{
    const Document::TextViewStyle* style = nullptr;
    int level = 0;
    Measures measures;
};

struct MeasuredFonts
{
    QList<FontMeasures> headings;
    QList<FontMeasures> texts;
    QList<LevelMeasures> levels;
};

constexpr qsizetype maxMeasuredFonts = 16;
MeasuredFonts* g_measured = nullptr;
int g_passDepth = 0;
// The column told in this pass that a block estimates another height: it
// places its blocks once on a later turn however often it hears it, and a
// refresh of every block told it thousands of times.
const QWidget* g_toldColumn = nullptr;

Measures measure(const QFont& font, bool withCharWidth)
{
    const QFontMetrics metrics(font);
    return { metrics.lineSpacing(), withCharWidth ? metrics.averageCharWidth() : 0 };
}

// The line spacing and, for a text font, the average character width.
Measures measuresOf(const QFont& font, bool text)
{
    if (!g_measured)
        return measure(font, text);
    QList<FontMeasures>& known = text ? g_measured->texts : g_measured->headings;
    for (qsizetype i = 0; i < known.size(); ++i) {
        if (known.at(i).font == font) {
            if (i > 0)
                known.move(i, 0);
            return known.at(0).measures;
        }
    }
    const Measures measured = measure(font, text);
    if (known.size() < maxMeasuredFonts)
        known.prepend({ font, measured });
    return measured;
}

// The measures of the idea's heading font on the layer; during a pass found
// by the style and the level that choose it, without making the font.
Measures headingMeasuresOf(const IdeaNode* idea, int layer)
{
    if (!g_measured)
        return measure(idea->textViewHeadingFont(layer), false);
    const Document::DocumentSettings* settings = idea->documentSettings();
    const Document::TextViewStyle* style = settings ? settings->textViewStyle() : nullptr;
    const int level = idea->level(layer);
    for (const LevelMeasures& known : std::as_const(g_measured->levels)) {
        if (known.level == level && known.style == style)
            return known.measures;
    }
    const Measures measured = measuresOf(idea->textViewHeadingFont(layer), false);
    if (g_measured->levels.size() < maxMeasuredFonts)
        g_measured->levels.append({ style, level, measured });
    return measured;
}

} // namespace

IdeaEditor::EstimatePass::EstimatePass()
{
    if (g_passDepth++ == 0)
        g_measured = new MeasuredFonts();
}

IdeaEditor::EstimatePass::~EstimatePass()
{
    if (--g_passDepth == 0) {
        delete g_measured;
        g_measured = nullptr;
        g_toldColumn = nullptr;
    }
}

IdeaEditor::IdeaEditor(QWidget* parent, OrbelBase::Container* container, UIUtil::ResourceContainer* resources,
                       Document::Node* documentNode, const QUuid& ideaId, int layer)
    : IdeaEditorWidget(parent, container, resources, documentNode, ideaId, layer, true, Follows::BlockOnly)
{
    IdeaNode* bound = idea();
    if (!bound)
        return;
    connect(bound, &Document::Node::stateChanged, this, &IdeaEditor::handleNodeStateChanged);
    // A save asks every editor for what it holds: the title being typed
    // reaches the idea before the file is written.
    connect(bound, &Document::Node::getMyValuesFromClients, this, &IdeaEditor::setSafe);
    setAccessibleName(tr("%1 - Idea Editor").arg(bound->title()));
    // No fixed height: the column asks placedHeight, and ten thousand size
    // limits set (and set again on every layer switch) each asked the
    // column to place its blocks.
}

IdeaEditor::~IdeaEditor() = default;

int IdeaEditor::estimatedHeight(int width) const
{
    IdeaNode* bound = idea();
    if (!bound)
        return 0;
    const Measures heading = headingMeasuresOf(bound, m_layer);
    int height = bound->showTitleInTextView(m_layer) ? heading.lineSpacing + 8 : 0;
    if (bound->ideaType() == 1) {
        const Measures text = measuresOf(Document::defaultTextFont(bound), true);
        const int characters = bound->bodyWordCount() * 6;
        const int perLine = qMax(20, qMax(width, 200) / qMax(1, text.averageCharWidth));
        height += (qMax(1, (characters + perLine - 1) / perLine)) * text.lineSpacing + 8;
    }
    return height;
}

int IdeaEditor::placedHeight(int width) const
{
    if (m_partsMade)
        return -1;
    if (m_keptHeight >= 0)
        return m_keptHeight;
    if (m_estimateWidth != width) {
        m_estimate = estimatedHeight(width);
        m_estimateWidth = width;
    }
    return m_estimate;
}

bool IdeaEditor::ensureParts()
{
    IdeaNode* bound = idea();
    if (!bound)
        return false;
    if (m_partsMade)
        return true;
    m_partsMade = true;
    m_keptHeight = -1;
    // The parts are laid out for the column's width, also in a block far
    // from the visible part that the column has not moved there yet.
    if (parentWidget() && parentWidget()->width() != width())
        resize(parentWidget()->width(), height());
    if (!m_activationSelector)
        m_activationSelector = new Document::NodeWidgetActivationSelector(this, bound, this, true);
    OrbelBase::Container* owner = container();
    UIUtil::ResourceContainer* resources = resourceContainer();
    Document::Node* holder = documentNode();

    m_headingIdView = new IdeaHeadingIdView(this, owner, resources, holder, ideaId(), m_layer);
    connect(m_headingIdView, &IdeaEditorWidget::ensureVisible, this, &IdeaEditor::handleHeadingIdViewEnsureVisible);
    connect(m_headingIdView, qOverload<bool>(&IdeaHeadingIdView::selectionChanged), this,
            qOverload<bool>(&IdeaEditor::selectionChanged));
    connect(m_headingIdView, qOverload<>(&IdeaHeadingIdView::selectionChanged), this,
            qOverload<>(&IdeaEditor::selectionChanged));

    m_titleEditor = new IdeaTitleEditor(this, owner, resources, holder, ideaId(), m_layer);
    connect(m_titleEditor, qOverload<>(&IdeaEditorWidget::nextEditor), this,
            qOverload<>(&IdeaEditor::focusOnBodyEdit));
    connect(m_titleEditor, qOverload<int>(&IdeaEditorWidget::nextEditor), this,
            qOverload<int>(&IdeaEditor::focusOnBodyEdit));
    connect(m_titleEditor, &IdeaEditorWidget::previousEditor, this, &IdeaEditor::emitPreviousIdeaEditor);
    connect(m_titleEditor, &IdeaEditorWidget::ensureVisible, this, &IdeaEditor::handleTitleEditEnsureVisible);
    connect(m_titleEditor, qOverload<bool>(&IdeaTitleEditor::selectionChanged), this,
            qOverload<bool>(&IdeaEditor::selectionChanged));
    connect(m_titleEditor, qOverload<>(&IdeaTitleEditor::selectionChanged), this,
            qOverload<>(&IdeaEditor::selectionChanged));

    m_bodyEditor = new IdeaBodyEditor(this, owner, resources, holder, ideaId(), m_layer);
    connect(m_bodyEditor, qOverload<const QString&>(&IdeaBodyEditor::anchorClicked), this,
            qOverload<const QString&>(&IdeaEditor::anchorClicked));
    connect(m_bodyEditor, qOverload<const QUuid&>(&IdeaBodyEditor::anchorClicked), this,
            qOverload<const QUuid&>(&IdeaEditor::anchorClicked));
    connect(m_bodyEditor, &IdeaBodyEditor::anchorDoubleClicked, this, &IdeaEditor::anchorDoubleClicked);
    connect(m_bodyEditor, &IdeaBodyEditor::resetAllTextBackgroundColor, this,
            &IdeaEditor::resetAllTextBackgroundColor);
    connect(m_bodyEditor, &IdeaEditorWidget::previousEditor, this, &IdeaEditor::focusOnTitleEdit);
    connect(m_bodyEditor, qOverload<int>(&IdeaEditorWidget::nextEditor), this, &IdeaEditor::emitNextIdeaEditor);
    connect(m_bodyEditor, &IdeaEditorWidget::ensureVisible, this, &IdeaEditor::handleBodyEditEnsureVisible);
    connect(m_bodyEditor, qOverload<bool>(&IdeaBodyEditor::selectionChanged), this,
            qOverload<bool>(&IdeaEditor::selectionChanged));
    connect(m_bodyEditor, qOverload<>(&IdeaBodyEditor::selectionChanged), this,
            qOverload<>(&IdeaEditor::selectionChanged));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* headingRow = new QHBoxLayout();
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->setSpacing(0);
    headingRow->addWidget(m_headingIdView, 0);
    headingRow->addWidget(m_titleEditor, 1);
    layout->addLayout(headingRow, 0);
    layout->addWidget(m_bodyEditor, 1);
    // The number and title show as they are made; the body, which the
    // layout would show only on the next turn, shows with them: the block
    // is placed with its whole height at once, and a layer switch on that
    // next turn does not show it inside the block instead.
    if (isVisible() && !m_bodyEditor->testAttribute(Qt::WA_WState_ExplicitShowHide))
        m_bodyEditor->show();
    emit partsMade(ideaId());
    return true;
}

bool IdeaEditor::releaseParts(int keptHeight)
{
    if (!m_partsMade || hasFocusInside())
        return false;
    setSafe();
    // The block keeps the height it has: blocks below it do not move.
    const int kept = keptHeight >= 0 ? keptHeight : height();
    delete m_headingIdView.data();
    delete m_titleEditor.data();
    delete m_bodyEditor.data();
    delete layout();
    m_partsMade = false;
    m_keptHeight = kept;
    return true;
}

IdeaHeadingIdView* IdeaEditor::headingIdView() const
{
    return m_headingIdView.data();
}

IdeaTitleEditor* IdeaEditor::titleEditor() const
{
    return m_titleEditor.data();
}

IdeaBodyEditor* IdeaEditor::bodyEditor() const
{
    return m_bodyEditor.data();
}

QTextEdit* IdeaEditor::titleTextEdit() const
{
    return m_titleEditor ? m_titleEditor->textEdit() : nullptr;
}

QTextEdit* IdeaEditor::bodyTextEdit() const
{
    return m_bodyEditor ? m_bodyEditor->textEdit() : nullptr;
}

bool IdeaEditor::hasTextEdits() const
{
    if (!m_partsMade)
        return idea() != nullptr;
    return titleTextEdit() || bodyTextEdit();
}

bool IdeaEditor::hasFocusInside() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void IdeaEditor::setLayer(int layer)
{
    if (layer == m_layer)
        return;
    // Shown or hidden once, when the parts know the layer too: asked before,
    // a block could hide and show again, laying out its parts each time.
    m_layer = layer;
    // The number and the title show in their refresh, with their new font
    // and text: shown here, each laid its block out at once with the old
    // ones, and again after the refresh.
    for (IdeaEditorWidget* part : {static_cast<IdeaEditorWidget*>(m_headingIdView.data()),
                                   static_cast<IdeaEditorWidget*>(m_titleEditor.data())}) {
        if (part)
            part->setLayerForRefresh(layer);
    }
    if (m_bodyEditor)
        m_bodyEditor->setLayer(layer);
    if (idea())
        setVisible(shouldBeVisible());
}

bool IdeaEditor::shouldBeVisible() const
{
    if (!m_partsMade)
        return ideaShownOnLayer();
    // The number last: making it is the dearest, and a number mostly
    // shows beside a title.
    return (m_titleEditor && m_titleEditor->shouldBeVisible()) || (m_bodyEditor && m_bodyEditor->shouldBeVisible())
        || (m_headingIdView && m_headingIdView->shouldBeVisible());
}

void IdeaEditor::refresh(int hint)
{
    if (!m_partsMade) {
        // Estimated anew for the column's width (a block far from the
        // visible part may not have been given it yet); the column hears
        // of it only when it differs.
        if (idea()) {
            const int width = parentWidget() ? parentWidget()->width() : this->width();
            const int before = m_keptHeight >= 0 ? m_keptHeight : m_estimateWidth >= 0 ? m_estimate : -1;
            m_keptHeight = -1;
            m_estimateWidth = -1;
            if (placedHeight(width) != before && (g_passDepth == 0 || g_toldColumn != parentWidget())) {
                if (g_passDepth > 0)
                    g_toldColumn = parentWidget();
                emit placedHeightChanged();
            }
        }
        return;
    }
    if ((hint & HeadingIdHint) && m_headingIdView)
        m_headingIdView->refresh(hint);
    if ((hint & TitleHint) && m_titleEditor)
        m_titleEditor->refresh(hint);
    if ((hint & BodyHint) && m_bodyEditor)
        m_bodyEditor->refresh(hint);
}

void IdeaEditor::setSafe()
{
    if (m_headingIdView)
        m_headingIdView->setSafe();
    if (m_titleEditor)
        m_titleEditor->setSafe();
    if (m_bodyEditor)
        m_bodyEditor->setSafe();
}

void IdeaEditor::setFocusAt(int column, bool inBody)
{
    if (!ensureParts())
        return;
    if (inBody && bodyTextEdit())
        m_bodyEditor->setFocusAt(column, true);
    else if (m_titleEditor)
        m_titleEditor->setFocusAt(column, false);
}

void IdeaEditor::zoomIn(int steps)
{
    if (m_headingIdView)
        m_headingIdView->zoomIn(steps);
    if (m_titleEditor)
        m_titleEditor->zoomIn(steps);
    if (m_bodyEditor)
        m_bodyEditor->zoomIn(steps);
}

void IdeaEditor::zoomOut(int steps)
{
    if (m_headingIdView)
        m_headingIdView->zoomOut(steps);
    if (m_titleEditor)
        m_titleEditor->zoomOut(steps);
    if (m_bodyEditor)
        m_bodyEditor->zoomOut(steps);
}

void IdeaEditor::focusOnBodyEdit()
{
    if (bodyTextEdit())
        m_bodyEditor->setFocusAt(-1, false);
    else
        emitNextIdeaEditor(0);
}

void IdeaEditor::focusOnBodyEdit(int pos)
{
    if (bodyTextEdit())
        m_bodyEditor->setFocusAt(pos, false);
    else
        emitNextIdeaEditor(pos);
}

void IdeaEditor::focusOnTitleEdit(int pos)
{
    if (m_titleEditor && m_titleEditor->isVisible())
        m_titleEditor->setFocusAt(pos, false);
    else
        emitPreviousIdeaEditor(pos);
}

void IdeaEditor::emitNextIdeaEditor(int pos)
{
    emit nextIdeaEditor(ideaId(), pos);
}

void IdeaEditor::emitPreviousIdeaEditor(int pos)
{
    emit previousIdeaEditor(ideaId(), pos);
}

void IdeaEditor::emitPartRect(QWidget* part, const QRect& rect)
{
    if (part)
        emit ensureVisible(ideaId(), rect.translated(part->pos()));
}

void IdeaEditor::handleHeadingIdViewEnsureVisible(const QRect& rect)
{
    emitPartRect(m_headingIdView, rect);
}

void IdeaEditor::handleTitleEditEnsureVisible(const QRect& rect)
{
    emitPartRect(m_titleEditor, rect);
}

void IdeaEditor::handleBodyEditEnsureVisible(const QRect& rect)
{
    emitPartRect(m_bodyEditor, rect);
}

void IdeaEditor::handleNodeStateChanged(int state)
{
    IdeaNode* bound = idea();
    if (state != 2 || !bound)
        return;
    handleNodeIdChanged(bound->id(), bound->id());
    handleNodeTitleChanged(bound->id(), bound->title());
}

void IdeaEditor::handleNodeTitleChanged(const QUuid&, const QString& title)
{
    setAccessibleName(tr("%1 - Idea Editor").arg(title));
}

bool IdeaEditor::handleNodeIdChanged(const QUuid&, const QUuid& newId)
{
    const QUuid oldId = ideaId();
    IdeaEditorWidget::handleNodeIdChanged(oldId, newId);
    if (oldId != newId)
        emit ideaIdChanged(oldId, newId);
    return true;
}

void IdeaEditor::handleOnActivated()
{
    IdeaEditorWidget::handleOnActivated();
    if (m_bodyEditor)
        m_bodyEditor->showActualContent();
}

void IdeaEditor::handleOnDeactivated()
{
    IdeaEditorWidget::handleOnDeactivated();
    if (!idea())
        return;
    if (QTextEdit* body = bodyTextEdit()) {
        QTextCursor cursor = body->textCursor();
        cursor.clearSelection();
        body->setTextCursor(cursor);
    }
    setSafe();
}

void IdeaEditor::clearFindHighlights()
{
    UIUtil::clearExtraSelections(titleTextEdit());
    UIUtil::clearExtraSelections(bodyTextEdit());
}

void IdeaEditor::resetBodyTextBackgroundColor()
{
    if (m_bodyEditor)
        m_bodyEditor->clearTextBackgroundColor();
}

int IdeaEditor::find(const QString& text, int flags, bool focus)
{
    Document::TextViewStyle* style = textViewStyle();
    if (!idea() || !style || text.isEmpty() || !ensureParts())
        return 0;
    const bool wholeWords = flags & 1;
    const bool caseSensitive = flags & 2;
    QTextEdit* title = titleTextEdit();
    QTextEdit* body = bodyTextEdit();
    if (flags & 8) {
        int count = 0;
        for (QTextEdit* edit : {title, body}) {
            if (edit)
                count += UIUtil::highlightTextOccurrences(edit, text, caseSensitive, wholeWords,
                                                          style->textViewFindTextColor(),
                                                          style->textViewFindBackgroundColor());
        }
        return count;
    }
    const bool forward = flags & 4;
    auto moveTo = [](QTextEdit* edit, QTextCursor::MoveOperation where) {
        if (!edit)
            return;
        QTextCursor cursor = edit->textCursor();
        cursor.movePosition(where);
        edit->setTextCursor(cursor);
    };
    auto search = [&](QTextEdit* edit) {
        return edit && UIUtil::findInTextEdit(edit, text, caseSensitive, wholeWords, forward);
    };
    const bool titleSelected = title && title->textCursor().hasSelection();
    const bool bodySelected = body && body->textCursor().hasSelection();
    QTextEdit* hit = nullptr;
    if (forward) {
        bool searchTitle = titleSelected || !bodySelected;
        if (searchTitle) {
            if (!titleSelected)
                moveTo(title, QTextCursor::Start);
            if (search(title))
                hit = title;
            else
                moveTo(title, QTextCursor::Start);
        }
        if (!hit && body) {
            if (searchTitle)
                moveTo(body, QTextCursor::Start);
            if (search(body))
                hit = body;
            else
                moveTo(body, QTextCursor::Start);
        }
    } else {
        bool searchBody = body && (bodySelected || !titleSelected);
        if (searchBody) {
            if (!bodySelected)
                moveTo(body, QTextCursor::End);
            if (search(body))
                hit = body;
            else
                moveTo(body, QTextCursor::Start);
        }
        if (!hit && title) {
            if (searchBody || !titleSelected)
                moveTo(title, QTextCursor::End);
            if (search(title))
                hit = title;
            else
                moveTo(title, QTextCursor::Start);
        }
    }
    if (!hit)
        return 0;
    emit ensureVisible(ideaId(), hit->cursorRect().translated(hit->mapTo(this, QPoint(0, 0))));
    if (focus)
        hit->setFocus(Qt::OtherFocusReason);
    return 1;
}

} // namespace Orbel::TView
