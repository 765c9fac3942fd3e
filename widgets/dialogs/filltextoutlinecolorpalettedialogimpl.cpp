/*
 * Lets the user edit three parallel colour palettes (fill, text, outline) and hands the changed
 * ones to a receiver. setPalettes keeps an original and a working copy of each palette and makes
 * one list entry per position; the edit fields show one entry at a time. A colour picked by name
 * or in the colour dialog ends in setColor, which updates the current entry, the fields and the
 * working copy. Apply and Ok compare the working copies with the originals and deliver those that
 * differ to the receiver's slots, which are given as text; Cancel delivers nothing.
 */
#include "widgets/dialogs/filltextoutlinecolorpalettedialogimpl.h"

#include "core/uiutil/colornames.h"
#include "widgets/dialogs/colordialog.h"
#include "widgets/dialogs/filltextoutlinecolorpalettelistitem.h"
#include "widgets/widgetslog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>

namespace Orbel::UIUtil {

// setupUi has to come first, since the connections and the name lists need its widgets.
FillTextOutlineColorPaletteDialogImpl::FillTextOutlineColorPaletteDialogImpl(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &FillTextOutlineColorPaletteDialogImpl::buttonClicked);
    connect(chooseFillColorPB, &QPushButton::clicked, this, &FillTextOutlineColorPaletteDialogImpl::chooseFillColor);
    connect(chooseTextColorPB, &QPushButton::clicked, this, &FillTextOutlineColorPaletteDialogImpl::chooseTextColor);
    connect(chooseOutlineColorPB, &QPushButton::clicked, this,
            &FillTextOutlineColorPaletteDialogImpl::chooseOutlineColor);
    // The handler has two overloads, so the one that takes both the new and the previous item must
    // be picked explicitly.
    connect(colorListView, &QTreeWidget::currentItemChanged, this,
            qOverload<QTreeWidgetItem*, QTreeWidgetItem*>(
                &FillTextOutlineColorPaletteDialogImpl::currentFillTextOutlineColorPaletteListItemChanged));
    // activated is sent only when the user picks an entry, not on setCurrentIndex. selectColorName
    // can therefore change the boxes without the change coming back as an edit.
    connect(fillColorNameCB, &QComboBox::activated, this, &FillTextOutlineColorPaletteDialogImpl::fillColorNameActivated);
    connect(textColorNameCB, &QComboBox::activated, this, &FillTextOutlineColorPaletteDialogImpl::textColorNameActivated);
    connect(outlineColorNameCB, &QComboBox::activated, this,
            &FillTextOutlineColorPaletteDialogImpl::outlineColorNameActivated);

    // The same list in the same order fills all three boxes; selectColorName relies on a position
    // in m_colorNames being the position in the box.
    m_colorNames = colorNames();
    fillColorNameCB->addItems(m_colorNames);
    textColorNameCB->addItems(m_colorNames);
    outlineColorNameCB->addItems(m_colorNames);
    sampleLE->setText(tr("ABCDEFG...012345"));
}

FillTextOutlineColorPaletteDialogImpl::~FillTextOutlineColorPaletteDialogImpl() = default;

// Opens the dialog and returns at once. True means that it is on screen, not that the user
// accepted; results reach the receiver's slots later. False means that setPalettes refused the
// palettes.
bool FillTextOutlineColorPaletteDialogImpl::editPalettes(QWidget* parent, const QString& title,
                                                         const QList<QColor>& fillPalette,
                                                         const QList<QColor>& textPalette,
                                                         const QList<QColor>& outlinePalette, QObject* receiver,
                                                         const QString& fillSlot, const QString& textSlot,
                                                         const QString& outlineSlot)
{
    auto* dialog = new FillTextOutlineColorPaletteDialogImpl(parent, Qt::Dialog);
    // Nobody keeps a pointer to the dialog, so it has to delete itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Must follow the constructor, where setupUi sets the form's own title.
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::ApplicationModal);
    if (!dialog->setPalettes(fillPalette, textPalette, outlinePalette, receiver, fillSlot, textSlot,
                             outlineSlot)) {
        // The dialog was never shown, so no close will delete it.
        delete dialog;
        return false;
    }
    dialog->show();
    return true;
}

