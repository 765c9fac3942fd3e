#pragma once

#include "core/util/headingidstyle.h"
#include "textview/settings/tviewsettingsdialogbase.h"
#include "widgets/settings/settingssubdialog.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

class QTreeWidgetItem;

namespace Orbel::Document {
class TextViewStyle;
}

namespace Orbel::DocUI {
class TextEditHighlighter;
}

namespace Orbel::TViewSettingsUI {

class FontListItem;

// The "Text View" page of the document settings: titles and label numbers,
// level names and numbering, reference macros, page layout with header and
// footer, the fonts and colours of the text elements, the editor colours
// and the paragraph structure highlighting of the document's text view
// style. The page edits a working copy (the values below and the font
// rows); only a store writes it into a style, through setters that signal
// changed values only.
class TViewSettingsDialog : public QWidget,
                            public Ui::TViewSettingsDialogBase,
                            public Orbel::OrbelUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    // The settings import mask's bit of this page.
    static constexpr int PageId = 2;

    // Without a document the rows and examples come from a new style and
    // the working copy stays empty until a load.
    TViewSettingsDialog(Orbel::Document::DocumentObj* document, Orbel::OrbelUtil::SettingsBaseDialog* host,
                        QWidget* parent = nullptr, const char* name = nullptr,
                        Qt::WindowFlags flags = Qt::WindowFlags());
    ~TViewSettingsDialog() override;

    void loadFrom(const Orbel::Document::DocumentSettings& settings) override;
    void load() override;
    void storeTo(Orbel::Document::DocumentSettings& settings) override;
    void store() override;
    QWidget* widget() override { return this; }
    QString helpPage() const override;
    int pageId() const override { return PageId; }
    void setCurrentTab(int index) override;

    // The current row of the font list, or none.
    FontListItem* currentFontListItem() const;
    const QList<FontListItem*>& fontListItems() const { return m_rows; }
    // The translated numbering presets, "custom" last.
    const QStringList& presetNames() const { return m_presetNames; }
    Orbel::DocUI::TextEditHighlighter* exampleHighlighter() const;

    void updateNumberingWidgets();
    void updatePresetStyle();
    void updateColorExample();
    void updateParagraphStructureExample();
    void setParagraphStructureColorsEnabled(bool on);

public slots:
    void showInTextDirectRefMacroHelp();
    void showHelpHeaderFooter();
    void chooseBackgroundColor();
    void chooseSelectionBackgroundColor();
    void chooseSelectionTextColor();
    void chooseFindBackgroundColor();
    void chooseFindTextColor();
    void setBackgroundColor(const QColor& color);
    void setSelectionBackgroundColor(const QColor& color);
    void setSelectionTextColor(const QColor& color);
    void setFindBackgroundColor(const QColor& color);
    void setFindTextColor(const QColor& color);
    void ideaTitlesUseColorClicked();
    void ideaTitlesMaxLevelChanged(int level);
    void labelNumberMaxLevelChanged(int level);
    void includeLabelNumbersClicked();
    void includeIdeaTitlesClicked();
    void currentFontListItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous = nullptr);
    void chooseItemFontClicked();
    void chooseItemColorClicked();
    void setItemFont(const QFont& font);
    void setItemColor(const QColor& color);
    void h1CBactivated(int index);
    void h2CBactivated(int index);
    void h3CBactivated(int index);
    void h4CBactivated(int index);
    void h5CBactivated(int index);
    void h6CBactivated(int index);
    void h7CBactivated(int index);
    void h8CBactivated(int index);
    void h9CBactivated(int index);
    void useEntireNumberClicked();
    void presetStyleSelected(int index);
    void showParagraphStructureClicked();
    void paragraphStructureStyleActivated(int index);
    void chooseTopicColorClicked();
    void chooseMainArgumentColorClicked();
    void chooseConclusionColorClicked();
    void chooseBrokenLinkColorClicked();
    void setTopicColor(const QColor& color);
    void setMainArgumentColor(const QColor& color);
    void setConclusionColor(const QColor& color);
    void setBrokenLinkColor(const QColor& color);
    void documentLevelNomenclatureChanged(const QString& text = QString());
    void fillPageBreakLevelCB(const QStringList& names);

private:
    // Everything the page edits except the fonts and colours of the rows.
    // Empty (false, 0, invalid) until the first load.
    struct WorkingCopy
    {
        bool includeLabelNumbers = false;
        bool includeIdeaTitles = false;
        int ideaTitlesMaxLevel = 0;
        int labelNumbersMaxLevel = 0;
        bool useColor = false;
        bool useTextColor = false;
        bool useFillColor = false;
        QColor background;
        QColor selectionBackground;
        QColor selectionText;
        QColor findBackground;
        QColor findText;
        int paragraphIndent = 0;
        int lineHeight = 0;
        bool insertPageBreak = false;
        int pageBreakLevel = 0;
        QStringList levelTypes;
        QString directMacro;
        QString indirectMacro;
        bool showStructure = false;
        int structureStyle = 0;
        std::array<QColor, 3> elementColors;
        QColor brokenLink;
        QString headerLeft;
        QString headerCentre;
        QString headerRight;
        int headerStartPage = 0;
        QString footerLeft;
        QString footerCentre;
        QString footerRight;
        int footerStartPage = 0;
        bool swapLeftRight = false;
        bool headerLine = false;
        bool footerLine = false;
    };

    // A swatch shows a pixmap of its own size filled with the colour.
    static void showColor(QLabel* swatch, const QColor& color);
    Orbel::Document::TextViewStyle* documentStyle() const;
    void buildFontList(const Orbel::Document::TextViewStyle* style);
    void readStyle(const Orbel::Document::TextViewStyle& style);
    void updateWidgets();
    void readWidgets();
    void writeStyle(Orbel::Document::TextViewStyle& style);
    void levelStyleActivated(int level, int index);
    void showLevelName(QLabel* label, int level) const;
    void applyTitlesRule();
    void applyLabelNumbersRule();
    void applyColorsInTitlesRule();
    QList<QComboBox*> levelCombos() const;
    QList<QLineEdit*> levelNameEdits() const;

    WorkingCopy m_work;
    Orbel::Util::HeadingIdStyle m_numbering;
    QStringList m_presetNames;
    QList<FontListItem*> m_rows;
    QPointer<Orbel::DocUI::TextEditHighlighter> m_exampleHighlighter;
};

} // namespace Orbel::TViewSettingsUI
