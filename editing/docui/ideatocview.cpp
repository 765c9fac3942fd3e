/*
 * Shows a table of contents as a title field above a table whose rows come from the model. Title
 * changes run both ways between the field and the idea, while a change of the idea's contents
 * rebuilds the model. Clicks are turned from a row into an id and then into the living idea, which
 * is selected on the map or announced through a signal. The context menu remembers the level it
 * was opened on, and the toggle later applies it to the document's style.
 */
#include "editing/docui/ideatocview.h"

#include "editing/docui/ideaviewsupport.h"
#include "model/idea/ideanode.h"
#include "model/models/ideatocmodel.h"
#include "model/settings/documentsettings.h"
#include "model/style/tocstyle.h"
#include "widgets/fit/tableviewautoresizer.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace Orbel::DocUI {

using Document::IdeaNode;

namespace {

Document::TOCStyle* tocStyleOf(const IdeaNode* idea)
{
    Document::DocumentSettings* settings = idea ? idea->documentSettings() : nullptr;
    return settings ? settings->tocStyle() : nullptr;
}

} // namespace

IdeaTOCView::IdeaTOCView(OrbelBase::Container* container, IdeaNode* idea, QWidget* parent, bool showTitle,
                         int layer)
    : QWidget(parent)
    , DocUIWidget(container, idea, layer)
    , m_model(new Document::IdeaTOCModel(idea, layer, this))
    , m_showTitle(showTitle)
{
    m_ui.setupUi(this);
    connect(m_model, &QAbstractItemModel::modelReset, this, &IdeaTOCView::tableChanged);
    grabTouchScrolling(m_ui.tableOfContentsTV);
    if (!showTitle) {
        m_ui.titleTL->hide();
        m_ui.titleLE->hide();
    }
    // The view can be built without an idea: the title stays empty and nothing is connected to an
    // idea.
    if (idea) {
        m_ui.titleLE->setText(idea->title());
        setWindowTitle(idea->title());
    }
    applyTextFieldFont(m_ui.titleLE);
    applyTextFieldFont(m_ui.tableOfContentsTV);

    QTableView* table = m_ui.tableOfContentsTV;
    connect(m_ui.titleLE, &QLineEdit::editingFinished, this, &IdeaTOCView::onTitleEditingFinished);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this, &IdeaTOCView::handleCustomContextMenuRequest);
    if (idea) {
        connect(idea, &Document::Node::titleChanged, this, &IdeaTOCView::onIdeaNodeTitleChanged);
        connect(idea, qOverload<>(&Document::Node::contentsChanged), this, &IdeaTOCView::onIdeaNodeContentsChanged);
        connect(idea, &Document::DrawableNode::isLockedChanged, this, &IdeaTOCView::setReadOnly);
    }
    if (QWidget* host = parentWidget())
        connect(m_ui.closePB, &QPushButton::clicked, host, &QWidget::close);

    table->setModel(m_model);
    m_ui.closePB->hide();
    fitColumnsToContents(table);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->show();
    table->verticalHeader()->hide();
    // The indicator is set before sorting is switched on, because setSortingEnabled sorts at once
    // by the current indicator. The rows thus start in ascending order of the first column.
    table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    table->setSortingEnabled(true);
    connect(table, &QTableView::doubleClicked, this, &IdeaTOCView::onDoubleClicked);
    connect(table, &QTableView::clicked, this, &IdeaTOCView::onClicked);
    if (!showTitle)
        new UIUtil::TableViewAutoResizer(table, false, true, false, false, true, false, true, false, false, 0, 0);
    // The model built its rows when it was made: a second build would double
    // the cost of opening the contents of a large map.
    emit tableChanged();
    layout()->setSizeConstraint(QLayout::SetMinAndMaxSize);
}

IdeaTOCView::~IdeaTOCView()
{
    // The field loses the focus while the view goes: nothing is written then.
    m_ui.titleLE->disconnect(this);
}

// The view and the model each keep a layer, so both have to be told.
void IdeaTOCView::setLayer(int layer)
{
    DocUIWidget::setLayer(layer);
    m_model->setLayer(layer);
}

