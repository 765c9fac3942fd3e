/*
 * Shows the ideas of a set in a sortable table, with a title field and a list to choose the set.
 * The widgets come from outside through init, which has to run before the other methods, as
 * several use them untested. Data flows from the idea's signals to refresh, which rebuilds the
 * model; the model's reset then leads to keepSorted and tableChanged. User edits go the other way,
 * from the title field and the set list into the idea.
 */
#include "editing/docui/idealistview.h"

#include "editing/docui/ideaviewsupport.h"
#include "model/idea/ideanode.h"
#include "model/models/idealoimodel.h"
#include "widgets/fit/tableviewautoresizer.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace Orbel::DocUI {

using Document::IdeaNode;

IdeaSetListView::IdeaSetListView(OrbelBase::Container* container, IdeaNode* idea, QWidget* parent,
                                 bool windowMode, int layer)
    : QWidget(parent)
    , DocUIWidget(container, idea, layer)
    , m_windowMode(windowMode)
{
}

IdeaSetListView::~IdeaSetListView()
{
    // The field loses the focus while the view goes: nothing is written then.
    if (m_titleEdit)
        m_titleEdit->disconnect(this);
}

Document::IdeaLOIModel* IdeaSetListView::model() const
{
    return m_model.data();
}

// Expects the view to have its layout already, as the last line uses it untested. Without an idea
// the table and model are still set up, but no idea signals are connected.
void IdeaSetListView::init(const Parts& parts)
{
    m_table = parts.table;
    m_setList = parts.setList;
    m_titleEdit = parts.titleEdit;
    m_closeButton = parts.closeButton;
    IdeaNode* bound = idea();
    grabTouchScrolling(m_table);
    if (m_windowMode) {
        setFocusProxy(m_titleEdit);
    } else {
        parts.titleLabel->hide();
        m_titleEdit->hide();
    }
    if (bound) {
        m_titleEdit->setText(bound->title());
        setWindowTitle(bound->title());
    }
    fillSetList(m_setList, setNames(), bound ? ideaSet() : -1);
    applyTextFieldFont(m_titleEdit);
    applyTextFieldFont(m_table);
    m_closeButton->setIcon(docUIIcon(QStringLiteral("close")));

    // Connected only after the fields have their first values, so filling them is not taken for a
    // user's edit and written back.
    connect(m_titleEdit, &QLineEdit::editingFinished, this, &IdeaSetListView::onTitleEditingFinished);
    connect(m_setList, &QComboBox::currentIndexChanged, this, &IdeaSetListView::onSetIndexChanged);
    // The button closes the parent widget, not just this view. It stays hidden until
    // setCloseButtonHidden(false) is called.
    if (QWidget* host = parentWidget())
        connect(m_closeButton, &QPushButton::clicked, host, &QWidget::close);
    m_closeButton->hide();
    if (bound) {
        connect(bound, &Document::Node::titleChanged, this, &IdeaSetListView::onIdeaNodeTitleChanged);
        connect(bound, qOverload<>(&Document::Node::contentsChanged), this,
                &IdeaSetListView::onIdeaNodeContentsChanged);
        connect(bound, &Document::DrawableNode::isLockedChanged, this, &IdeaSetListView::onIdeaNodeIsLockedChanged);
        connectSetSignals();
    }
    connect(m_table, &QTableView::doubleClicked, this, &IdeaSetListView::onDoubleClicked);
    connect(m_table, &QTableView::clicked, this, &IdeaSetListView::onClicked);

    attachModel(makeModel(m_layer));
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    // Set before sorting is switched on, because enabling it sorts at once by the indicator: the
    // table starts in ascending order of column 0.
    m_table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    m_table->setSortingEnabled(true);
    if (!m_windowMode) {
        // Embedded, the table is as tall as its rows: the text view scrolls.
        new UIUtil::TableViewAutoResizer(m_table, false, true, false, false, true, false, true, false, false, 0, 0);
    }
    refresh();
    layout()->setSizeConstraint(QLayout::SetMinAndMaxSize);
}

