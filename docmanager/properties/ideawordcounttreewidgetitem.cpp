#include "docmanager/properties/ideawordcounttreewidgetitem.h"

#include "model/idea/ideanode.h"

namespace Orbel::DocMan {

namespace {

constexpr int headingLength = 50;

QString percent(int part, int whole)
{
    return QString::number(double(part) / double(whole) * 100.0, 'f', 2);
}

} // namespace

IdeaWordCountTreeWidgetItem::IdeaWordCountTreeWidgetItem(QTreeWidget* tree, Document::IdeaNode* idea, int layer)
    : QTreeWidgetItem(tree)
    , m_idea(idea)
    , m_layer(layer)
{
    init();
}

IdeaWordCountTreeWidgetItem::IdeaWordCountTreeWidgetItem(QTreeWidgetItem* parent, Document::IdeaNode* idea,
                                                         int layer)
    : QTreeWidgetItem(parent)
    , m_idea(idea)
    , m_layer(layer)
{
    init();
}

Document::IdeaNode* IdeaWordCountTreeWidgetItem::idea() const
{
    return static_cast<Document::IdeaNode*>(m_idea.data());
}

void IdeaWordCountTreeWidgetItem::init()
{
    setFlags(flags() | Qt::ItemIsEditable);
    Document::IdeaNode* node = idea();
    if (!node)
        return;
    if (Document::IdeaNode* central = node->centralIdea(m_layer)) {
        m_treeWords = central->subtreeWordCount(m_layer);
        m_treeRequiredWords = central->requiredWordCount(m_layer);
    }
    // Shown only once the idea is gone.
    QString heading = node->textViewHeadingHtml(m_layer, true, false, true, false);
    if (heading.size() > headingLength)
        heading = heading.left(headingLength) + QStringLiteral("...");
    QTreeWidgetItem::setData(0, Qt::DisplayRole, heading);
    QTreeWidgetItem::setData(1, Qt::TextAlignmentRole, int(Qt::AlignRight));
}

int IdeaWordCountTreeWidgetItem::centralRequiredWords() const
{
    Document::IdeaNode* node = idea();
    Document::IdeaNode* central = node ? node->centralIdea(m_layer) : nullptr;
    return central ? central->requiredWordCount(m_layer) : 0;
}

QVariant IdeaWordCountTreeWidgetItem::data(int column, int role) const
{
    Document::IdeaNode* node = idea();
    if (!node)
        return QTreeWidgetItem::data(column, role);
    const bool central = node->isCentral(m_layer);
    const int words = node->subtreeWordCount(m_layer);
    switch (column) {
    case 0:
        if (role == Qt::DisplayRole)
            return central ? node->title() : node->headingIdString(m_layer) + QLatin1Char(' ') + node->title();
        break;
    case 1:
        if (role == Qt::DisplayRole) {
            if (m_treeWords < 1)
                return QStringLiteral("%1").arg(words);
            return QStringLiteral("%1\t(%2%)").arg(words).arg(percent(words, m_treeWords));
        }
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft);
        break;
    case 2:
        if (!central)
            break;
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return node->requiredWordCount(m_layer);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft);
        break;
    case 3:
        if (!central && node->level(m_layer) > 2)
            break;
        if (role == Qt::DisplayRole)
            return m_treeRequiredWords < 1 ? QString() : percent(words, m_treeRequiredWords) + QLatin1Char('%');
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft);
        break;
    default:
        break;
    }
    return QTreeWidgetItem::data(column, role);
}

void IdeaWordCountTreeWidgetItem::setData(int column, int role, const QVariant& value)
{
    if (column != 2 || role != Qt::EditRole)
        return;
    Document::IdeaNode* node = idea();
    // Only a central idea's cell has the count to edit.
    if (node && node->isCentral(m_layer))
        node->setRequiredWordCount(m_layer, value.toInt());
    refreshRequiredWordCount();
}

void IdeaWordCountTreeWidgetItem::refreshRequiredWordCount()
{
    const int required = centralRequiredWords();
    if (required != m_treeRequiredWords) {
        m_treeRequiredWords = required;
        emitDataChanged();
    }
    for (int i = 0; i < childCount(); ++i) {
        if (auto* row = dynamic_cast<IdeaWordCountTreeWidgetItem*>(child(i)))
            row->refreshRequiredWordCount();
    }
}

} // namespace Orbel::DocMan
