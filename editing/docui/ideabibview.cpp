/*
 * Binds a title field and a reference table to one idea. Signals of the idea flow inward: a
 * content change rebuilds the table model, a title change refills the field and the window title.
 * User actions flow outward: a finished title edit is written to the idea, and a double click is
 * turned into an id and emitted for the owner to follow. The view itself opens no other idea.
 */
#include "editing/docui/ideabibview.h"

#include "editing/docui/ideaviewsupport.h"
#include "model/idea/ideanode.h"
#include "model/models/ideabibmodel.h"
#include "widgets/fit/tableviewautoresizer.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTableView>

namespace Orbel::DocUI {

using Document::IdeaNode;

IdeaBibView::IdeaBibView(OrbelBase::Container* container, IdeaNode* idea, QWidget* parent, bool showTitle,
                         int layer)
    : QWidget(parent)
    , DocUIWidget(container, idea, layer)
    , m_model(new Document::IdeaBibModel(idea, layer, this))
    , m_showTitle(showTitle)
{
    m_ui.setupUi(this);
    grabTouchScrolling(m_ui.bibRefsTV);
    if (showTitle) {
        setFocusProxy(m_ui.titleLE);
    } else {
        m_ui.titleTL->hide();
        m_ui.titleLE->hide();
    }
    if (idea) {
        m_ui.titleLE->setText(idea->title());
        setWindowTitle(idea->title());
    }
    applyTextFieldFont(m_ui.titleLE);
    applyTextFieldFont(m_ui.bibRefsTV);
    connect(m_ui.titleLE, &QLineEdit::editingFinished, this, &IdeaBibView::onTitleEditingFinished);
    if (idea) {
        connect(idea, &Document::Node::titleChanged, this, &IdeaBibView::onIdeaNodeTitleChanged);
        connect(idea, qOverload<>(&Document::Node::contentsChanged), this, &IdeaBibView::onIdeaNodeContentsChanged);
        connect(idea, &Document::DrawableNode::isLockedChanged, this, &IdeaBibView::onIdeaNodeIsLockedChanged);
    }
    QTableView* table = m_ui.bibRefsTV;
    table->setModel(m_model);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fitColumnsToContents(table);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    // Enabling sorting sorts at once by the header's current indicator, so column 0 ascending is
    // set before it.
    table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    table->setSortingEnabled(true);
    connect(table, &QTableView::doubleClicked, this, &IdeaBibView::onDoubleClicked);
    connect(table, &QTableView::clicked, this, &IdeaBibView::onClicked);
    if (!showTitle)
        new UIUtil::TableViewAutoResizer(table, false, true, false, false, true, false, true, false, false, 0, 0);
    m_model->rebuild();
    layout()->setSizeConstraint(QLayout::SetMinAndMaxSize);
}

IdeaBibView::~IdeaBibView()
{
    // The field loses the focus while the view goes: nothing is written then.
    m_ui.titleLE->disconnect(this);
}

void IdeaBibView::onIdeaNodeContentsChanged()
{
    m_model->rebuild();
}

void IdeaBibView::onIdeaNodeIsLockedChanged(const QUuid&, bool) {}

void IdeaBibView::onIdeaNodeTitleChanged(const QUuid&, const QString& title)
{
    m_ui.titleLE->setText(title);
    setWindowTitle(title);
}

// Writes only when the view shows its own title field. If the idea answers with titleChanged,
// refilling the field does not emit editingFinished, so no second write follows.
void IdeaBibView::onTitleEditingFinished()
{
    if (IdeaNode* bound = idea(); bound && m_showTitle)
        bound->setTitle(m_ui.titleLE->text());
}

void IdeaBibView::onDoubleClicked(const QModelIndex& index)
{
    IdeaNode* bound = idea();
    if (!bound || !index.isValid())
        return;
    // Only ideas that still exist are led to.
    if (index.column() == 0) {
        // No proxy model sits between, so a row of the index is also a row of m_model, sorted or
        // not.
        const QUuid citing = m_model->citingIdeaId(index.row(), 0);
        if (!citing.isNull() && Document::ideaNodeCast(bound->siblingById(citing)))
            emit anchorClicked(citing);
        // Column 0 stops here even when no citing idea is found; it does not fall through to
        // opening the reference.
        return;
    }
    const QUuid reference = m_model->referenceIdeaId(index.row());
    if (!reference.isNull() && Document::ideaNodeCast(bound->siblingById(reference)))
        emit anchorDoubleClicked(reference);
}

void IdeaBibView::onClicked(const QModelIndex&) {}

void IdeaBibView::closeEvent(QCloseEvent* event)
{
    // Virtual and empty in this class; called before the base class handles the close.
    setSafe();
    QWidget::closeEvent(event);
}

} // namespace Orbel::DocUI