// Puts a new model in place of the current one. The old one is released only after the table has
// let go of it, and through the event loop, so a signal it is still sending can finish.
void IdeaSetListView::attachModel(Document::IdeaLOIModel* model)
{
    Document::IdeaLOIModel* old = m_model;
    m_model = model;
    // Connected ahead of tableChanged, since slots run in the order of connection: by the time
    // this reset is announced the rows are sorted again.
    connect(model, &QAbstractItemModel::modelReset, this, &IdeaSetListView::keepSorted);
    connect(model, &QAbstractItemModel::modelReset, this, &IdeaSetListView::tableChanged);
    m_table->setModel(model);
    fitColumnsToContents(m_table);
    if (old)
        old->deleteLater();
}

// Rebuilding already announces the change through the model's reset, so tableChanged can come more
// than once for one refresh; receivers must cope with repeats.
void IdeaSetListView::refresh()
{
    if (!m_model)
        return;
    m_model->rebuild();
    emit tableChanged();
}

void IdeaSetListView::keepSorted()
{
    // A rebuild gives the rows in the list's own order: the order the
    // header shows is applied again (the sort itself resets the model).
    if (m_sorting || !m_model || !m_table->isSortingEnabled())
        return;
    // The sort resets the model and so calls this slot again; the flag ends that inner call, which
    // would otherwise sort without end.
    m_sorting = true;
    const QHeaderView* header = m_table->horizontalHeader();
    m_model->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
    m_sorting = false;
}

// The base class takes the layer first, even if no model exists yet. A model already on that layer
// is kept; otherwise a new one replaces it.
void IdeaSetListView::setLayer(int layer)
{
    DocUIWidget::setLayer(layer);
    if (!m_model || m_model->layer() == layer || !idea())
        return;
    attachModel(makeModel(layer));
    const int column = m_table->horizontalHeader()->sortIndicatorSection();
    // Sorted directly, as keepSorted only acts on a reset and the new model has not sent one since
    // it was attached.
    m_model->sort(column, m_table->horizontalHeader()->sortIndicatorOrder());
    emit tableChanged();
}

void IdeaSetListView::setCloseButtonHidden(bool hidden)
{
    m_closeButton->setHidden(hidden);
}

void IdeaSetListView::onIdeaNodeContentsChanged()
{
    refresh();
}

void IdeaSetListView::onIdeaNodeIsLockedChanged(const QUuid&, bool) {}

void IdeaSetListView::onIdeaNodeTitleChanged(const QUuid&, const QString& title)
{
    m_titleEdit->setText(title);
    setWindowTitle(title);
}

// Embedded, the title field is hidden, so its text is never written to the idea.
void IdeaSetListView::onTitleEditingFinished()
{
    if (IdeaNode* bound = idea(); bound && m_windowMode)
        bound->setTitle(m_titleEdit->text());
}

void IdeaSetListView::onIdeaNodeSetChanged(const QUuid&, int set)
{
    selectSetEntry(m_setList, set);
}

void IdeaSetListView::onDocumentSettingsStyleChanged()
{
    if (idea())
        fillSetList(m_setList, setNames(), ideaSet());
}

// The list reports -1 when it has no current entry, which must not be written as a set. The set
// comes from the entry's data, not from its position.
void IdeaSetListView::onSetIndexChanged(int index)
{
    if (idea() && index >= 0)
        writeSet(m_setList->itemData(index).toInt());
}

// Column 0 leads to the first idea that refers to the listed one, through anchorClicked; the other
// columns lead to the listed idea itself, through anchorDoubleClicked. The sort happens inside the
// model, so the table's row is the model's row and needs no mapping.
void IdeaSetListView::onDoubleClicked(const QModelIndex& index)
{
    IdeaNode* bound = idea();
    if (!bound || !m_model || !index.isValid())
        return;
    // Only ideas that still exist are led to.
    if (index.column() == 0) {
        const QUuid referring = m_model->referencingIdeaId(index.row(), 0);
        if (!referring.isNull() && Document::ideaNodeCast(bound->siblingById(referring)))
            emit anchorClicked(referring);
        return;
    }
    const QUuid listed = m_model->ideaId(index.row());
    if (!listed.isNull() && Document::ideaNodeCast(bound->siblingById(listed)))
        emit anchorDoubleClicked(listed);
}

void IdeaSetListView::onClicked(const QModelIndex&) {}

// setSafe comes first, while the view and its fields are still in place.
void IdeaSetListView::closeEvent(QCloseEvent* event)
{
    setSafe();
    QWidget::closeEvent(event);
}

} // namespace Orbel::DocUI