void IdeaTOCView::setCloseButtonHidden(bool hidden)
{
    m_ui.closePB->setHidden(hidden);
}

void IdeaTOCView::onIdeaNodeContentsChanged()
{
    m_model->rebuild();
    emit tableChanged();
}

void IdeaTOCView::setReadOnly(const QUuid&, bool) {}

// Setting the text from code does not emit editingFinished, so a title that comes from the idea is
// not written back to it.
void IdeaTOCView::onIdeaNodeTitleChanged(const QUuid&, const QString& title)
{
    m_ui.titleLE->setText(title);
    setWindowTitle(title);
}

// An embedded view has its title field hidden, and the check keeps it from overwriting the idea's
// title.
void IdeaTOCView::onTitleEditingFinished()
{
    if (IdeaNode* bound = idea(); bound && m_showTitle)
        bound->setTitle(m_ui.titleLE->text());
}

// The row's id is looked up afresh among the siblings of the bound idea, so a row whose idea has
// been deleted gives null and the click handlers do nothing.
IdeaNode* IdeaTOCView::rowIdea(int row) const
{
    IdeaNode* bound = idea();
    const QUuid id = m_model->ideaId(row);
    if (!bound || id.isNull())
        return nullptr;
    return Document::ideaNodeCast(bound->siblingById(id));
}

void IdeaTOCView::onDoubleClicked(const QModelIndex& index)
{
    if (IdeaNode* listed = rowIdea(index.row()))
        emit anchorClicked(listed->id());
}

void IdeaTOCView::onClicked(const QModelIndex& index)
{
    IdeaNode* listed = rowIdea(index.row());
    if (!listed)
        return;
    // The map's selection is cleared first, so the listed idea does not just join what was
    // selected before.
    if (Document::Node* map = listed->parentNode())
        map->clearSelection();
    listed->setSelected(true, false);
}

QMenu* IdeaTOCView::createWordCountMenu(const QPoint& viewportPoint)
{
    Document::TOCStyle* style = tocStyleOf(idea());
    if (!style)
        return nullptr;
    const QModelIndex index = m_ui.tableOfContentsTV->indexAt(viewportPoint);
    // Only columns 3 to 5, the word counts, have a menu.
    if (!index.isValid() || index.column() < 3 || index.column() > 5)
        return nullptr;
    IdeaNode* listed = rowIdea(index.row());
    if (!listed)
        return nullptr;
    // Kept in a member because the action's slot gets no row and runs only after the menu is open.
    m_menuLevel = listed->level(m_layer) - 1;
    auto* menu = new QMenu(tr("Options"), this);
    const QString text = style->showWordCountMaxLevel() >= m_menuLevel ? tr("Hide word count at this level.")
                                                                       : tr("Show word count at this level.");
    QAction* action = menu->addAction(text);
    connect(action, &QAction::triggered, this, &IdeaTOCView::toggleShowWordCountAtLevel);
    return menu;
}

void IdeaTOCView::handleCustomContextMenuRequest(const QPoint& point)
{
    QMenu* menu = createWordCountMenu(point);
    if (!menu)
        return;
    // Each request builds a new menu owned by the view; without this attribute they would pile up
    // until the view goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_ui.tableOfContentsTV->viewport()->mapToGlobal(point));
}

void IdeaTOCView::toggleShowWordCountAtLevel()
{
    Document::TOCStyle* style = tocStyleOf(idea());
    if (!style)
        return;
    const int current = style->showWordCountMaxLevel();
    // The style holds one deepest level, not a flag per level. With 3 stored and the menu on level
    // 2, hiding stores 1, which hides level 3 too; with 1 stored, showing stores 2.
    style->setShowWordCountMaxLevel(current >= m_menuLevel ? m_menuLevel - 1 : m_menuLevel);
}

void IdeaTOCView::closeEvent(QCloseEvent* event)
{
    // setSafe is virtual, so a subclass gets its turn before the close event is handled.
    setSafe();
    QWidget::closeEvent(event);
}

} // namespace Orbel::DocUI
