/*
 * Wraps a QComboBox with a caption below it and passes calls on to it. The inner combo's signals
 * are forwarded as this widget's own, so users need not reach inside. The combo holds the items,
 * the selection and the font; the methods test the pointer to it and otherwise do nothing or
 * return an empty value or -1. The caption's visibility follows a program option through
 * usesLabelsToggled(). An accessibility factory at the end supplies the matching interface.
 */
#include "widgets/controls/combobox.h"

#include "core/options/optionssettingscontainer.h"
#include "core/options/optionssignaller.h"
#include "model/programoptions.h"
#include "widgets/controls/accessiblecombobox.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Orbel::OrbelWidgets {

ComboBox::ComboBox(const QString& caption, int iconSize, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);

    m_comboBox = new QComboBox(this);
    m_comboBox->setIconSize(QSize(iconSize, iconSize));
    layout->addWidget(m_comboBox);
    // Equal minimum and maximum fix the combo's height at the icon size, whatever the layout
    // offers.
    m_comboBox->setMinimumHeight(iconSize);
    m_comboBox->setMaximumHeight(iconSize);
    m_comboBox->show();
    connect(m_comboBox, &QComboBox::activated, this, &ComboBox::activated);
    connect(m_comboBox, &QComboBox::currentIndexChanged, this, &ComboBox::currentIndexChanged);
    connect(m_comboBox, &QComboBox::currentTextChanged, this, &ComboBox::currentTextChanged);
    // The combo takes no keyboard focus while it is not editable; setEditable() changes the policy
    // together with the mode.
    m_comboBox->setFocusPolicy(Qt::NoFocus);
    m_comboBox->setEditable(false);

    m_label = new QLabel(this);
    layout->addWidget(m_label);
    m_label->setText(caption);
    m_label->setAlignment(Qt::AlignCenter);
    // Hidden until usesLabelsToggled(true) arrives.
    m_label->hide();
    updateGeometry();
    // Copied once: a later setFont() changes the combo only, not the caption.
    m_label->setFont(m_comboBox->font());

    // The caption follows every later change of "usestextlabel".
    if (OptionsUI::OptionsSettingsContainer* options = Document::programOptions())
        if (OptionsUI::OptionsSignaller* signaller = options->signaller())
            connect(signaller, &OptionsUI::OptionsSignaller::usesTextLabelChanged, this,
                    &ComboBox::usesLabelsToggled);
}

ComboBox::~ComboBox() = default;

void ComboBox::usesLabelsToggled(bool on)
{
    m_usesLabels = on;
    if (m_label)
        m_label->setVisible(on);
    // Showing or hiding the caption changes the layout's minimum size, which minimumSizeHint()
    // reports, so the parent layout has to ask again.
    updateGeometry();
}

