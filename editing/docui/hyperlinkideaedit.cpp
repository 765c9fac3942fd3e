/*
 * Binds the general hyperlink editor to one idea. The base widget reads and writes through the
 * overridden getters and setters, which pass straight to the idea, while the idea's change signals
 * call the base handlers so that the fields follow changes made elsewhere. The idea is held by a
 * QPointer: once it is deleted, getters give empty values and setters do nothing.
 */
#include "editing/docui/hyperlinkideaedit.h"

#include "app/base/container.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/options/optionssettingscontainer.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/programoptions.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"

namespace Orbel::DocUI {

using Document::IdeaNode;

HyperlinkIdeaEdit::HyperlinkIdeaEdit(OrbelBase::Container* container, IdeaNode* idea, QWidget* parent,
                                     bool showTitle)
    : HyperlinkEditWidget(showTitle, false, false, false, parent)
    , m_container(container)
    , m_idea(idea)
{
    if (idea)
        setWindowTitle(idea->title());
    // Called here and not left to the base constructor: by now m_idea is set and virtual calls
    // reach this class's overrides.
    init();
    if (Document::DocumentSettings* settings = idea ? idea->documentSettings() : nullptr) {
        if (Document::TextViewStyle* style = settings->textViewStyle()) {
            setTextFont(style->textViewTextFont());
            // Heading fonts count from one below the idea's level: level 1 takes font 0, level 3
            // takes font 2.
            setTitleFont(style->textViewHeadingFont(idea->level(0) - 1));
        }
    }
    if (!idea)
        return;
    // Lets the idea call in values still waiting in the fields, through the same setSafe that the
    // editor window uses in commitChanges.
    connect(idea, &Document::Node::getMyValuesFromClients, this, &HyperlinkEditWidget::setSafe);
    connect(idea, &Document::Node::titleChanged, this, &HyperlinkEditWidget::handleTitleChanged);
    connect(idea, &IdeaNode::imageChanged, this, &HyperlinkEditWidget::handleImageChanged);
    connect(idea, &IdeaNode::urlChanged, this, &HyperlinkEditWidget::handleUrlChanged);
    connect(idea, &Document::DrawableNode::isLockedChanged, this, &HyperlinkEditWidget::handleIsLockedChanged);
    connect(idea, &IdeaNode::fileContainedChanged, this, &HyperlinkEditWidget::handleFileContainedChanged);
    // Siblings are the link targets listed by ideaTargets, so the parent's child signals tell when
    // that list is out of date. An idea without a parent has nothing to watch.
    if (Document::Node* parentNode = idea->parentNode()) {
        connect(parentNode, &Document::Node::childReady, this, &HyperlinkEditWidget::handleIdeasChanged);
        connect(parentNode, &Document::Node::childDeleted, this, &HyperlinkEditWidget::handleIdeasChanged);
    }
}

HyperlinkIdeaEdit::~HyperlinkIdeaEdit() = default;

IdeaNode* HyperlinkIdeaEdit::idea() const
{
    return m_idea.data();
}

void HyperlinkIdeaEdit::setTitle(const QString& title)
{
    // In the text view the block's own title field writes the title.
    if (m_idea && showTitle())
        m_idea->setTitle(title);
}

QString HyperlinkIdeaEdit::title()
{
    return m_idea ? m_idea->title() : QString();
}

QImage HyperlinkIdeaEdit::image()
{
    return m_idea ? m_idea->image() : QImage();
}

QString HyperlinkIdeaEdit::text()
{
    return m_idea ? m_idea->text() : QString();
}

void HyperlinkIdeaEdit::setUrl(const QUrl& url)
{
    if (m_idea)
        m_idea->setURL(url);
}

QUrl HyperlinkIdeaEdit::url()
{
    return m_idea ? m_idea->url() : QUrl();
}

void HyperlinkIdeaEdit::setFileContained(bool contained)
{
    if (m_idea)
        m_idea->setFileContained(contained);
}

bool HyperlinkIdeaEdit::fileContained()
{
    return m_idea && m_idea->isFileContained();
}

// Depends on the program's enabled features alone, not on the idea.
bool HyperlinkIdeaEdit::fileCanBeContained()
{
    return FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::EditEmbeddedFiles);
}

bool HyperlinkIdeaEdit::isLocked()
{
    return m_idea && m_idea->isLocked();
}

void HyperlinkIdeaEdit::setFileBlob(const QByteArray& bytes)
{
    if (m_idea)
        m_idea->setFileBlob(bytes);
}

QByteArray HyperlinkIdeaEdit::fileBlob()
{
    return m_idea ? m_idea->fileBlob() : QByteArray();
}

QString HyperlinkIdeaEdit::defaultFolder()
{
    if (!m_idea)
        return QString();
    const OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    return options ? options->userDocumentsFolder() : QString();
}

QString HyperlinkIdeaEdit::documentPath()
{
    const DocLib::Doc* document = m_idea ? m_idea->document() : nullptr;
    return document ? document->fileName() : QString();
}

// Keyed by id, so siblings with equal titles stay apart. A sibling titled Plan of type Note is
// listed as "Plan (Note)"; nodes that are not ideas are skipped. arg() fills both places in one
// pass, so a "%2" inside a title remains plain text.
QMap<QUuid, QString> HyperlinkIdeaEdit::ideaTargets()
{
    QMap<QUuid, QString> targets;
    if (!m_idea)
        return targets;
    for (Document::Node* sibling : m_idea->siblings())
        if (IdeaNode* other = Document::ideaNodeCast(sibling))
            targets.insert(other->id(), QStringLiteral("%1 (%2)").arg(other->title(), other->typeName()));
    return targets;
}

void HyperlinkIdeaEdit::launch()
{
    if (!m_idea)
        return;
    // With the container gone, a null id is passed and the action is still carried out.
    m_idea->doAction(0, m_container ? m_container->id() : QUuid());
}

} // namespace Orbel::DocUI
