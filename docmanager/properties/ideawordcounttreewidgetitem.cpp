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

IdeaWordCountTreeWidgetItem::IdeaWordCountTreeWidgetItem(Document::IdeaNode* idea, int layer)
    : m_idea(idea)
    , m_layer(layer)
{
    init(QString());
}

IdeaWordCountTreeWidgetItem::IdeaWordCountTreeWidgetItem(QTreeWidgetItem* parent, Document::IdeaNode* idea,
                                                         int layer, const QString& headingNumber)
    : QTreeWidgetItem(parent)
    , m_idea(idea)
    , m_layer(layer)
{
    // A section shares its tree's totals with the row above it: counting the
    // whole tree again for every section made a large map's page quadratic.
    if (const auto* above = dynamic_cast<const IdeaWordCountTreeWidgetItem*>(parent)) {
        m_treeWords = above->m_treeWords;
        m_treeRequiredWords = above->m_treeRequiredWords;
        m_totalsKnown = true;
    }
    init(headingNumber);
}

Document::IdeaNode* IdeaWordCountTreeWidgetItem::idea() const
{
    return static_cast<Document::IdeaNode*>(m_idea.data());
}

void IdeaWordCountTreeWidgetItem::init(const QString& headingNumber)
{
    setFlags(flags() | Qt::ItemIsEditable);
    Document::IdeaNode* node = idea();
    if (!node)
        return;
    if (Document::IdeaNode* central = m_totalsKnown ? nullptr : node->centralIdea(m_layer)) {
        m_treeWords = central->subtreeWordCount(m_layer);
        m_treeRequiredWords = central->requiredWordCount(m_layer);
    }
    // The section's number and title, worked out once: the view asks for
    // every row's text far more often than it can change while the page is
    // open. Also what the row shows once the idea is gone (its text-view
    // heading markup took as long again to make, for a case that hardly
    // happens).
    m_section = node->isCentral(m_layer) ? node->title() : headingNumber + QLatin1Char(' ') + node->title();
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
    if (!node) {
        // The idea is gone: the row keeps its heading, shortened. Answered
        // here rather than stored with each row, as a large map's page made
        // ten thousand rows for a case that hardly happens.
        if (column == 0 && role == Qt::DisplayRole && !m_section.isEmpty())
            return m_section.size() > headingLength ? m_section.left(headingLength) + QStringLiteral("...") : m_section;
        if (column == 1 && role == Qt::TextAlignmentRole && !m_section.isEmpty())
            return int(Qt::AlignRight);
        return QTreeWidgetItem::data(column, role);
    }
    const bool central = node->isCentral(m_layer);
    // Read afresh, but only for the answers that show it.
    const bool shown = role == Qt::DisplayRole && (column == 1 || column == 3);
    const int words = shown ? node->subtreeWordCount(m_layer) : 0;
    switch (column) {
    case 0:
        if (role == Qt::DisplayRole)
            return m_section;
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
