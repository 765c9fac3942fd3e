/*
 * Declares the settings object for the text side of an idea map: fields with default values, read
 * through getters, changed through slots and announced through signals. The inline getters hand
 * back the field as it stands, while the lookups by index and insertPageBreakLevel() apply a
 * fallback or a limit on reading, so what is stored and what is read can differ. Saving runs
 * through writeXmlAttributes(), loading through readDom() and copying through copyFrom(). A
 * setting added here has to be carried by all three, or it is lost on the path that leaves it out.
 */
#pragma once

#include "model/style/stylebase.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// A forward declaration is enough for the reference parameter and the return type of
// pageBodyRect(); code that calls it has to include the full QRect header itself.
class QRect;

namespace Orbel::Document {

// How the idea map reads as continuous text: which titles become headings
// and which carry label numbers, the fonts and colours of body text,
// headings and the text view, the paragraph structure highlighting, page
// breaks, the names of the heading levels with the heading reference macros,
// and the page header and footer of printed text.
//
// Levels count from 1 for the central idea; entry i of a per-level list
// belongs to level i + 1. The heading font and colour lists always hold nine
// entries and the structure colours three: their setters never resize them.
class TextViewStyle : public StyleBase
{
    Q_OBJECT

public:
    explicit TextViewStyle(QObject* parent = nullptr);
    ~TextViewStyle() override;

    void writeXmlAttributes(QXmlStreamWriter* writer) const override;
    bool readDom(const QDomNode& node) override;
    QString elementName() const override;
    Util::VersionId styleVersion() const override;

    // The inline getters return copies of the fields with no check or fallback. Where an index can
    // fall outside a list, use the single lookups such as textViewHeadingFont() or levelType()
    // instead of indexing the returned list.
    int labelNumbersMaxLevel() const { return m_labelNumbersMaxLevel; }
    bool includeLabelNumbersInText() const { return m_includeLabelNumbersInText; }
    QString textViewHeadingStyle() const { return m_textViewHeadingStyle; }
    bool includeIdeaTitlesInText() const { return m_includeIdeaTitlesInText; }
    int ideaTitlesMaxLevel() const { return m_ideaTitlesMaxLevel; }
    bool ideaTitlesUseColor() const { return m_ideaTitlesUseColor; }
    bool ideaTitlesUseTextColor() const { return m_ideaTitlesUseTextColor; }
    bool ideaTitlesUseFillColor() const { return m_ideaTitlesUseFillColor; }
    QFont textViewTextFont() const { return m_textViewTextFont; }
    QColor textViewTextColor() const { return m_textViewTextColor; }
    QFont textViewPastedTextFont() const { return m_textViewPastedTextFont; }
    QColor textViewPastedTextColor() const { return m_textViewPastedTextColor; }
    QColor textViewBackgroundColor() const { return m_textViewBackgroundColor; }
    QColor textViewFindBackgroundColor() const { return m_textViewFindBackgroundColor; }
    QColor textViewFindTextColor() const { return m_textViewFindTextColor; }
    QColor textViewSelectionBackgroundColor() const { return m_textViewSelectionBackgroundColor; }
    QColor textViewSelectionTextColor() const { return m_textViewSelectionTextColor; }
    QColor brokenLinkColor() const { return m_brokenLinkColor; }
    int textViewParagraphIndent() const { return m_textViewParagraphIndent; }
    int textViewLineHeight() const { return m_textViewLineHeight; }
    bool showParagraphStructure() const { return m_showParagraphStructure; }
    int paragraphStructureStyle() const { return m_paragraphStructureStyle; }
    bool insertPageBreak() const { return m_insertPageBreak; }
    QString inTextDirectRefMacro() const { return m_inTextDirectRefMacro; }
    QString inTextIndirectRefMacro() const { return m_inTextIndirectRefMacro; }
    QString headerLeft() const { return m_headerLeft; }
    QString headerCentre() const { return m_headerCentre; }
    QString headerRight() const { return m_headerRight; }
    int headerStartPage() const { return m_headerStartPage; }
    QString footerLeft() const { return m_footerLeft; }
    QString footerCentre() const { return m_footerCentre; }
    QString footerRight() const { return m_footerRight; }
    int footerStartPage() const { return m_footerStartPage; }
    bool swapHeaderFooterLeftRight() const { return m_swapHeaderFooterLeftRight; }
    QFont headerFont() const { return m_headerFont; }
    QColor headerColor() const { return m_headerColor; }
    QFont footerFont() const { return m_footerFont; }
    QColor footerColor() const { return m_footerColor; }
    bool headerAddHorizontalLine() const { return m_headerAddHorizontalLine; }
    bool footerAddHorizontalLine() const { return m_footerAddHorizontalLine; }

