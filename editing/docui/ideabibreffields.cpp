/*
 * Presents an idea's reference fields as a table and writes edited values back. The model keeps
 * the field ids, labels and help texts of the shown type, while the values are read from the idea
 * on each request. An edit goes from the delegate's editor through setData to writeRefFieldValue,
 * which converts, compares and stores it. The model must be told of changes through
 * onIdeaNodeContentsChanged, or its rows stay with the earlier type. An idea with no type is shown
 * as an article without being changed.
 */
#include "editing/docui/ideabibreffields.h"

#include "model/bibref/bibutils.h"
#include "model/idea/ideanode.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"

#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QUrl>

namespace Orbel::DocUI {

using Document::IdeaNode;
namespace Bib = BibRefLib::BibUtils;

namespace {

QColor textViewBackground(const IdeaNode* idea)
{
    Document::DocumentSettings* settings = idea ? idea->documentSettings() : nullptr;
    Document::TextViewStyle* style = settings ? settings->textViewStyle() : nullptr;
    return style ? style->textViewBackgroundColor() : QColor(Qt::white);
}

// A check of the shape alone: "10.1000/xyz" passes, while "10.5" has no slash and
// "doi:10.1000/xyz" does not begin with the number.
bool isDoi(const QString& text)
{
    return text.startsWith(QLatin1String("10.")) && text.contains(QLatin1Char('/'));
}

} // namespace

// A stored type of 0 means none has been set; the Article type returned for it is for showing and
// is not written here.
int shownRefType(const IdeaNode* idea)
{
    if (!idea)
        return 0;
    return idea->refType() == 0 ? int(Bib::RefArticle) : idea->refType();
}

void writeRefFieldValue(IdeaNode* idea, int field, const QVariant& typed)
{
    if (!idea)
        return;
    // Values are compared and stored in the field's own type (a URL, a
    // date), so that text equal to the stored value changes nothing.
    QVariant value = typed;
    const int valueType = BibRefLib::fieldValueType(field);
    // Where no conversion between the two types exists, the value stays as typed.
    if (valueType != 0 && value.metaType().id() != valueType && value.canConvert(QMetaType(valueType)))
        value.convert(QMetaType(valueType));
    // Clearing a field that has a value is a change: the empty text differs from the stored value
    // and is written.
    const QVariant stored = idea->refFieldValue(field);
    // Leaving an unset field empty sets nothing.
    if (stored == value || (!stored.isValid() && value.toString().isEmpty()))
        return;
    if (idea->refType() != 0) {
        idea->setRefFieldValue(field, value);
        return;
    }
    // The first value also fixes the type the editor was showing. The macro joins both writes, so
    // that one undo takes them back together.
    idea->beginMacro(IdeaNode::tr("change ref data"));
    idea->setRefType(Bib::RefArticle);
    idea->setRefFieldValue(field, value);
    idea->endMacro();
}

QString refFieldLinkTarget(int field, const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    // Text shaped like a DOI is treated as one in whatever field it stands. The DOI field in turn
    // accepts nothing else, so a web address typed there gives no link.
    if (field == Bib::FieldDoi || isDoi(trimmed)) {
        // The slash is exempt from encoding because it divides the DOI: "10.1000/a b" becomes
        // "10.1000/a%20b" behind the resolver's address.
        if (isDoi(trimmed))
            return QStringLiteral("https://doi.org/")
                   + QString::fromLatin1(QUrl::toPercentEncoding(trimmed, QByteArrayLiteral("/")));
        return QString();
    }
    // Text without a scheme, or with one other than these three, gives an empty result, which
    // callers take as no link.
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https")
            || scheme == QLatin1String("mailto")))
        return trimmed;
    return QString();
}

IdeaBibRefFieldsModel::IdeaBibRefFieldsModel(IdeaNode* idea, QObject* parent)
    : QAbstractTableModel(parent)
    , m_idea(idea)
{
    onIdeaNodeContentsChanged();
}

IdeaBibRefFieldsModel::~IdeaBibRefFieldsModel() = default;

void IdeaBibRefFieldsModel::onIdeaNodeContentsChanged()
{
    if (!m_idea)
        return;
    // The reset also runs when the type is unchanged, since the values may differ. The cached
    // lists are rebuilt just for a new type and stay parallel: entry n of each belongs to row n.
    beginResetModel();
    const int type = shownRefType(m_idea);
    if (type != m_refType) {
        m_refType = type;
        m_fieldIds = BibRefLib::refTypeFields(type, false);
        m_labels.clear();
        m_helpTexts.clear();
        for (const int field : std::as_const(m_fieldIds)) {
            m_labels.append(BibRefLib::fieldLabel(field));
            m_helpTexts.append(BibRefLib::fieldHelp(field));
        }
    }
    endResetModel();
}

int IdeaBibRefFieldsModel::fieldAt(int row) const
{
    // 0 stands for no field, so callers can pass a row that has since disappeared.
    return row >= 0 && row < m_fieldIds.size() ? m_fieldIds.at(row) : 0;
}

int IdeaBibRefFieldsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_idea)
        return 0;
    return int(BibRefLib::refTypeFields(shownRefType(m_idea), false).size());
}

