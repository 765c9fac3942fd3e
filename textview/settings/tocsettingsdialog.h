#pragma once

#include "textview/settings/tocsettingsdialogbase.h"
#include "widgets/settings/settingssubdialog.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace Orbel::Document {
class DocumentSettings;
class TOCStyle;
} // namespace Orbel::Document

namespace Orbel::TOCSettingsUI {

// The "Table of Contents" page of the document settings: which idea kinds a
// table of contents lists and numbers, how deep it goes, the form of its
// label numbers and its column widths. The page edits a working copy; only
// a store writes it into a style, through setters that signal changed
// values only.
class TOCSettingsDialog : public QWidget, public Ui::TOCSettingsDialogBase, public Orbel::OrbelUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    // The settings import mask's bit of this page.
    static constexpr int PageId = 16;

    TOCSettingsDialog(Orbel::Document::DocumentObj* document, Orbel::OrbelUtil::SettingsBaseDialog* host,
                      QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TOCSettingsDialog() override;

    // Also follows the new document's level names.
    void setDocument(Orbel::Document::DocumentObj* document) override;
    void loadFrom(const Orbel::Document::DocumentSettings& settings) override;
    void load() override;
    void storeTo(Orbel::Document::DocumentSettings& settings) override;
    void store() override;
    QWidget* widget() override { return this; }
    QString helpPage() const override;
    int pageId() const override { return PageId; }

public slots:
    void indentTOCLevelClicked();
    // The level combos take the names of the text view page's levels.
    void handleTextViewStyleChanged();

private:
    Orbel::Document::DocumentSettings* documentSettings() const;
    void followDocumentSettings();
    void readStyle(const Orbel::Document::TOCStyle& style);
    void updateWidgets();
    void readWidgets();
    void writeStyle(Orbel::Document::TOCStyle& style) const;

    // Working copy; the flag lists are index-aligned with the kinds.
    QList<bool> m_included;
    QList<bool> m_usesLabel;
    QList<int> m_ideaTypes;
    int m_maxLevel = 0;
    bool m_indent = false;
    bool m_dropTrailingDot = false;
    bool m_fullLabelNumber = false;
    int m_labelNumberWidth = 0;
    int m_titleWidth = 0;
    int m_pageNumberWidth = 0;
    int m_wordCountLevel = 0;

    QPointer<Orbel::Document::DocumentSettings> m_followed;
};

} // namespace Orbel::TOCSettingsUI