    // The lists come back by value, so changing the result does not touch the style and sends no
    // signal; changes have to go through the slots. Copying is cheap, because Qt containers share
    // their data until one side is modified.
    QList<QFont> textViewHeadingFonts() const { return m_textViewHeadingFonts; }
    QList<QColor> textViewHeadingColors() const { return m_textViewHeadingColors; }
    // The entry of the index (level minus 1); the first one for a negative
    // index; else the application font, or black.
    QFont textViewHeadingFont(int index) const;
    // Level 1 is index 0 and level 9 is index 8, the last of the nine entries. A title on level 10
    // asks for index 9 and gets black, and index -1 gives the colour of level 1.
    QColor textViewHeadingColor(int index) const;
    // Three entries, so the valid indexes are 0 to 2; asking paragraphStructureElementColor() for
    // index 3 gives the grey fallback.
    QList<QColor> paragraphStructureElementColors() const { return m_paragraphStructureElementColors; }
    // The same rule, with grey as the last fallback.
    QColor paragraphStructureElementColor(int index) const;
    // Page breaks go at most before level 3 headings: larger stored values
    // read as 2.
    int insertPageBreakLevel() const;
    QStringList levelTypes() const { return m_levelTypes; }
    // Empty outside the list.
    QString levelType(int index) const;

    // What remains of a printed page for the text once the header and
    // footer bands are taken off; the header band's height goes to
    // headerHeight when given.
    QRect pageBodyRect(const QRect& page, int* headerHeight = nullptr) const;

    // Hides StyleBase::copyFrom() and does not override it, since the parameter type differs. A
    // call through a StyleBase pointer therefore does not reach this method, and the settings
    // declared here are not copied.
    void copyFrom(const TextViewStyle* other);

