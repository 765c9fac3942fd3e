/*
 * Feeds one text link to the shared hyperlink dialog and collects what the user changes. The link
 * lives in m_anchor: edit() fills it and reloads the dialog, the getters supply its values and the
 * setters write changes back. editLink() wraps this in one modal run.
 */
#include "editing/docui/ideatextlinkdialog.h"

#include "core/options/optionssettingscontainer.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/programoptions.h"
#include "widgets/dialogs/hyperlinkeditdialog.h"

namespace Orbel::DocUI {

IdeaTextLinkDialog::IdeaTextLinkDialog(QWidget* parent, bool modal, Qt::WindowFlags flags)
{
    openHyperlinkEditDialog(true, false, true, parent, modal, flags);
}

IdeaTextLinkDialog::~IdeaTextLinkDialog()
{
    // One dialog per edit: it does not pile up under the editor.
    if (OrbelUtil::HyperlinkEditDialog* made = dialog()) {
        // Detached first, so that the dialog no longer refers to this client while both are being
        // destroyed.
        made->detachClient();
        delete made;
    }
}

void IdeaTextLinkDialog::edit(const UIUtil::XMLTag& tag, Document::IdeaNode* idea, Document::DocumentObj* document)
{
    // The members must be set before the reload, which shows what they hold.
    m_anchor = UIUtil::UuidAnchorTag(tag);
    m_idea = idea;
    m_document = document;
    reloadDialog();
}

UIUtil::AnchorTag IdeaTextLinkDialog::editLink(QWidget* parent, const UIUtil::AnchorTag& tag,
                                               Document::IdeaNode* idea, Document::DocumentObj* document)
{
    IdeaTextLinkDialog client(parent, true, Qt::Dialog);
    client.edit(tag, idea, document);
    // With a result other than 1, the accepted code of QDialog, edits already written to m_anchor
    // are dropped with the client.
    if (client.exec() != 1)
        return tag;
    return UIUtil::AnchorTag(client.anchor());
}

QString IdeaTextLinkDialog::title()
{
    return m_anchor.text;
}

QUrl IdeaTextLinkDialog::url()
{
    return m_anchor.href();
}

// Keyed by id, so ideas with equal titles stay apart. The map is empty once the idea or document
// is gone.
QMap<QUuid, QString> IdeaTextLinkDialog::ideaTargets()
{
    QMap<QUuid, QString> targets;
    if (!m_idea || !m_document || !m_document->documentNode())
        return targets;
    for (Document::Node* node : m_document->documentNode()->childNodesOfType(0x309))
        if (Document::IdeaNode* idea = Document::ideaNodeCast(node))
            targets.insert(idea->id(), idea->title());
    return targets;
}

void IdeaTextLinkDialog::setTitle(const QString& title)
{
    m_anchor.setText(title);
}

void IdeaTextLinkDialog::setUrl(const QUrl& url)
{
    m_anchor.setHref(url);
}

QString IdeaTextLinkDialog::defaultFolder()
{
    const OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    return options ? options->userDocumentsFolder() : QString();
}

QString IdeaTextLinkDialog::documentPath()
{
    return m_document ? m_document->fileName() : QString();
}

} // namespace Orbel::DocUI