bool FillTextOutlineColorPaletteDialogImpl::setPalettes(const QList<QColor>& fillPalette,
                                                        const QList<QColor>& textPalette,
                                                        const QList<QColor>& outlinePalette, QObject* receiver,
                                                        const QString& fillSlot, const QString& textSlot,
                                                        const QString& outlineSlot)
{
    // The palettes are read in parallel by position, and the first entry is shown below, so they
    // must be equally long and not empty. Sizes 3, 3 and 2 are refused. The check runs before
    // anything is stored, so a refused call leaves the dialog as it was.
    if (fillPalette.size() != textPalette.size() || fillPalette.size() != outlinePalette.size()
        || fillPalette.isEmpty())
        return false;
    m_receiver = receiver;
    m_fillSlot = fillSlot;
    m_textSlot = textSlot;
    m_outlineSlot = outlineSlot;
    m_originalFillPalette = m_fillPalette = fillPalette;
    m_originalTextPalette = m_textPalette = textPalette;
    m_originalOutlinePalette = m_outlinePalette = outlinePalette;

    // clear() deletes the items of the view, so the pointers in m_items have to go as well. Should
    // the current item change to none here, showProperties ignores the null.
    colorListView->clear();
    m_items.clear();
    for (int i = 0; i < fillPalette.size(); ++i) {
        // Entries are numbered from 1 while the palettes count from 0: the colours at position 2
        // become entry 3. setColor reverses this.
        m_items.append(new FillTextOutlineColorPaletteListItem(colorListView, i + 1, fillPalette.at(i),
                                                               textPalette.at(i), outlinePalette.at(i)));
    }
    colorListView->resizeColumnToContents(1);
    colorListView->sortByColumn(0, Qt::AscendingOrder);
    // m_items is in palette order whatever the view's sorting, so this is entry 1.
    showProperties(m_items.first());
    return true;
}

// Null when the view has no current item or the item is of another type; callers must test for it.
FillTextOutlineColorPaletteListItem* FillTextOutlineColorPaletteDialogImpl::currentListItem() const
{
    return dynamic_cast<FillTextOutlineColorPaletteListItem*>(colorListView->currentItem());
}

// Copies an entry into the fields and samples, and changes neither the entry nor the palettes. A
// null or foreign item leaves the form showing what it showed before.
void FillTextOutlineColorPaletteDialogImpl::showProperties(QTreeWidgetItem* item)
{
    auto* entry = dynamic_cast<FillTextOutlineColorPaletteListItem*>(item);
    if (!entry)
        return;
    indexL->setText(QString::number(entry->index()));
    selectColorName(fillColorNameCB, entry->fillColor());
    selectColorName(textColorNameCB, entry->textColor());
    selectColorName(outlineColorNameCB, entry->outlineColor());
    showSample(Kind::Fill, entry->fillColor());
    showSample(Kind::Text, entry->textColor());
    showSample(Kind::Outline, entry->outlineColor());
}

// Keeps each box at the known names plus at most one extra entry at the end, for a colour whose
// text is not among them. With 10 names these sit at 0 to 9 and the extra one at 10. An unlisted
// colour adds entry 10 or reuses it with a new text; the next listed colour removes it again.
void FillTextOutlineColorPaletteDialogImpl::selectColorName(QComboBox* box, const QColor& color)
{
    const QString text = colorToText(color);
    const int names = int(m_colorNames.size());
    const int position = int(m_colorNames.indexOf(text));
    if (position >= 0) {
        if (box->count() > names)
            box->removeItem(names);
        box->setCurrentIndex(position);
        return;
    }
    // The extra entry is added only if it is not there yet, so a run of unlisted colours does not
    // lengthen the box.
    if (box->count() == names)
        box->addItem(QString());
    box->setCurrentIndex(names);
    box->setItemText(names, text);
}

