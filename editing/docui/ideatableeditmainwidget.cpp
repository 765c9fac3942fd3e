/*
 * Edits the table of one idea in a window of its own, with title and caption fields above the
 * table and a reference panel below it. The constructor creates the editor, adds the bars and
 * frames, and applies the read-only state last. Edits in the fields go to the idea when editing
 * finishes, and the idea's change signals bring changes from elsewhere back into the fields. Both
 * directions compare texts first, which keeps them from chasing each other. Closing the window
 * writes whatever is still pending in the fields.
 */
#include "editing/docui/ideatableeditmainwidget.h"

#include "app/appenv.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/options/optionssettingscontainer.h"
#include "editing/docui/docuifactory.h"
#include "editing/docui/ideatableeditwidget.h"
#include "editing/ideastatusman/ideastatustoolbuttonmenu.h"
#include "media/icons/icondatabase.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/programoptions.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "tables/model/table.h"
#include "tables/settings/tableeditsettingscontainer.h"
#include "widgets/windows/widgetactivationswitcher.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Orbel::DocUI {

using FeatureMan::FeatureManager;
using FeatureMan::Features;
using TableEditOptionsUI::TableEditSettingsContainer;

namespace {

// Null for a null idea, and also when the idea's document is of another type than DocumentObj.
Document::DocumentObj* documentOf(Document::IdeaNode* idea)
{
    return idea ? dynamic_cast<Document::DocumentObj*>(idea->document()) : nullptr;
}

const TableEditSettingsContainer* tableSettings()
{
    if (!OrbelBase::AppEnv::hasInstance())
        return nullptr;
    return OrbelBase::AppEnv::Instance()->settingsContainer<TableEditSettingsContainer>();
}

// Without an application environment, or without table settings in it, the bar counts as wanted.
bool showExtraToolBar()
{
    const TableEditSettingsContainer* settings = tableSettings();
    return !settings || settings->showExtraToolbar();
}

TableLib::Table* tableOf(Document::IdeaNode* idea)
{
    return idea ? qobject_cast<TableLib::Table*>(idea->ensureTable()) : nullptr;
}

// The idea's table editor, which the window takes in as its own.
IdeaTableEditWidget* makeEditor(Document::IdeaNode* idea, OrbelBase::Container* container,
                                UIUtil::ResourceContainer* resources, QWidget* parent)
{
    return new IdeaTableEditWidget(container, documentOf(idea), idea, nullptr, parent, resources, false);
}

} // namespace