    // The font new styles start from, installed once at start-up.
    static void setProgramDefaultFont(const QFont& font);

signals:
    // The single-value signals have the type of the matching setter's parameter, so a signal of
    // one style can be connected directly to the slot of another.
    void includeLabelNumbersInTextChanged(bool on);
    void includeIdeaTitlesInTextChanged(bool on);
    void ideaTitlesMaxLevelChanged(int level);
    void labelNumbersMaxLevelChanged(int level);
    void ideaTitlesUseColorChanged(bool on);
    void ideaTitlesUseTextColorChanged(bool on);
    void ideaTitlesUseFillColorChanged(bool on);
    void textViewTextFontChanged(const QFont& font);
    void textViewTextColorChanged(const QColor& color);
    void textViewPastedTextFontChanged(const QFont& font);
    void textViewPastedTextColorChanged(const QColor& color);
    // The first argument is the list index, not the level: 0 stands for the central idea, which is
    // level 1. No signal declared here carries the whole font or colour list, so a receiver that
    // caches the heading fonts has to keep them up to date entry by entry.
    void textViewHeadingFontChanged(int index, const QFont& font);
    void textViewHeadingColorChanged(int index, const QColor& color);
    void textViewHeadingStyleChanged(const QString& style);
    void textViewBackgroundColorChanged(const QColor& color);
    void textViewFindBackgroundColorChanged(const QColor& color);
    void textViewFindTextColorChanged(const QColor& color);
    void textViewSelectionBackgroundColorChanged(const QColor& color);
    void textViewSelectionTextColorChanged(const QColor& color);
    void brokenLinkColorChanged(const QColor& color);
    void textViewParagraphIndentChanged(int indent);
    void textViewLineHeightChanged(int percent);
    void showParagraphStructureChanged(bool on);
    void paragraphStructureStyleChanged(int style);
    // Reports one structure colour by its index from 0 to 2; as with the headings, no signal for
    // the whole list is declared here.
    void paragraphStructureElementColorChanged(int index, const QColor& color);
    void insertPageBreakChanged(bool on);
    void insertPageBreakLevelChanged(int level);
    // Level names have both a signal for one entry and one for the whole list, unlike the heading
    // fonts and colours. A receiver that keeps a copy of the names has to connect to both.
    void levelTypeChanged(int index, const QString& name);
    void levelTypesChanged(const QStringList& names);
    void inTextDirectRefMacroChanged(const QString& macro);
    void inTextIndirectRefMacroChanged(const QString& macro);
    void headerLeftChanged(const QString& text);
    void headerCentreChanged(const QString& text);
    void headerRightChanged(const QString& text);
    void headerStartPageChanged(int page);
    void footerLeftChanged(const QString& text);
    void footerCentreChanged(const QString& text);
    void footerRightChanged(const QString& text);
    void footerStartPageChanged(int page);
    void swapHeaderFooterLeftRightChanged(bool on);
    void headerFontChanged(const QFont& font);
    void headerColorChanged(const QColor& color);
    void footerFontChanged(const QFont& font);
    void footerColorChanged(const QColor& color);
    void headerAddHorizontalLineChanged(bool on);
    void footerAddHorizontalLineChanged(bool on);

public slots:
    // The setters are slots, so controls and other styles can be connected to them without glue
    // code. Setters that take an index count from 0, while those that take a level use the level
    // numbers described at the class.
    void setLabelNumbersMaxLevel(int level);
    void setIncludeLabelNumbersInText(bool on);
    void setTextViewHeadingStyle(const QString& style);
    void setIncludeIdeaTitlesInText(bool on);
    void setIdeaTitlesMaxLevel(int level);
    void setIdeaTitlesUseColor(bool on);
    void setIdeaTitlesUseTextColor(bool on);
    void setIdeaTitlesUseFillColor(bool on);
    void setTextViewTextFont(const QFont& font);
    void setTextViewTextColor(const QColor& color);
    void setTextViewPastedTextFont(const QFont& font);
    void setTextViewPastedTextColor(const QColor& color);
    void setTextViewHeadingFont(int index, const QFont& font);
    // The stored list keeps its nine entries whatever length is passed in: a list of four fonts
    // does not shorten it and one of twelve does not extend it.
    void setTextViewHeadingFonts(const QList<QFont>& fonts);
    void setTextViewHeadingColor(int index, const QColor& color);
    void setTextViewHeadingColors(const QList<QColor>& colors);
    void setTextViewBackgroundColor(const QColor& color);
    void setTextViewFindBackgroundColor(const QColor& color);
    void setTextViewFindTextColor(const QColor& color);
    void setTextViewSelectionBackgroundColor(const QColor& color);
    void setTextViewSelectionTextColor(const QColor& color);
    void setBrokenLinkColor(const QColor& color);
    void setTextViewParagraphIndent(int indent);
    void setTextViewLineHeight(int percent);
    void setShowParagraphStructure(bool on);
    void setParagraphStructureStyle(int style);
    void setParagraphStructureElementColor(int index, const QColor& color);
    // Keeps the three stored entries in the same way, so index 2 stays valid whatever the length
    // of the argument.
    void setParagraphStructureElementColors(const QList<QColor>& colors);
    void setInsertPageBreak(bool on);
    void setInsertPageBreakLevel(int level);
    void setLevelType(int index, const QString& name);
    // No fixed length is promised for the level names, so readers should go through levelType(),
    // which gives the empty text past the end.
    void setLevelTypes(const QStringList& names);
    void setInTextDirectRefMacro(const QString& macro);
    void setInTextIndirectRefMacro(const QString& macro);
    void setHeaderLeft(const QString& text);
    void setHeaderCentre(const QString& text);
    void setHeaderRight(const QString& text);
    void setHeaderStartPage(int page);
    void setFooterLeft(const QString& text);
    void setFooterCentre(const QString& text);
    void setFooterRight(const QString& text);
    void setFooterStartPage(int page);
    void setSwapHeaderFooterLeftRight(bool on);
    void setHeaderFont(const QFont& font);
    void setHeaderColor(const QColor& color);
    void setFooterFont(const QFont& font);
    void setFooterColor(const QColor& color);
    void setHeaderAddHorizontalLine(bool on);
    void setFooterAddHorizontalLine(bool on);

private:
    bool readElement(const QDomNode& node);

