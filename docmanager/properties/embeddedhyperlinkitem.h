// A row for a hyperlink idea that points to a local file, held in the
// document or only linked.
#pragma once

#include "docmanager/properties/embeddedlistviewitem.h"
#include "model/idea/ideanode.h"

#include <QPointer>

namespace Orbel::DocMan {

class EmbeddedHyperlinkItem : public EmbeddedListViewItem
{
    Q_OBJECT

public:
    // None without a tree or an idea.
    static EmbeddedHyperlinkItem* create(QTreeWidget* tree, Document::IdeaNode* idea);
    ~EmbeddedHyperlinkItem() override;

    Document::IdeaNode* idea() const { return m_idea.data(); }

    bool canSave() const override;
    void save(QWidget* parent) override;
    bool canLoad() const override;
    bool load(QWidget* parent, bool quiet) override;
    bool canReplace() const override;
    void replace(QWidget* parent) override;
    QString fileToLoad() const override;

protected:
    Document::DocumentObj* document() const override;

private:
    explicit EmbeddedHyperlinkItem(Document::IdeaNode* idea);

    QPointer<Document::IdeaNode> m_idea;
};

} // namespace Orbel::DocMan