// The editor is made while the arguments of the base class are evaluated, before this object is a
// widget, so it first gets the outer parent. The body moves it into this window.
IdeaTableEditMainWidget::IdeaTableEditMainWidget(Document::IdeaNode* idea, OrbelBase::Container* container,
                                                 UIUtil::ResourceContainer* resources, int layer, QWidget* parent,
                                                 const QString& title, int iconSize)
    : TableEditMainWidget(idea, nullptr, resources, tableOf(idea), iconSize, parent,
                          makeEditor(idea, container, resources, parent), true)
    , DocUIWidget(container, idea, layer)
    , m_document(documentOf(idea))
{
    // Skipped when the base class has already taken the editor in, since setParent would hide it
    // and move it needlessly.
    if (tableEdit() && tableEdit()->parentWidget() != this)
        tableEdit()->setParent(this);
    setCaption(title);

    setOpenCsvEnabled(FeatureManager::isEnabled(Features::ImportTableCSV));
    setSaveCsvEnabled(FeatureManager::isEnabled(Features::ExportTableCSV));
    setOpenXlsxEnabled(FeatureManager::isEnabled(Features::ImportTableXLS));
    // Without program options the file dialog choice of the base class stays as it is.
    if (const OptionsUI::OptionsSettingsContainer* options = Document::programOptions())
        setUseOwnFileDialog(options->restrictFileDialog());

    // The slots are named in strings and looked up at run time: renaming onActivated or
    // onDeactivated still compiles, but the calls then no longer arrive.
    new UIUtil::WidgetActivationSwitcher(this, this, this, SLOT(onActivated()), SLOT(onDeactivated()), true, nullptr,
                                         nullptr);

    if (Document::TextViewStyle* style = idea && idea->documentSettings() ? idea->documentSettings()->textViewStyle()
                                                                          : nullptr) {
        // New text in the cells starts in the text view's font and colour;
        // the cells already written keep theirs.
        if (tableEdit())
            tableEdit()->setBaseStyle(style->textViewTextFont(), style->textViewTextColor());
    }

    if (idea) {
        connect(idea, &Document::IdeaNode::titleChanged, this, &IdeaTableEditMainWidget::onIdeaNodeTitleChanged);
        // The empty qOverload picks the contentsChanged signal without arguments.
        connect(idea, qOverload<>(&Document::IdeaNode::contentsChanged), this,
                &IdeaTableEditMainWidget::onIdeaNodeContentsChanged);
        // A lock set or lifted elsewhere reaches the open window at once. The overload is spelled
        // out because setReadOnly also exists with a single bool in the base class.
        connect(idea, &Document::IdeaNode::isLockedChanged, this,
                qOverload<const QUuid&, bool>(&IdeaTableEditMainWidget::setReadOnly));
    }
    // A document not yet saved has no file name and leaves the dialog folder alone. Otherwise the
    // folder is the document's own: "/work/maps/plan.doc" gives "/work/maps".
    if (m_document && !m_document->fileName().isEmpty())
        setFileDialogFolder(QFileInfo(m_document->fileName()).path());

    setupExtraActions();
    setupTitleFrame();
    setupReferenceFrame();

    if (IdeaTableEditWidget* editor = ideaTableEdit())
        connect(editor, &TableEditUI::TableEditRC::changeBackgroundColorClicked, this,
                &IdeaTableEditMainWidget::handleChangeBackgroundColorClicked);
    // Read-only where ideas may not be edited or this one is locked; set
    // last, so that the fields and bars made above follow it.
    if (!FeatureManager::isEnabled(Features::EditIdea) || (idea && idea->isLocked()))
        setReadOnly(QUuid(), true);
}

IdeaTableEditMainWidget::~IdeaTableEditMainWidget() = default;

QLineEdit* IdeaTableEditMainWidget::titleEdit() const
{
    return m_titleEdit.data();
}

QLineEdit* IdeaTableEditMainWidget::captionEdit() const
{
    return m_captionEdit.data();
}

QToolButton* IdeaTableEditMainWidget::referenceButton() const
{
    return m_referenceButton.data();
}

QToolBar* IdeaTableEditMainWidget::extraToolBar() const
{
    return m_extraToolBar.data();
}

IdeaStatusMan::IdeaStatusToolButtonMenu* IdeaTableEditMainWidget::ideaStatusButton() const
{
    return m_ideaStatusButton.data();
}

// The unchecked cast holds because the constructor gives the base class an editor from makeEditor,
// which is an IdeaTableEditWidget. Putting another kind of editor into this window would break it.
// Null stays null.
IdeaTableEditWidget* IdeaTableEditMainWidget::ideaTableEdit() const
{
    return static_cast<IdeaTableEditWidget*>(tableEdit());
}

