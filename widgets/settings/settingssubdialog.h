#pragma once

class QString;
class QWidget;

namespace Orbel::Document {
class DocumentObj;
class DocumentSettings;
} // namespace Orbel::Document

namespace Orbel::OptionsUI {
class OptionsSettingsContainer;
}

namespace Orbel::UIUtil {
class SettingsContainer;
}

namespace Orbel::OrbelUtil {

class SettingsBaseDialog;

// The part of every settings page that its hosting dialog talks to, mixed
// into the page class beside its widget base. A program-options page edits
// its typed settings container; a document-settings page edits its style
// in the settings of the current document.
class SettingsSubDialog
{
public:
    // Either may be null: no document is open, or no host yet.
    SettingsSubDialog(Orbel::Document::DocumentObj* document, SettingsBaseDialog* host);
    virtual ~SettingsSubDialog();

    SettingsSubDialog(const SettingsSubDialog&) = delete;
    SettingsSubDialog& operator=(const SettingsSubDialog&) = delete;

    virtual void setDocument(Orbel::Document::DocumentObj* document);
    // A program-options page keeps its own container type (null for any
    // other); the default keeps nothing.
    virtual void setSettingsContainer(Orbel::UIUtil::SettingsContainer* container);
    // Document pages: fill the widgets from, or write them to, their style
    // in the given settings (importing); nothing by default.
    virtual void loadFrom(const Orbel::Document::DocumentSettings& settings);
    // Fill the widgets from the current values.
    virtual void load() = 0;
    virtual void storeTo(Orbel::Document::DocumentSettings& settings);
    // Write the widgets back.
    virtual void store() = 0;
    // Program-options pages remove their settings from the store, so that
    // the declared defaults apply again; nothing by default.
    virtual void restoreDefaults();
    virtual QWidget* widget() = 0;
    // The translated file name of the page's help page.
    virtual QString helpPage() const = 0;
    // A single bit naming a document page in import masks; 0 for
    // program-options pages.
    virtual int pageId() const;
    // Selects a tab of a page with tabs; negative values are ignored.
    virtual void setCurrentTab(int index);
    // Whether the page may become the current page now; true by default.
    virtual bool canShow();
    // The page has become the current page.
    virtual void activated();

    // Set by store() when a stored change needs the program to close down.
    int closeDownRequired() const { return m_closeDownRequired; }
    void setCloseDownRequired(int required) { m_closeDownRequired = required; }

    Orbel::Document::DocumentObj* document() const { return m_document; }
    SettingsBaseDialog* host() const { return m_host; }

    // The general options page's test in canShow: while the general page
    // is protected on its own ("protecttoolsoptionsgeneral" on and
    // "protecttoolsoptions", which guards the whole dialog when it opens,
    // off), the user must give the access-control password (three
    // attempts); otherwise the page shows.
    static bool mayShowGeneralOptions(const Orbel::OptionsUI::OptionsSettingsContainer& options);

private:
    int m_closeDownRequired = 0;
    Orbel::Document::DocumentObj* m_document;
    SettingsBaseDialog* m_host;
};

} // namespace Orbel::OrbelUtil
