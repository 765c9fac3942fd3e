// The editor of a hyperlink idea: the program's hyperlink editor bound to
// the idea (its title, address, contained file, picture and notes), in the
// idea's own window or as its body in the text view.
#pragma once

#include "widgets/dialogs/hyperlinkeditwidget.h"

#include <QPointer>

namespace Orbel::OrbelBase {
class Container;
}

namespace Orbel::Document {
class IdeaNode;
}

namespace Orbel::DocUI {

class HyperlinkIdeaEdit : public OrbelUtil::HyperlinkEditWidget
{
    Q_OBJECT

public:
    // showTitle: false in the text view, which shows titles itself; the
    // title is then never written back.
    HyperlinkIdeaEdit(OrbelBase::Container* container, Document::IdeaNode* idea, QWidget* parent, bool showTitle);
    ~HyperlinkIdeaEdit() override;

    Document::IdeaNode* idea() const;

    void setTitle(const QString& title) override;
    QString title() override;
    QImage image() override;
    QString text() override;
    void setUrl(const QUrl& url) override;
    QUrl url() override;
    void setFileContained(bool contained) override;
    bool fileContained() override;
    bool fileCanBeContained() override;
    bool isLocked() override;
    void setFileBlob(const QByteArray& bytes) override;
    QByteArray fileBlob() override;
    QString defaultFolder() override;
    QString documentPath() override;
    QMap<QUuid, QString> ideaTargets() override;
    // Follows the link on layer 0 through the idea's own action, which asks
    // before anything runs.
    void launch() override;

private:
    QPointer<OrbelBase::Container> m_container;
    QPointer<Document::IdeaNode> m_idea;
};

} // namespace Orbel::DocUI