// May stop at two points: with the status feature off there is no bar at all, and without an idea
// or its settings there is a bar but no status button. Code that uses either pointer has to test
// that one.
void IdeaTableEditMainWidget::setupExtraActions()
{
    // The spelling, speech, phrase bank, dictionary and reference entries
    // join this bar with their own services.
    if (!FeatureManager::isEnabled(Features::IdeaStatus))
        return;
    m_extraToolBar = createToolBar(tr("Extra Actions"));
    m_extraToolBar->setParent(this);
    // The bar is made even when the settings hide it; setReadOnly asks the same setting before
    // showing it again.
    if (!showExtraToolBar())
        m_extraToolBar->hide();
    if (const TableEditSettingsContainer* settings = tableSettings(); settings && settings->useMenuBar())
        menuBar()->addMenu(tr("&Tools"));
    Document::IdeaNode* idea = m_idea;
    if (!idea || !idea->documentSettings())
        return;
    m_ideaStatusButton =
        new IdeaStatusMan::IdeaStatusToolButtonMenu(m_extraToolBar, idea->documentSettings()->ideaMapStyle());
    m_ideaStatusButton->setCurrentIndex(idea->status());
    m_extraToolBar->addWidget(m_ideaStatusButton);
    // A click writes to the idea, and the button takes its new index from statusChanged, so a
    // status set elsewhere shows up by the same path.
    connect(m_ideaStatusButton, &IdeaStatusMan::IdeaStatusToolButtonMenu::clicked, this,
            &IdeaTableEditMainWidget::handleIdeaStatusTriggered);
    connect(idea, &Document::IdeaNode::statusChanged, this, &IdeaTableEditMainWidget::handleIdeaStatusChanged);
}

void IdeaTableEditMainWidget::setupTitleFrame()
{
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("ideaTableTitleFrame"));
    auto* column = new QVBoxLayout(frame);
    m_titleEdit = new QLineEdit(frame);
    m_titleEdit->setObjectName(QStringLiteral("titleLineEdit"));
    m_titleEdit->setPlaceholderText(tr("[Idea Title]"));
    column->addWidget(m_titleEdit);
    auto* row = new QHBoxLayout;
    m_captionEdit = new QLineEdit(frame);
    m_captionEdit->setObjectName(QStringLiteral("captionLineEdit"));
    m_captionEdit->setPlaceholderText(tr("[Caption]"));
    row->addWidget(m_captionEdit);
    m_referenceButton = new QToolButton(frame);
    m_referenceButton->setObjectName(QStringLiteral("bibRefToolButton"));
    if (IconDB::IconDatabase::hasInstance())
        m_referenceButton->setIcon(IconDB::IconDatabase::Instance()->icon(QStringLiteral("bibref")));
    m_referenceButton->setToolTip(tr("Click to edit the reference data for this table."));
    row->addWidget(m_referenceButton);
    column->addLayout(row);
    setTopWidget(frame);

    // Only the caption is connected here, as the constructor already connects titleChanged.
    // Without an idea both fields stay empty and their handlers write nothing.
    if (Document::IdeaNode* idea = m_idea) {
        m_titleEdit->setText(idea->title());
        m_captionEdit->setText(idea->caption());
        connect(idea, &Document::IdeaNode::captionChanged, this, &IdeaTableEditMainWidget::handleCaptionChanged);
    }
    connect(m_titleEdit, &QLineEdit::editingFinished, this, &IdeaTableEditMainWidget::onTitleEditingFinished);
    connect(m_captionEdit, &QLineEdit::editingFinished, this, &IdeaTableEditMainWidget::onCaptionEditingFinished);
    connect(m_referenceButton, &QToolButton::clicked, this, &IdeaTableEditMainWidget::handleEditBibRefClicked);
}

void IdeaTableEditMainWidget::setupReferenceFrame()
{
    // The reference data of the table, in the idea's reference editor
    // without its title row: the window shows the title above the table.
    auto* frame = new QWidget(this);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    m_referencePanel = new QWidget(frame);
    m_referencePanel->setObjectName(QStringLiteral("bibRefPanel"));
    auto* panelColumn = new QVBoxLayout(m_referencePanel);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    // The factory may return null; the panel is then empty, but the button can still toggle it.
    if (QWidget* references =
            DocUIFactory::createIdeaBibRefEdit(DocUIWidget::container(), DocUIWidget::idea(), m_referencePanel, layer()))
        panelColumn->addWidget(references);
    column->addWidget(m_referencePanel);
    // Starts hidden until the reference button is clicked.
    m_referencePanel->hide();
    setBottomWidget(frame);
}