// Shows the colour as a swatch. Fill and text colours also go into the sample line, as its
// background and its letters; a line edit has no palette role for an outline, so that one stops at
// the swatch.
void FillTextOutlineColorPaletteDialogImpl::showSample(Kind kind, const QColor& color)
{
    QPixmap swatch(50, 50);
    swatch.fill(color);
    if (kind == Kind::Outline) {
        outlineColorSampleL->setPixmap(swatch);
        return;
    }
    QPalette palette = sampleLE->palette();
    const QPalette::ColorRole role = kind == Kind::Fill ? QPalette::Base : QPalette::Text;
    // QPalette::All sets the colour for the active, inactive and disabled states, so the sample
    // looks the same when the window loses the focus.
    palette.setBrush(QPalette::All, role, QBrush(color, Qt::SolidPattern));
    sampleLE->setPalette(palette);
    (kind == Kind::Fill ? fillColorSampleL : textColorSampleL)->setPixmap(swatch);
}

// Every edit that is kept passes through here. An invalid colour, or no current entry, changes
// nothing.
void FillTextOutlineColorPaletteDialogImpl::setColor(Kind kind, const QColor& color)
{
    FillTextOutlineColorPaletteListItem* item = currentListItem();
    if (!color.isValid() || !item)
        return;
    QList<QColor>* palette = nullptr;
    switch (kind) {
    case Kind::Fill:
        item->setFillColor(color);
        palette = &m_fillPalette;
        break;
    case Kind::Text:
        item->setTextColor(color);
        palette = &m_textPalette;
        break;
    case Kind::Outline:
        item->setOutlineColor(color);
        palette = &m_outlinePalette;
        break;
    }
    // The entry already holds the new colour, and it must, because showProperties reads the
    // colours from it.
    showProperties(item);
    colorListView->resizeColumnToContents(1);
    // The position comes from the entry's own number and not from its row, which sorting can
    // change: entry 3 writes to position 2 wherever it stands in the list.
    const int position = item->index() - 1;
    if (position >= 0 && position < palette->size())
        (*palette)[position] = color;
}

// The colour dialog gets its target as slot text in the form the SLOT macro makes, with a leading
// "1". The compiler does not check these strings, so renaming setFillColor, setTextColor or
// setOutlineColor means changing them too. setColor looks up the current entry again when the
// colour arrives.
void FillTextOutlineColorPaletteDialogImpl::chooseColor(Kind kind)
{
    FillTextOutlineColorPaletteListItem* item = currentListItem();
    if (!item)
        return;
    switch (kind) {
    case Kind::Fill:
        openColorDialog(this, tr("Choose Fill Color"), item->fillColor(), this, "1setFillColor(const QColor &)");
        break;
    case Kind::Text:
        openColorDialog(this, tr("Choose Text Color"), item->textColor(), this, "1setTextColor(const QColor &)");
        break;
    case Kind::Outline:
        openColorDialog(this, tr("Choose Outline Color"), item->outlineColor(), this,
                        "1setOutlineColor( const QColor & )");
        break;
    }
}

void FillTextOutlineColorPaletteDialogImpl::nameActivated(Kind kind, QComboBox* box, int index)
{
    const QColor color = colorFromName(box->itemText(index));
    // The sample is updated even when there is no current entry; in that case nothing is stored.
    showSample(kind, color);
    if (color.isValid() && currentListItem())
        setColor(kind, color);
}

// The signal is passed twice, as text to connect and as a member pointer to emit, and both must
// name the same one. The leading "2" is the mark of the SIGNAL macro; the slot text needs its own
// leading "1" from the caller of setPalettes.
void FillTextOutlineColorPaletteDialogImpl::deliver(const char* signal, PaletteSignal emitter, const QString& slot,
                                                    const QList<QColor>& palette)
{
    // The receiver names its slot as text; the connection lasts for this
    // one delivery.
    const QByteArray member = slot.toLatin1();
    const QMetaObject::Connection connection = connect(this, signal, m_receiver.data(), member.constData());
    if (!connection) {
        // A failed connection loses this palette only; applyClicked still goes on to the next.
        qCWarning(lcWidgets) << "The colour palette dialog cannot reach" << member << "of" << m_receiver.data();
        return;
    }
    emit(this->*emitter)(palette);
    // Without this, each further Apply would add a connection and the slot would run several times
    // for one change.
    disconnect(connection);
}

