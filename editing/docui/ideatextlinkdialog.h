// Edits one link inside an idea's text in the program's hyperlink dialog:
// a file, web, mail or other address, or another idea of the document.
#pragma once

#include "media/markup/uuidanchortag.h"
#include "widgets/dialogs/hyperlinkeditdialogclient.h"

#include <QPointer>

namespace Orbel::Document {
class DocumentObj;
class IdeaNode;
} // namespace Orbel::Document

namespace Orbel::UIUtil {
class XMLTag;
}

namespace Orbel::DocUI {

class IdeaTextLinkDialog : public OrbelUtil::HyperlinkEditDialogClient
{
public:
    // Makes the dialog as a child of the parent; it goes with this client.
    IdeaTextLinkDialog(QWidget* parent, bool modal, Qt::WindowFlags flags);
    ~IdeaTextLinkDialog() override;

    // Loads the link into the dialog.
    void edit(const UIUtil::XMLTag& tag, Document::IdeaNode* idea, Document::DocumentObj* document);
    // The link as edited so far (what an accepted dialog wrote back).
    const UIUtil::UuidAnchorTag& anchor() const { return m_anchor; }

    // Edits the tag; the edited link when accepted, else the tag as given.
    static UIUtil::AnchorTag editLink(QWidget* parent, const UIUtil::AnchorTag& tag, Document::IdeaNode* idea,
                                      Document::DocumentObj* document);

    QString title() override;
    QUrl url() override;
    bool fileContained() override { return false; }
    QByteArray fileBlob() override { return QByteArray(); }
    QMap<QUuid, QString> ideaTargets() override;
    bool isLocked() override { return false; }
    void setTitle(const QString& title) override;
    void setUrl(const QUrl& url) override;
    // A link in a text never holds its file.
    void setFileContained(bool contained) override { Q_UNUSED(contained) }
    void setFileBlob(const QByteArray& bytes) override { Q_UNUSED(bytes) }
    QString defaultFolder() override;
    QString documentPath() override;
    QObject* changeNotifier() override { return nullptr; }

private:
    UIUtil::UuidAnchorTag m_anchor;
    QPointer<Document::IdeaNode> m_idea;
    QPointer<Document::DocumentObj> m_document;
};

} // namespace Orbel::DocUI
