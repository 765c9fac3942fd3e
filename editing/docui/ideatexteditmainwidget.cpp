/*
 * Hosts a text idea's editor in the general text editing window and keeps window and idea in step.
 * The constructor makes the editor, joins the idea's title, contents and lock signals, builds the
 * extra tool bar, and applies a lock that is already set. A status picked in the tool bar is
 * written to the idea, whose change signal then updates the button, so the idea stays the one
 * source of the status. Tool bar visibility depends on both the lock and the user's setting.
 */
#include "editing/docui/ideatexteditmainwidget.h"

#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/options/optionssettingscontainer.h"
#include "editing/docui/ideatexteditwidget.h"
#include "editing/ideastatusman/ideastatustoolbuttonmenu.h"
#include "editing/texteditoptions/texteditsettingscontainer.h"
#include "media/textdocument/textdocumentrc.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/programoptions.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLCDNumber>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace Orbel::DocUI {

using FeatureMan::FeatureManager;
using FeatureMan::Features;

namespace {

Document::DocumentObj* documentOf(Document::IdeaNode* idea)
{
    // The cast gives null when the idea belongs to something that is not a DocumentObj, so callers
    // must expect null even with an idea.
    return idea ? dynamic_cast<Document::DocumentObj*>(idea->document()) : nullptr;
}

QString initialStartFolder()
{
    const OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    if (!options)
        return QString();
    const QString lastVisited = options->lastVisitedDocumentFolder();
    // The folder visited last wins; the user's documents folder serves until there is one. Without
    // program options the result is an empty string.
    return lastVisited.isEmpty() ? options->userDocumentsFolder() : lastVisited;
}

bool restrictFileDialog()
{
    const OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    return options && options->restrictFileDialog();
}

bool showExtraToolBar()
{
    const TextEditOptionsUI::TextEditSettingsContainer* settings = TextEditOptionsUI::textEditSettings();
    // Without settings the bar is shown.
    return !settings || settings->showExtraToolBar();
}

// The idea's rich-text editor; its own copy of the idea's text is the one
// the window edits, linked both ways with the idea's text.
IdeaTextEditWidget* makeEditor(Document::IdeaNode* idea, OrbelBase::Container* container,
                               UIUtil::ResourceContainer* resources, int layer, QWidget* parent)
{
    return new IdeaTextEditWidget(container, documentOf(idea), idea, nullptr, layer, parent, resources, false);
}

} // namespace

// The editor is made while the base class is being constructed, before m_document and the
// DocUIWidget part exist. That is why the helpers called here are free functions working from the
// idea argument and not from members.
IdeaTextEditMainWidget::IdeaTextEditMainWidget(Document::IdeaNode* idea, OrbelBase::Container* container,
                                               UIUtil::ResourceContainer* resources, int layer, QWidget* parent,
                                               const QString& title, int iconSize)
    // The editor brings its linked copy of the idea's text, so no document
    // is passed on.
    : TextEditMainWidget(nullptr, resources, nullptr, iconSize, FeatureManager::isEnabled(Features::EditIdea), false,
                         FeatureManager::isEnabled(Features::ExportDOC), FeatureManager::isEnabled(Features::ImportRTF),
                         FeatureManager::isEnabled(Features::ImportDOC), initialStartFolder(), restrictFileDialog(), parent,
                         makeEditor(idea, container, resources, layer, parent))
    , DocUIWidget(container, idea, layer)
    , m_document(documentOf(idea))
{
    setCaption(title);
    // A document with a file name replaces the start folder given to the base class with its own
    // folder; an unsaved one keeps the general choice.
    if (m_document && !m_document->fileName().isEmpty())
        setStartFolder(QFileInfo(m_document->fileName()).path());
    if (idea) {
        connect(idea, &Document::IdeaNode::titleChanged, this, &IdeaTextEditMainWidget::onIdeaNodeTitleChanged);
        connect(idea, qOverload<>(&Document::IdeaNode::contentsChanged), this,
                &IdeaTextEditMainWidget::onIdeaNodeContentsChanged);
        // The overload is spelled out because the lock signal carries an id as well as the flag,
        // while the base class has a version taking the flag alone.
        connect(idea, &Document::IdeaNode::isLockedChanged, this,
                qOverload<const QUuid&, bool>(&IdeaTextEditMainWidget::setReadOnly));
    }
    setupExtraActions();
    if (IdeaTextEditWidget* editor = ideaTextEdit())
        connect(editor, &TextEditUI::TextEditRC::changeBackgroundColorClicked, this,
                &IdeaTextEditMainWidget::handleChangeBackgroundColorClicked);
    // This must follow the tool bar setup: locking hides the bar, and a bar made afterwards would
    // miss that.
    if (idea && idea->isLocked())
        setReadOnly(idea->id(), true);
}

IdeaTextEditMainWidget::~IdeaTextEditMainWidget() = default;

QToolBar* IdeaTextEditMainWidget::extraToolBar() const
{
    return m_extraToolBar.data();
}

