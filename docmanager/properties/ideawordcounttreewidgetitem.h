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
    // A central idea's row, for a tree's top level.
    IdeaWordCountTreeWidgetItem(Document::IdeaNode* idea, int layer);
    // A section under another row, with its heading number as the text view
    // writes it (the caller numbers a whole tree in one walk).
    IdeaWordCountTreeWidgetItem(QTreeWidgetItem* parent, Document::IdeaNode* idea, int layer,
                                const QString& headingNumber);

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;
    // Takes the central idea's required word count again, here and below.
    void refreshRequiredWordCount();

    Document::IdeaNode* idea() const;
    int layer() const { return m_layer; }

private:
    void init(const QString& headingNumber);
    int centralRequiredWords() const;

    QPointer<QObject> m_idea;
    int m_treeWords = 0;
    int m_treeRequiredWords = 0;
    bool m_totalsKnown = false;
    QString m_section;
    int m_layer = 0;
};

} // namespace Orbel::DocMan
