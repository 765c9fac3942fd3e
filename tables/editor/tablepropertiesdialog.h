/*
 * Holds the state of a dialog that edits one table's title, notes, cell defaults and printing
 * border. The widgets are inherited from the form base, while the edited values and a change flag
 * for each page are members here, so callers read them through the inline getters without touching
 * a widget. The table is only observed: the dialog neither owns it nor keeps it alive.
 */
#pragma once

#include "tables/editor/tablepropertiesdialogbase.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QString>

namespace Orbel::TableLib {
class Table;
}

namespace Orbel::TableEditUI {

// The "Table Properties" dialog: the defaults new cells take and the
// printing border of a table. The changed pages are applied inside one
// macro of the table, so they are one undo step.
class TablePropertiesDialog : public QDialog, public Ui::TablePropertiesDialogBase
{
    Q_OBJECT

public:
    // Without the general page the title and notes are not offered.
    explicit TablePropertiesDialog(QWidget* parent = nullptr, bool showGeneralPage = false);
    ~TablePropertiesDialog() override;

    void setTable(Orbel::TableLib::Table* table, const QString& title, const QString& notes);
    void updateFromTable();
    void applyChanges();
    void clearChangeMarks();

    QString title() const { return m_title; }
    QString notes() const { return m_notes; }
    bool isGeneralChanged() const { return m_generalChanged; }
    bool isDefaultsChanged() const { return m_defaultsChanged; }
    bool isBorderChanged() const { return m_borderChanged; }

    // These inline setters only store the value; they refresh no widget and raise no change flag.
    virtual void setTitle(const QString& title) { m_title = title; }
    virtual void setNotes(const QString& notes) { m_notes = notes; }
    virtual void setBorderLineWidth(int width) { m_borderLineWidth = width; }
    virtual void setBorderLineColor(const QColor& color) { m_borderColor = color; }
    virtual void setCellPadding(int padding) { m_cellPadding = padding; }

public slots:
    // None of these slots has the on_object_signal name that connectSlotsByName looks for, so
    // setupUi does not wire them and each one needs its own connect.
    void handleChooseFontClicked();
    void handleChooseBorderColorClicked();
    void setBorderColor(const QColor& color);
    void handleChooseBackgroundColorClicked();
    void setBackgroundColor(const QColor& color);
    void handleChooseTextColorClicked();
    void setTextColor(const QColor& color);
    void handleApplyClicked();
    void handleOkClicked();
    void handleCancelClicked();
    void handleGeneralChanged();
    void handleBorderChanged();
    void handleDefaultsChanged();

private:
    void markPage(QWidget* page, const QString& title, bool* flag);
    void takeFont(const QFont& font);

    // Turns null by itself when the table is destroyed, so test it before use.
    QPointer<Orbel::TableLib::Table> m_table;
    QString m_title;
    QString m_notes;
    int m_borderLineWidth = 0;
    // Starts as an invalid QColor, which is not the same as black.
    QColor m_borderColor;
    int m_cellPadding = 0;
    QColor m_defaultBackgroundColor;
    QColor m_defaultColor;
    QFont m_defaultFont;
    bool m_generalChanged = false;
    bool m_defaultsChanged = false;
    bool m_borderChanged = false;
    QString m_generalTabTitle;
    QString m_borderTabTitle;
    QString m_defaultsTabTitle;
};

} // namespace Orbel::TableEditUI