    // The default of 99 lies far beyond the nine heading entries. Numbering by default therefore
    // does not end where the heading lists do, and deeper levels take the fallback font and
    // colour.
    int m_labelNumbersMaxLevel = 99;
    bool m_includeLabelNumbersInText = true;
    QString m_textViewHeadingStyle;
    bool m_includeIdeaTitlesInText = true;
    int m_ideaTitlesMaxLevel = 99;
    bool m_ideaTitlesUseColor = false;
    bool m_ideaTitlesUseTextColor = false;
    bool m_ideaTitlesUseFillColor = false;
    // A default-constructed QFont stands for the application font. New styles start from the font
    // given to setProgramDefaultFont(), so that call has to come before the first style is built.
    QFont m_textViewTextFont;
    // A default-constructed QColor is invalid. The colour fields have no initialiser here, so they
    // hold no usable colour until the constructor or a setter gives them one.
    QColor m_textViewTextColor;
    QFont m_textViewPastedTextFont;
    QColor m_textViewPastedTextColor;
    // Starts as an empty list. Because the setters never resize it, the constructor is the place
    // that has to bring it to nine entries; the same goes for the heading colours below.
    QList<QFont> m_textViewHeadingFonts;
    QList<QColor> m_textViewHeadingColors;
    QColor m_textViewBackgroundColor;
    QColor m_textViewFindBackgroundColor;
    QColor m_textViewFindTextColor;
    QColor m_textViewSelectionBackgroundColor;
    QColor m_textViewSelectionTextColor;
    QColor m_brokenLinkColor;
    int m_textViewParagraphIndent = 20;
    int m_textViewLineHeight = 100;
    bool m_showParagraphStructure = false;
    int m_paragraphStructureStyle = 0;
    // Also empty at first and never resized by its setters, so its three entries have to come from
    // the constructor.
    QList<QColor> m_paragraphStructureElementColors;
    bool m_insertPageBreak = false;
    // Holds the level as it was stored; the limit applies only when insertPageBreakLevel() reads
    // it. A stored 5 stays 5 in this field and reads as 2, so code that uses the field directly
    // sees a different number from code that uses the getter.
    int m_insertPageBreakLevel = 2;
    QStringList m_levelTypes;
    QString m_inTextDirectRefMacro;
    QString m_inTextIndirectRefMacro;
    QString m_headerLeft;
    QString m_headerCentre;
    QString m_headerRight;
    // Header and footer keep separate start pages, fonts, colours and line switches, so changing
    // one side leaves the other as it is.
    int m_headerStartPage = 1;
    QString m_footerLeft;
    QString m_footerCentre;
    QString m_footerRight;
    int m_footerStartPage = 1;
    // One switch shared by header and footer, in contrast to the separate fields around it; it
    // starts switched on.
    bool m_swapHeaderFooterLeftRight = true;
    QFont m_headerFont;
    QColor m_headerColor;
    QFont m_footerFont;
    QColor m_footerColor;
    bool m_headerAddHorizontalLine = false;
    bool m_footerAddHorizontalLine = false;
};

} // namespace Orbel::Document