// Each palette is judged on its own and sent whole: a new text colour in one entry sends the full
// text palette and neither of the others. Without a receiver nothing is sent.
void FillTextOutlineColorPaletteDialogImpl::applyClicked()
{
    if (!m_receiver)
        return;
    if (m_fillPalette != m_originalFillPalette)
        deliver("2fillColorPaletteChanged( const QVector<QColor> & )",
                &FillTextOutlineColorPaletteDialogImpl::fillColorPaletteChanged, m_fillSlot, m_fillPalette);
    if (m_textPalette != m_originalTextPalette)
        deliver("2textColorPaletteChanged( const QVector<QColor> & )",
                &FillTextOutlineColorPaletteDialogImpl::textColorPaletteChanged, m_textSlot, m_textPalette);
    if (m_outlinePalette != m_originalOutlinePalette)
        deliver("2outlineColorPaletteChanged( const QVector<QColor> & )",
                &FillTextOutlineColorPaletteDialogImpl::outlineColorPaletteChanged, m_outlineSlot,
                m_outlinePalette);
}

void FillTextOutlineColorPaletteDialogImpl::okClicked()
{
    // Delivery has to come before accept(), which closes the dialog and, with WA_DeleteOnClose
    // set, leads to its deletion.
    applyClicked();
    accept();
}

// The working copies are simply dropped with the dialog. What an earlier Apply delivered is not
// taken back.
void FillTextOutlineColorPaletteDialogImpl::cancelClicked()
{
    done(QDialog::Rejected);
}

// Tells the buttons apart by their standard identity, as Apply triggers neither accepted nor
// rejected of the button box.
void FillTextOutlineColorPaletteDialogImpl::buttonClicked(QAbstractButton* button)
{
    switch (buttonBox->standardButton(button)) {
    case QDialogButtonBox::Ok:
        okClicked();
        break;
    case QDialogButtonBox::Cancel:
        cancelClicked();
        break;
    case QDialogButtonBox::Apply:
        applyClicked();
        break;
    default:
        break;
    }
}

void FillTextOutlineColorPaletteDialogImpl::chooseFillColor()
{
    chooseColor(Kind::Fill);
}

// Reached by name from the slot text in chooseColor, like its text and outline counterparts.
void FillTextOutlineColorPaletteDialogImpl::setFillColor(const QColor& color)
{
    setColor(Kind::Fill, color);
}

void FillTextOutlineColorPaletteDialogImpl::chooseTextColor()
{
    chooseColor(Kind::Text);
}

void FillTextOutlineColorPaletteDialogImpl::setTextColor(const QColor& color)
{
    setColor(Kind::Text, color);
}

void FillTextOutlineColorPaletteDialogImpl::chooseOutlineColor()
{
    chooseColor(Kind::Outline);
}

void FillTextOutlineColorPaletteDialogImpl::setOutlineColor(const QColor& color)
{
    setColor(Kind::Outline, color);
}

// The previous item is not needed, because each edit is written to the palette at once and nothing
// has to be saved on leaving an entry.
void FillTextOutlineColorPaletteDialogImpl::currentFillTextOutlineColorPaletteListItemChanged(
    QTreeWidgetItem* current, QTreeWidgetItem*)
{
    showProperties(current);
}

void FillTextOutlineColorPaletteDialogImpl::currentFillTextOutlineColorPaletteListItemChanged(QTreeWidgetItem* current)
{
    showProperties(current);
}

void FillTextOutlineColorPaletteDialogImpl::FillTextOutlineColorPaletteListItemSelected(QTreeWidgetItem* item)
{
    showProperties(item);
}

void FillTextOutlineColorPaletteDialogImpl::fillColorNameActivated(int index)
{
    nameActivated(Kind::Fill, fillColorNameCB, index);
}

void FillTextOutlineColorPaletteDialogImpl::textColorNameActivated(int index)
{
    nameActivated(Kind::Text, textColorNameCB, index);
}

void FillTextOutlineColorPaletteDialogImpl::outlineColorNameActivated(int index)
{
    nameActivated(Kind::Outline, outlineColorNameCB, index);
}

} // namespace Orbel::UIUtil
