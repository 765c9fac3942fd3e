// One section of the word-count tree: an idea with its words and its share
// of its tree's words and of the tree's required word count, read from the
// idea at every request. The required word count of a central idea is
// edited in column 2.
#pragma once

#include <QPointer>
#include <QTreeWidgetItem>

namespace Orbel::Document {
class IdeaNode;
}

namespace Orbel::DocMan {

class IdeaWordCountTreeWidgetItem : public QTreeWidgetItem
{
public:
    // Under a tree (top-level) or under another row.
    IdeaWordCountTreeWidgetItem(QTreeWidget* tree, Document::IdeaNode* idea, int layer);
    IdeaWordCountTreeWidgetItem(QTreeWidgetItem* parent, Document::IdeaNode* idea, int layer);

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;
    // Takes the central idea's required word count again, here and below.
    void refreshRequiredWordCount();

    Document::IdeaNode* idea() const;
    int layer() const { return m_layer; }

private:
    void init();
    int centralRequiredWords() const;

    QPointer<QObject> m_idea;
    int m_treeWords = 0;
    int m_treeRequiredWords = 0;
    bool m_totalsKnown = false;
    QString m_section;
    int m_layer = 0;
};

} // namespace Orbel::DocMan
