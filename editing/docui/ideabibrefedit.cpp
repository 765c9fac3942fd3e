/*
 * Edits an idea's reference through a title field, a type list and a table of fields. The table's
 * model and delegate read and write the field values, while this widget handles the title, the
 * type and clicks on rows. Changes are written to the idea, and its signals bring the new state
 * back into the controls. Signals of the type list are blocked whenever code, not the user, sets
 * it, because each index change is written as a new type. Most slots check idea() first, as the
 * idea can be deleted while the editor is open.
 */
#include "editing/docui/ideabibrefedit.h"

#include "editing/docui/bibrefauthoredit.h"
#include "editing/docui/ideabibreffields.h"
#include "editing/docui/ideaviewsupport.h"
#include "model/bibref/bibutils.h"
#include "model/idea/ideanode.h"
#include "widgets/fit/tableviewautoresizer.h"
#include "widgets/links/linkopening.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>

namespace Orbel::DocUI {

using Document::IdeaNode;

IdeaBibRefEdit::IdeaBibRefEdit(OrbelBase::Container* container, IdeaNode* idea, QWidget* parent, bool showTitle,
                               int layer)
    : QWidget(parent)
    , DocUIWidget(container, idea, layer)
    , m_showTitle(showTitle)
{
    m_model = new IdeaBibRefFieldsModel(idea, this);
    // Connected before the editor's own contentsChanged slot further down. Qt calls slots in the
    // order of connection, so the model has its new rows by the time the editor fits the name
    // column to them.
    if (idea)
        connect(idea, qOverload<>(&Document::Node::contentsChanged), m_model,
                &IdeaBibRefFieldsModel::onIdeaNodeContentsChanged);
    m_delegate = new IdeaBibRefFieldsDelegate(idea, this);
    m_ui.setupUi(this);
    grabTouchScrolling(m_ui.bibRefFieldsTV);
    if (showTitle) {
        setFocusProxy(m_ui.titleLE);
        if (idea) {
            m_ui.titleLE->setText(idea->title());
            setWindowTitle(idea->title());
        }
    } else {
        m_ui.titleTL->hide();
        m_ui.titleLE->hide();
    }
    {
        // Filling the list is no choice of the user's.
        const QSignalBlocker blocker(m_ui.bibRefTypeCB);
        // The type number travels as item data; reading and finding entries goes by that number,
        // not by the position in the list.
        for (const int type : BibRefLib::refTypes())
            m_ui.bibRefTypeCB->addItem(BibRefLib::refTypeLabel(type), type);
    }
    updateTypeTooltips(m_ui.bibRefTypeCB->itemData(0).toInt());
    m_ui.bibRefTypeHelpTB->setEnabled(false);

    connect(m_ui.titleLE, &QLineEdit::editingFinished, this, &IdeaBibRefEdit::onTitleEditingFinished);
    connect(m_ui.bibRefTypeHelpTB, &QToolButton::clicked, this, &IdeaBibRefEdit::onBibRefTypeHelpButtonClicked);
    connect(m_ui.bibRefTypeCB, &QComboBox::currentIndexChanged, this, &IdeaBibRefEdit::onBibRefTypeCBIndexChanged);
    if (idea) {
        connect(idea, &Document::Node::titleChanged, this, &IdeaBibRefEdit::onIdeaNodeTitleChanged);
        connect(idea, qOverload<>(&Document::Node::contentsChanged), this, &IdeaBibRefEdit::onIdeaNodeContentsChanged);
        connect(idea, &Document::DrawableNode::isLockedChanged, this, &IdeaBibRefEdit::onIdeaNodeIsLockedChanged);
    }

    QTableView* table = m_ui.bibRefFieldsTV;
    table->setModel(m_model);
    table->setItemDelegate(m_delegate);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    connect(table, &QTableView::doubleClicked, this, &IdeaBibRefEdit::onBibRefFieldDoubleClicked);
    connect(table, &QTableView::clicked, this, &IdeaBibRefEdit::onBibRefFieldClicked);
    // Hidden from view but still part of the model: the delegate reads the field id from this
    // column to choose an editor.
    table->hideColumn(IdeaBibRefFieldsModel::FieldIdColumn);
    table->hideColumn(IdeaBibRefFieldsModel::DescriptionColumn);
    applyTextFieldFont(table);
    applyTextFieldFont(m_ui.titleLE);
    new UIUtil::TableViewAutoResizer(table, false, true, false, false, false, false, false, false, false, 0, 0);

    // Brings the type list to the idea's type, replacing the tool tips of the first entry set
    // above.
    onIdeaNodeContentsChanged();
    layout()->setSizeConstraint(QLayout::SetMinAndMaxSize);
    // An idea without a type shows Article's fields; the type is written
    // with the first value, so that opening an editor changes nothing.
}

IdeaBibRefEdit::~IdeaBibRefEdit()
{
    // The field loses the focus while the editor goes: nothing is written then.
    m_ui.titleLE->disconnect(this);
}

BibRefAuthorEdit* IdeaBibRefEdit::personListDialog() const
{
    return m_personList.data();
}

void IdeaBibRefEdit::refreshRefType()
{
    onIdeaNodeContentsChanged();
}

void IdeaBibRefEdit::updateTypeTooltips(int type)
{
    m_ui.bibRefTypeCB->setToolTip(BibRefLib::refTypeDescription(type));
    m_ui.bibRefTypeHelpTB->setToolTip(m_ui.bibRefTypeCB->toolTip());
}

// Does not rebuild the rows itself; the model does that when the idea reports changed contents.
void IdeaBibRefEdit::setRefType(int type)
{
    IdeaNode* bound = idea();
    if (!bound)
        return;
    bound->setRefType(type);
    m_ui.bibRefFieldsTV->resizeColumnToContents(IdeaBibRefFieldsModel::FieldNameColumn);
    updateTypeTooltips(type);
}

void IdeaBibRefEdit::writeTitle()
{
    // Where the title is not shown, the constructor leaves the hidden field unfilled, and writing
    // it could blank the idea's title.
    IdeaNode* bound = idea();
    if (bound && m_showTitle)
        bound->setTitle(m_ui.titleLE->text());
}

void IdeaBibRefEdit::setSafe()
{
    writeTitle();
}

void IdeaBibRefEdit::onIdeaNodeContentsChanged()
{
    IdeaNode* bound = idea();
    if (!bound)
        return;
    const int type = shownRefType(bound);
    // findData gives -1 for a type that is not in the list; the list then keeps its entry while
    // the tool tips still follow the type.
    const int entry = m_ui.bibRefTypeCB->findData(type);
    if (entry >= 0 && entry != m_ui.bibRefTypeCB->currentIndex()) {
        // Showing the stored type is no choice of the user's.
        const QSignalBlocker blocker(m_ui.bibRefTypeCB);
        m_ui.bibRefTypeCB->setCurrentIndex(entry);
    }
    updateTypeTooltips(type);
    m_ui.bibRefFieldsTV->resizeColumnToContents(IdeaBibRefFieldsModel::FieldNameColumn);
}

void IdeaBibRefEdit::onIdeaNodeIsLockedChanged(const QUuid&, bool) {}

void IdeaBibRefEdit::onIdeaNodeTitleChanged(const QUuid&, const QString& title)
{
    // setText does not emit editingFinished, so a title coming from the idea is not written back
    // to it.
    m_ui.titleLE->setText(title);
    setWindowTitle(title);
}

void IdeaBibRefEdit::onBibRefTypeCBIndexChanged(int index)
{
    if (idea())
        setRefType(m_ui.bibRefTypeCB->itemData(index).toInt());
}

void IdeaBibRefEdit::onBibRefTypeHelpButtonClicked() {}

void IdeaBibRefEdit::onTitleEditingFinished()
{
    writeTitle();
}

void IdeaBibRefEdit::onBibRefFieldDoubleClicked(const QModelIndex&) {}

void IdeaBibRefEdit::onBibRefFieldClicked(const QModelIndex& index)
{
    const int field = m_model->fieldAt(index.row());
    // The modifiers must be Ctrl alone; Ctrl with Shift counts as a plain click. A Ctrl-click ends
    // here even without a link, so it does not open the person list.
    if (QApplication::keyboardModifiers() == Qt::ControlModifier) {
        const QString target = refFieldLinkTarget(field, index.data(Qt::DisplayRole).toString());
        if (!target.isEmpty())
            UIUtil::openLink(target);
        return;
    }
    // fieldAt gives 0 for a row that does not exist.
    if (field != 0 && BibRefLib::fieldIsNameList(field))
        openPersonList(index.row());
}

void IdeaBibRefEdit::openPersonList(int row)
{
    IdeaNode* bound = idea();
    const int field = m_model->fieldAt(row);
    auto* dialog = new BibRefAuthorEdit(bound ? bound->refFieldValue(field).toString() : QString(), this);
    m_personList = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // show() returns at once, so the result is handled here when the dialog finishes. By then the
    // idea may be gone or have another type, with a different field in this row; the text is
    // written just when the row still holds the field the dialog was opened for. A result of 0 is
    // a cancelled dialog.
    connect(dialog, &QDialog::finished, this, [this, dialog, row, field](int result) {
        IdeaNode* current = idea();
        if (result == 0 || !current || m_model->fieldAt(row) != field)
            return;
        writeRefFieldValue(current, field, dialog->text());
    });
    dialog->show();
}

void IdeaBibRefEdit::closeEvent(QCloseEvent* event)
{
    // A title still being typed has not raised editingFinished yet, so closing writes it.
    setSafe();
    QWidget::closeEvent(event);
}

} // namespace Orbel::DocUI