QPixmap ComboBox::fittedPixmap(const QPixmap& pixmap)
{
    const QSize side = m_comboBox->iconSize();
    // Adding a pixmap also limits the combo's width, by the pixmap's width before scaling, and the
    // last one added decides. With 32x32 icons a 64x32 pixmap is squeezed to 32x32 and the limit
    // becomes 64 + 24 = 88. The combo is used unchecked here, so callers test the pointer first.
    m_comboBox->setMaximumWidth(pixmap.width() + 24);
    return pixmap.scaled(side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void ComboBox::insertItem(const QString& text, int index)
{
    if (m_comboBox)
        m_comboBox->insertItem(index, QIcon(), text, QVariant());
}

void ComboBox::insertItem(const QPixmap& pixmap, int index)
{
    if (m_comboBox)
        m_comboBox->insertItem(index, QIcon(fittedPixmap(pixmap)), QString(), QVariant());
}

void ComboBox::changeItem(const QPixmap& pixmap, const QVariant& data, int index)
{
    if (!m_comboBox)
        return;
    // Unlike the add and insert methods, changing an item takes the pixmap as it is and leaves the
    // width limit alone.
    m_comboBox->setItemIcon(index, QIcon(pixmap));
    m_comboBox->setItemData(index, data, Qt::UserRole);
}

void ComboBox::changeItem(const QPixmap& pixmap, const QString& text, int index)
{
    if (!m_comboBox)
        return;
    m_comboBox->setItemIcon(index, QIcon(pixmap));
    m_comboBox->setItemText(index, text);
}

void ComboBox::changeItem(const QString& text, int index)
{
    if (m_comboBox)
        m_comboBox->setItemText(index, text);
}

void ComboBox::changeItem(const QPixmap& pixmap, int index)
{
    if (m_comboBox)
        m_comboBox->setItemIcon(index, QIcon(pixmap));
}

void ComboBox::addItem(const QPixmap& pixmap, const QString& text, const QVariant& data)
{
    if (m_comboBox)
        m_comboBox->addItem(QIcon(fittedPixmap(pixmap)), text, data);
}

void ComboBox::addItem(const QPixmap& pixmap, const QVariant& data)
{
    if (m_comboBox)
        m_comboBox->addItem(QIcon(fittedPixmap(pixmap)), QString(), data);
}

void ComboBox::addItem(const QString& text, const QVariant& data)
{
    if (m_comboBox)
        m_comboBox->addItem(QIcon(), text, data);
}

void ComboBox::insertStringList(const QStringList& list, int index)
{
    if (m_comboBox)
        m_comboBox->insertItems(index, list);
}

void ComboBox::insertStrList(const char** strings, int count, int index)
{
    if (!m_comboBox || !strings)
        return;
    QStringList list;
    // A positive count reads exactly that many entries and skips null ones; otherwise the array
    // must end with a null entry, which stops the loop. For "A", null, "B" a count of 3 inserts A
    // and B, a count of 0 only A.
    if (count > 0) {
        for (int i = 0; i < count; ++i)
            if (strings[i])
                list.append(QString::fromUtf8(strings[i]));
    } else {
        for (const char** entry = strings; *entry; ++entry)
            list.append(QString::fromUtf8(*entry));
    }
    m_comboBox->insertItems(index, list);
}

void ComboBox::removeItem(int index)
{
    if (m_comboBox)
        m_comboBox->removeItem(index);
}

void ComboBox::setCurrentIndex(int index)
{
    if (m_comboBox)
        m_comboBox->setCurrentIndex(index);
}

void ComboBox::setCurrentIndexSilently(int index)
{
    if (!m_comboBox)
        return;
    // Blocks the inner combo's signals, and with them the forwarded ones, until the method
    // returns.
    const QSignalBlocker blocker(m_comboBox.data());
    m_comboBox->setCurrentIndex(index);
}

void ComboBox::setMaxVisibleItems(int count)
{
    if (m_comboBox)
        m_comboBox->setMaxVisibleItems(count);
}

void ComboBox::clear()
{
    if (m_comboBox)
        m_comboBox->clear();
}

void ComboBox::setFont(const QFont& font)
{
    if (m_comboBox)
        m_comboBox->setFont(font);
}

void ComboBox::setDuplicatesEnabled(bool enabled)
{
    if (m_comboBox)
        m_comboBox->setDuplicatesEnabled(enabled);
}

void ComboBox::setCurrentText(const QString& text)
{
    // Renames the current item instead of selecting the one with this text; without a current item
    // nothing happens.
    if (m_comboBox && m_comboBox->currentIndex() >= 0)
        m_comboBox->setItemText(m_comboBox->currentIndex(), text);
}

void ComboBox::setEditable(bool editable)
{
    if (!m_comboBox)
        return;
    m_comboBox->setEditable(editable);
    if (editable) {
        if (QLineEdit* edit = m_comboBox->lineEdit())
            connect(edit, &QLineEdit::textEdited, this, &ComboBox::currentTextEdited, Qt::UniqueConnection);
    }
    m_comboBox->setFocusPolicy(editable ? Qt::ClickFocus : Qt::NoFocus);
}

bool ComboBox::isEditable() const
{
    return m_comboBox && m_comboBox->isEditable();
}

void ComboBox::setInsertPolicy(QComboBox::InsertPolicy policy)
{
    if (m_comboBox)
        m_comboBox->setInsertPolicy(policy);
}

int ComboBox::findText(const QString& text, bool caseSensitive) const
{
    if (!m_comboBox)
        return -1;
    // Compares whole texts, by default without regard to case: "bold" finds "Bold" unless
    // caseSensitive is set. The result is -1 when nothing matches.
    Qt::MatchFlags flags = Qt::MatchFixedString;
    if (caseSensitive)
        flags |= Qt::MatchCaseSensitive;
    return m_comboBox->findText(text, flags);
}

QString ComboBox::labelText() const
{
    return m_label ? m_label->text() : QString();
}

void ComboBox::setModel(QAbstractItemModel* model)
{
    if (m_comboBox)
        m_comboBox->setModel(model);
}

void ComboBox::setView(QAbstractItemView* view)
{
    if (m_comboBox)
        m_comboBox->setView(view);
}

int ComboBox::currentIndex() const
{
    return m_comboBox ? m_comboBox->currentIndex() : -1;
}

QString ComboBox::currentText() const
{
    return m_comboBox ? m_comboBox->currentText() : QString();
}

QVariant ComboBox::currentData() const
{
    // The user role is where addItem() and changeItem() put their data.
    return m_comboBox ? m_comboBox->currentData(Qt::UserRole) : QVariant();
}

QFont ComboBox::font() const
{
    return m_comboBox ? m_comboBox->font() : QFont();
}

int ComboBox::count() const
{
    return m_comboBox ? m_comboBox->count() : 0;
}

QString ComboBox::itemText(int index) const
{
    return m_comboBox ? m_comboBox->itemText(index) : QString();
}

QVariant ComboBox::itemData(int index, int role) const
{
    return m_comboBox ? m_comboBox->itemData(index, role) : QVariant();
}

QSize ComboBox::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QWidget::minimumSizeHint();
}

QAccessibleInterface* comboBoxAccessibleFactory(const QString& key, QObject* object)
{
    // Matches the class name Qt passes as key; null for other classes lets Qt go on to another
    // factory or a base class.
    if (key != QLatin1String("Orbel::OrbelWidgets::ComboBox"))
        return nullptr;
    // The cast also yields null for a null object, so the interface is created only for a real
    // ComboBox.
    auto* comboBox = qobject_cast<ComboBox*>(object);
    return comboBox ? new AccessibleComboBox(comboBox) : nullptr;
}

} // namespace Orbel::OrbelWidgets
