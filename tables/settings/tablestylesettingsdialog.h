#pragma once

#include "tables/settings/tablestylesettingsdialogbase.h"
#include "widgets/settings/settingssubdialog.h"

#include <QWidget>

class QListWidgetItem;

namespace Orbel::Document {
class TableStyle;
}

namespace Orbel::TableStyleSettingsUI {

// The "Table Refs" page of the document settings: the reference macros, the
// numbering scheme and the table sets of the document. Edits go into a
// working copy of the document's table style, which reaches the document
// only when the page is stored.
class TableStyleSettingsDialog : public QWidget,
                                 public Ui::TableStyleSettingsDialogBase,
                                 public Orbel::OrbelUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    // The settings import mask's bit of this page.
    static constexpr int PageId = 256;

    TableStyleSettingsDialog(Orbel::Document::DocumentObj* document, Orbel::OrbelUtil::SettingsBaseDialog* host,
                             QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TableStyleSettingsDialog() override;

    void loadFrom(const Orbel::Document::DocumentSettings& settings) override;
    void load() override;
    void storeTo(Orbel::Document::DocumentSettings& settings) override;
    void store() override;
    QWidget* widget() override { return this; }
    QString helpPage() const override;
    int pageId() const override { return PageId; }

    // The working copy, for tests.
    const Orbel::Document::TableStyle* workingStyle() const { return m_style; }
    int currentTableSetIndex() const { return m_current; }

public slots:
    void inTextDirectTableReferenceMacroHelpClicked();
    void inTextIndirectTableReferenceMacroHelpClicked();
    void inListTableReferenceMacroHelpClicked();
    void inTextConcatHelpClicked();
    void inTextLastConcatHelpClicked();
    void inCaptionMacroHelpClicked();
    void inCaptionEmptyMacroHelpClicked();
    void tableSetsHaveTheSameNumberingSchemeClicked();
    void newTableSetClicked();
    void deleteTableSetClicked();
    void tableReferenceMacroHelp(const QString& text);
    void tableSetActivated(QListWidgetItem* item);
    void handleTableSetNameChanged(const QString& text);
    void handleTableSetDescriptionChanged(const QString& text);
    void handleTableSetInTitleChanged(const QString& text);
    void handleTableSetInTextBeginningOfSentencePluralChanged(const QString& text);
    void handleTableSetInTextBeginningOfSentenceSingularChanged(const QString& text);
    void handleTableSetInTextSentenceSingularChanged(const QString& text);
    void handleTableSetInTextSentencePluralChanged(const QString& text);
    void handleTableSetInListChanged(const QString& text);
    void handleTableSetNumberingSchemeChanged(int index);

private:
    void clearTableSetFields();
    void showTableSet(int index);
    void fillTableSetList();
    void updateTableSetListItem();
    void fillDefaultTableSetCombo();
    void updateControlsFromStyle();
    void updateStyleFromControls();
    // Changes one string of the shown set and writes the set back.
    void setShownSetString(int index, const QString& text);
    QList<QWidget*> tableSetControls() const;
    Orbel::Document::TableStyle* documentStyle() const;

    int m_current = -1;
    Orbel::Document::TableStyle* m_style = nullptr;
};

} // namespace Orbel::TableStyleSettingsUI