// The editor's own state decides whether there is anything to do, so a repeated signal costs
// nothing. The id is ignored, which lets the constructor pass a null one.
void IdeaTableEditMainWidget::setReadOnly(const QUuid& id, bool readOnly)
{
    Q_UNUSED(id)
    if (tableEdit() && tableEdit()->isReadOnly() == readOnly)
        return;
    if (m_extraToolBar) {
        if (readOnly)
            m_extraToolBar->hide();
        else if (showExtraToolBar())
            m_extraToolBar->show();
    }
    // A locked idea keeps its title and caption too.
    for (QLineEdit* field : {m_titleEdit.data(), m_captionEdit.data()})
        if (field)
            field->setReadOnly(readOnly);
    // Comes after the guard at the top, which reads the editor's state; switching the editor any
    // earlier would make the fields and the bar miss the change.
    TableEditMainWidget::setReadOnly(readOnly);
}

// editingFinished also fires when the field merely loses focus, so an unchanged text is not
// written. If "Costs" becomes "Costs 2", the first call stores it, and a second call from
// closeHook finds the same text and does nothing.
void IdeaTableEditMainWidget::onTitleEditingFinished()
{
    if (m_idea && m_titleEdit && !m_titleEdit->isReadOnly() && m_titleEdit->text() != m_idea->title())
        m_idea->setTitle(m_titleEdit->text());
}

void IdeaTableEditMainWidget::onCaptionEditingFinished()
{
    if (m_idea && m_captionEdit && !m_captionEdit->isReadOnly() && m_captionEdit->text() != m_idea->caption())
        m_idea->setCaption(m_captionEdit->text());
}

void IdeaTableEditMainWidget::onIdeaNodeTitleChanged(const QUuid& id, const QString& title)
{
    Q_UNUSED(id)
    setCaption(title);
    // setText would move the cursor to the end and clear the undo history. When the change began
    // in this very field, the texts are already equal and the field is left as it is.
    if (m_titleEdit && m_titleEdit->text() != title)
        m_titleEdit->setText(title);
}

void IdeaTableEditMainWidget::handleCaptionChanged(const QUuid& id, const QString& caption)
{
    Q_UNUSED(id)
    if (m_captionEdit && m_captionEdit->text() != caption)
        m_captionEdit->setText(caption);
}

void IdeaTableEditMainWidget::handleEditBibRefClicked()
{
    // isHidden tells whether the panel itself was hidden, while isVisible would also be false when
    // just the window is not showing. A hidden panel gives true and is shown; a shown one gives
    // false and is hidden.
    if (m_referencePanel)
        m_referencePanel->setVisible(m_referencePanel->isHidden());
}

void IdeaTableEditMainWidget::handleIdeaStatusChanged(const QUuid& id, int status)
{
    Q_UNUSED(id)
    if (!m_ideaStatusButton)
        return;
    // Sets the button only and never the idea, so the signal does not lead to another write.
    m_ideaStatusButton->setCurrentIndex(status);
    m_ideaStatusButton->setChecked(false);
}

void IdeaTableEditMainWidget::handleIdeaStatusTriggered(int status)
{
    if (m_idea)
        m_idea->setStatus(status);
}

void IdeaTableEditMainWidget::handleChangeBackgroundColorClicked()
{
    // The text view's colours are set in the settings dialog, which comes
    // with its own service.
}

// A field that still has the focus may not have sent editingFinished yet, so its text would be
// lost on closing. Running it again is harmless, since both calls write only what differs.
void IdeaTableEditMainWidget::closeHook()
{
    onTitleEditingFinished();
    onCaptionEditingFinished();
}

void IdeaTableEditMainWidget::onIdeaNodeContentsChanged() {}

void IdeaTableEditMainWidget::onActivated() {}

void IdeaTableEditMainWidget::onDeactivated() {}

void IdeaTableEditMainWidget::fileClose() {}

// The fields are written before the base class handles the event, while the window is still whole.
void IdeaTableEditMainWidget::closeEvent(QCloseEvent* event)
{
    closeHook();
    TableEditMainWidget::closeEvent(event);
}

} // namespace Orbel::DocUI
