// Edits the three parallel palettes of the automatic idea colouring (fill,
// text and outline colours, entry by entry) and hands each changed palette
// to a receiver's slot on Apply or OK.
#pragma once

#include "widgets/dialogs/filltextoutlinecolorpalettedialogbase.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QComboBox;
class QTreeWidgetItem;

namespace Orbel::UIUtil {

class FillTextOutlineColorPaletteListItem;

class FillTextOutlineColorPaletteDialogImpl : public QDialog, public Ui::FillTextOutlineColorPaletteDialogBase
{
    Q_OBJECT

public:
    FillTextOutlineColorPaletteDialogImpl(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~FillTextOutlineColorPaletteDialogImpl() override;

    // Opens an application-modal dialog that deletes itself when closed,
    // and returns at once. The slots are signatures as Qt's SLOT macro
    // writes them, each taking a QList<QColor>. False, and nothing shown,
    // for palettes of unequal lengths or empty ones.
    static bool editPalettes(QWidget* parent, const QString& title, const QList<QColor>& fillPalette,
                             const QList<QColor>& textPalette, const QList<QColor>& outlinePalette,
                             QObject* receiver, const QString& fillSlot, const QString& textSlot,
                             const QString& outlineSlot);

    // Copies the palettes into the dialog; false, and nothing changed, for
    // palettes of unequal lengths or empty ones.
    bool setPalettes(const QList<QColor>& fillPalette, const QList<QColor>& textPalette,
                     const QList<QColor>& outlinePalette, QObject* receiver, const QString& fillSlot,
                     const QString& textSlot, const QString& outlineSlot);

    QList<QColor> fillPalette() const { return m_fillPalette; }
    QList<QColor> textPalette() const { return m_textPalette; }
    QList<QColor> outlinePalette() const { return m_outlinePalette; }
    QList<FillTextOutlineColorPaletteListItem*> items() const { return m_items; }

signals:
    void fillColorPaletteChanged(const QList<QColor>& palette);
    void textColorPaletteChanged(const QList<QColor>& palette);
    void outlineColorPaletteChanged(const QList<QColor>& palette);

public slots:
    void okClicked();
    // Delivers each palette that differs from the one handed in.
    void applyClicked();
    void cancelClicked();
    void chooseFillColor();
    void setFillColor(const QColor& color);
    void chooseTextColor();
    void setTextColor(const QColor& color);
    void chooseOutlineColor();
    void setOutlineColor(const QColor& color);
    void currentFillTextOutlineColorPaletteListItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void currentFillTextOutlineColorPaletteListItemChanged(QTreeWidgetItem* current);
    void FillTextOutlineColorPaletteListItemSelected(QTreeWidgetItem* item);
    void fillColorNameActivated(int index);
    void textColorNameActivated(int index);
    void outlineColorNameActivated(int index);
    void buttonClicked(QAbstractButton* button);

private:
    enum class Kind { Fill, Text, Outline };

    void showProperties(QTreeWidgetItem* item);
    // Shows the colour's name in the box, or its text as one extra entry
    // after the names when it has none.
    void selectColorName(QComboBox* box, const QColor& color);
    void showSample(Kind kind, const QColor& color);
    void setColor(Kind kind, const QColor& color);
    void chooseColor(Kind kind);
    void nameActivated(Kind kind, QComboBox* box, int index);
    FillTextOutlineColorPaletteListItem* currentListItem() const;
    using PaletteSignal = void (FillTextOutlineColorPaletteDialogImpl::*)(const QList<QColor>&);
    // Emits the palette through a connection made for it to the slot text.
    void deliver(const char* signal, PaletteSignal emitter, const QString& slot, const QList<QColor>& palette);

    QList<FillTextOutlineColorPaletteListItem*> m_items;
    QStringList m_colorNames;
    QPointer<QObject> m_receiver;
    QString m_fillSlot;
    QString m_textSlot;
    QString m_outlineSlot;
    QList<QColor> m_fillPalette;
    QList<QColor> m_textPalette;
    QList<QColor> m_outlinePalette;
    QList<QColor> m_originalFillPalette;
    QList<QColor> m_originalTextPalette;
    QList<QColor> m_originalOutlinePalette;
};

} // namespace Orbel::UIUtil