int IdeaBibRefFieldsModel::columnCount(const QModelIndex& parent) const
{
    // The columns are field id, name, description and value; a cell has no children of its own.
    return parent.isValid() ? 0 : 4;
}

QVariant IdeaBibRefFieldsModel::data(const QModelIndex& index, int role) const
{
    if (!m_idea)
        return QVariant();
    if (role == Qt::BackgroundRole)
        return textViewBackground(m_idea);
    const int row = index.row();
    // Checked against the cached list, since that is what the lookups below index.
    if (row < 0 || row >= m_fieldIds.size())
        return QVariant();
    const int field = m_fieldIds.at(row);
    switch (index.column()) {
    case FieldIdColumn:
        return role == Qt::DisplayRole ? QVariant(field) : QVariant();
    case FieldNameColumn:
        if (role == Qt::DisplayRole)
            return m_labels.at(row);
        if (role == Qt::ToolTipRole) {
            if (field == Bib::FieldUrl || field == Bib::FieldDoi)
                return tr("%1 (Ctrl-click to launch/view)").arg(m_helpTexts.at(row));
            return m_helpTexts.at(row);
        }
        return QVariant();
    case DescriptionColumn:
        return role == Qt::DisplayRole ? QVariant(m_helpTexts.at(row)) : QVariant();
    case ValueColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_idea->refFieldValue(field);
        if (role == Qt::ToolTipRole) {
            // Uses the same function as a Ctrl-click in the editor, so the tip shows the address
            // that click would open.
            const QString target = refFieldLinkTarget(field, m_idea->refFieldValue(field).toString());
            return target.isEmpty() ? QVariant() : QVariant(target);
        }
        return QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags IdeaBibRefFieldsModel::flags(const QModelIndex& index) const
{
    if (index.column() == ValueColumn)
        return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    // Enabled but not selectable, so the selection cannot rest on a field's name.
    if (index.column() == FieldNameColumn)
        return Qt::ItemIsEnabled;
    return QAbstractTableModel::flags(index);
}

QVariant IdeaBibRefFieldsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Sections 0 to 3 index the four-entry arrays below. QT_TR_NOOP just marks the texts for
    // translation; tr() looks them up when asked.
    if (orientation != Qt::Horizontal || section < 0 || section > 3)
        return QVariant();
    if (role == Qt::DisplayRole) {
        const char* const texts[] = { QT_TR_NOOP("Field Type"), QT_TR_NOOP("Field Name"), QT_TR_NOOP("Description"),
                                      QT_TR_NOOP("Value") };
        return tr(texts[section]);
    }
    if (role == Qt::ToolTipRole) {
        const char* const texts[] = { QT_TR_NOOP("Reference Field Type"), QT_TR_NOOP("Reference Field Name"),
                                      QT_TR_NOOP("Reference Field Description"), QT_TR_NOOP("Reference Value") };
        return tr(texts[section]);
    }
    return QVariant();
}

// True means that the cell takes values, not that the idea changed: writeRefFieldValue drops a
// value equal to the stored one.
bool IdeaBibRefFieldsModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    if (index.column() != ValueColumn || index.row() < 0 || index.row() >= m_fieldIds.size())
        return false;
    if (m_idea)
        writeRefFieldValue(m_idea, m_fieldIds.at(index.row()), value);
    emit dataChanged(index, index);
    return true;
}

IdeaBibRefFieldsDelegate::IdeaBibRefFieldsDelegate(IdeaNode* idea, QObject* parent)
    : QItemDelegate(parent)
    , m_idea(idea)
{
}

IdeaBibRefFieldsDelegate::~IdeaBibRefFieldsDelegate() = default;

QWidget* IdeaBibRefFieldsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const
{
    if (index.column() != IdeaBibRefFieldsModel::ValueColumn)
        return QItemDelegate::createEditor(parent, option, index);
    // Taken from the hidden id column of the same row, so the delegate needs no access to the
    // model's lists.
    const int field = index.siblingAtColumn(IdeaBibRefFieldsModel::FieldIdColumn).data().toInt();
    QWidget* editor = nullptr;
    if (field == Bib::FieldAccessDate)
        editor = new QDateEdit(parent);
    else
        editor = new QLineEdit(parent);
    QPalette palette = editor->palette();
    // Matches the cell's own background, so that opening an editor does not change the colour of
    // the row.
    palette.setBrush(QPalette::All, editor->backgroundRole(), textViewBackground(m_idea));
    editor->setPalette(palette);
    return editor;
}

void IdeaBibRefFieldsDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (index.column() != IdeaBibRefFieldsModel::ValueColumn)
        return;
    const QVariant value = index.data(Qt::EditRole);
    if (auto* date = qobject_cast<QDateEdit*>(editor))
        date->setDate(value.toDate());
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(value.toString());
}

void IdeaBibRefFieldsDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                            const QModelIndex& index) const
{
    if (index.column() != IdeaBibRefFieldsModel::ValueColumn)
        return;
    // The date editor hands over a date and the line editor plain text; writeRefFieldValue turns
    // either into the field's own type.
    if (auto* date = qobject_cast<QDateEdit*>(editor))
        model->setData(index, date->date(), Qt::EditRole);
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

} // namespace Orbel::DocUI