IdeaStatusMan::IdeaStatusToolButtonMenu* IdeaTextEditMainWidget::ideaStatusButton() const
{
    return m_ideaStatusButton.data();
}

QLCDNumber* IdeaTextEditMainWidget::wordCountDisplay() const
{
    return m_wordCount.data();
}

IdeaTextEditWidget* IdeaTextEditMainWidget::ideaTextEdit() const
{
    // The static cast rests on the constructor, which hands the base class an IdeaTextEditWidget
    // as its editor. A null editor stays null.
    return static_cast<IdeaTextEditWidget*>(textEdit());
}

void IdeaTextEditMainWidget::setupExtraActions()
{
    const bool statusWanted = FeatureManager::isEnabled(Features::IdeaStatus);
    const bool wordCountWanted = FeatureManager::isEnabled(Features::ShowWordCount);
    // The spelling, speech, phrase bank, dictionary and reference entries
    // join this bar with their own services.
    if (!statusWanted && !wordCountWanted)
        return;
    m_extraToolBar = createToolBar(tr("Extra Actions"));
    m_extraToolBar->setParent(this);
    if (!showExtraToolBar())
        m_extraToolBar->hide();
    Document::IdeaNode* idea = m_idea;
    // The button needs the document's map style, so without document settings it is left out and
    // its pointer stays null, which the status handler checks.
    if (statusWanted && idea && idea->documentSettings()) {
        m_ideaStatusButton =
            new IdeaStatusMan::IdeaStatusToolButtonMenu(m_extraToolBar, idea->documentSettings()->ideaMapStyle());
        // The present status is set by hand, as the signal joined below reports only later
        // changes.
        m_ideaStatusButton->setCurrentIndex(idea->status());
        m_extraToolBar->addWidget(m_ideaStatusButton);
        connect(m_ideaStatusButton, &IdeaStatusMan::IdeaStatusToolButtonMenu::clicked, this,
                &IdeaTextEditMainWidget::handleIdeaStatusTriggered);
        connect(idea, &Document::IdeaNode::statusChanged, this, &IdeaTextEditMainWidget::handleIdeaStatusChanged);
    }
    if (wordCountWanted) {
        m_wordCount = new QLCDNumber(m_extraToolBar);
        m_wordCount->setToolTip(QStringLiteral("Word Count"));
        m_extraToolBar->addWidget(m_wordCount);
        if (TextEditUI::TextEditRC* editor = textEdit()) {
            connect(editor, &TextEditUI::TextEditRC::wordCountChanged, m_wordCount,
                    qOverload<int>(&QLCDNumber::display));
            // Counting is switched on after the display is connected, and the current count is
            // then shown directly, so the display is right even if no change is signalled.
            editor->setWordCountEnabled(true);
            m_wordCount->display(editor->wordCount());
        }
    }
}

void IdeaTextEditMainWidget::setReadOnly(const QUuid& id, bool readOnly)
{
    Q_UNUSED(id)
    if (m_extraToolBar) {
        // Unlocking brings the bar back only if the user's setting wants it; with the setting off
        // it stays hidden in both states.
        if (readOnly)
            m_extraToolBar->hide();
        else if (showExtraToolBar())
            m_extraToolBar->show();
    }
    TextEditMainWidget::setReadOnly(readOnly);
}

void IdeaTextEditMainWidget::onIdeaNodeTitleChanged(const QUuid& id, const QString& title)
{
    // Only the window's caption follows the idea's title.
    Q_UNUSED(id)
    setCaption(title);
}

// Nothing to do here: the editor's linked copy of the text already follows the idea.
void IdeaTextEditMainWidget::onIdeaNodeContentsChanged() {}

void IdeaTextEditMainWidget::handleIdeaStatusChanged(const QUuid& id, int status)
{
    Q_UNUSED(id)
    if (!m_ideaStatusButton)
        return;
    m_ideaStatusButton->setCurrentIndex(status);
    // The button is released as well, so it does not stay pressed after a choice.
    m_ideaStatusButton->setChecked(false);
}

void IdeaTextEditMainWidget::handleIdeaStatusTriggered(int status)
{
    // The button is not touched here; it is updated when the idea signals its new status, the same
    // way as for a change made elsewhere.
    if (m_idea)
        m_idea->setStatus(status);
}

void IdeaTextEditMainWidget::handleChangeBackgroundColorClicked()
{
    // The text view's colours are set in the settings dialog, which comes
    // with its own service.
}

void IdeaTextEditMainWidget::onActivated() {}

void IdeaTextEditMainWidget::onDeactivated() {}

void IdeaTextEditMainWidget::fileClose()
{
    TextEditMainWidget::fileClose();
}

void IdeaTextEditMainWidget::closeEvent(QCloseEvent* event)
{
    // The close hook runs before the base class handles the event, while the window is still open.
    closeHook();
    TextEditMainWidget::closeEvent(event);
}

} // namespace Orbel::DocUI
