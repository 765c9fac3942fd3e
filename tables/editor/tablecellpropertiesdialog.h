#pragma once

#include "tables/editor/tablecellpropertiesdialogbase.h"
#include "tables/model/tablecursor.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>

class QComboBox;
class QLabel;

namespace Orbel::TableEditUI {

// The "Cell Properties" dialog: display format, alignment, font, colours,
// spans and protection of the selected cells on tabbed pages. Only pages the
// user changed are applied, each through the cursor as the table's own
// undoable edits; a changed page shows an asterisk behind its title.
class TableCellPropertiesDialog : public QDialog, public Ui::TableCellPropertiesDialogBase
{
    Q_OBJECT

public:
    explicit TableCellPropertiesDialog(QWidget* parent = nullptr);
    ~TableCellPropertiesDialog() override;

    void setTableCursor(const Orbel::TableLib::TableCursor& cursor);
    void updateFromCursor();
    void applyChanges();
    void clearChangeMarks();

    bool isGeneralChanged() const { return m_generalChanged; }
    bool isAlignmentChanged() const { return m_alignmentChanged; }
    bool isFontChanged() const { return m_fontChanged; }
    bool isColorChanged() const { return m_colorChanged; }
    bool isSpanChanged() const { return m_spanChanged; }
    bool isProtectionChanged() const { return m_protectionChanged; }

public slots:
    void handleChooseFontClicked();
    void handlePresetBorderNoneClicked();
    void handlePresetBorderOutlineClicked();
    void handlePresetBorderInsideClicked();
    void handleBorderSelected(int index);
    void handleChooseBackgroundColorClicked();
    void setBackgroundColor(const QColor& color);
    void handleChooseTextColorClicked();
    void setTextColor(const QColor& color);
    void handleApplyClicked();
    void handleOkClicked();
    void handleCancelClicked();
    void handleGeneralChanged();
    void handleAlignmentChanged();
    void handleFontChanged();
    void handleBorderChanged();
    void handleColorChanged();
    void handleProtectionChanged();
    void handleSpanChanged();

private:
    void markPage(QWidget* page, const QString& title, bool* flag);
    void takeFont(const QFont& font);
    QList<QComboBox*> frameLists() const;

    Orbel::TableLib::TableCursor m_cursor;
    QColor m_cellBackgroundColor;
    QColor m_cellTextColor;
    QFont m_cellFont;
    bool m_generalChanged = false;
    bool m_alignmentChanged = false;
    bool m_fontChanged = false;
    bool m_borderChanged = false;
    bool m_colorChanged = false;
    bool m_spanChanged = false;
    bool m_protectionChanged = false;
    // Which protection box the user set: only those are applied.
    bool m_lockedTouched = false;
    bool m_hiddenTouched = false;
    // Whether the selected cells agreed on each compared value when filled:
    // a value chosen over differing cells is applied even when it equals
    // what the cursor reports for them.
    bool m_displayTypeUniform = true;
    bool m_backgroundUniform = true;
    bool m_textColorUniform = true;
    bool m_fontUniform = true;
    bool m_rowSpanUniform = true;
    bool m_colSpanUniform = true;
    QString m_generalTabTitle;
    QString m_alignmentTabTitle;
    QString m_fontTabTitle;
    QString m_borderTabTitle;
    QString m_colorTabTitle;
    QString m_spanTabTitle;
    QString m_protectionTabTitle;
};

// A swatch label shows the colour as a pixmap of its size.
void paintSwatch(QLabel* label, const QColor& color);

} // namespace Orbel::TableEditUI
