#pragma once

#include "core/uiutil/guiappenvif.h"
#include "core/util/singleton.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace Orbel::UIUtil {

// Facts about the graphical environment the program runs in: the
// application printer, the fonts of the fonts folder, the splash and
// double-click settings (user settings "ShowSplashScreen",
// "DoubleClickInterval"), the interface language ("LanguageCode") and the
// product texts. Made by the start-up and destroyed with the other
// singletons.
class GUIAppEnv : public QObject, public Orbel::Util::Singleton, public GUIAppEnvIF
{
    Q_OBJECT

public:
    // Limits of loadFonts: only these files of the folder are read.
    static constexpr qint64 MaxFontFileBytes = 32 * 1024 * 1024;
    static constexpr int MaxFontFiles = 500;

    ~GUIAppEnv() override;

    static GUIAppEnv* create();
    static GUIAppEnv* Instance();
    static bool hasInstance();

    QPrinter* printer() override;
    // A high-resolution printer; available when it has a name (a printer is
    // installed).
    void createPrinter() override;
    bool fontsLoaded() const override;
    // Adds the font files of the folder to the application fonts: regular
    // "*.ttf", "*.otf" and "*.ttc" files of at most MaxFontFileBytes, at
    // most MaxFontFiles of them; anything else is skipped. Marks the fonts
    // loaded even when the folder is missing.
    void loadFonts(const QString& folder) override;
    bool printerAvailable() const override;
    QPageSize::PageSizeId paperSize() const override;
    // Emits printOptionsChanged when an available printer's size changes.
    void setPaperSize(QPageSize::PageSizeId id) override;
    int pageOrientation() const override;
    // Any value but 0 is landscape.
    void setPageOrientation(int orientation) override;
    // True when the setting or the store is missing.
    bool showSplashScreen() const override;
    // The setting, else the platform's; read once.
    int doubleClickInterval() override;
    bool reservedFlag() const override;
    QString copyright() const override;
    void setCopyright(const QString& text) override;
    QString copyrightHtml() const override;
    // Both "Unknown" until the start-up sets them.
    QString productFamilyName() const override;
    void setProductFamilyName(const QString& name) override;
    QString productName() const override;
    void setProductName(const QString& name) override;

    // The user setting "LanguageCode" when present, else the language of the
    // default locale ("de", "en", ...).
    QString languageCode() const override;
    // Does nothing without a user settings store.
    void setLanguageCode(const QString& code) override;
    // languageCode() cut to its first two characters.
    QString shortLanguageCode() const override;
    // The languages to look for localised content in, most specific first:
    // the code, its first two letters, then "en"; no duplicates.
    QStringList languageList() const override;

signals:
    void printOptionsChanged();

private:
    GUIAppEnv();

    int m_doubleClickInterval = 0;
    QString m_copyright;
    QString m_productFamilyName;
    QString m_productName;
    std::unique_ptr<QPrinter> m_printer;
    bool m_printerAvailable = false;
    bool m_fontsLoaded = false;
};

} // namespace Orbel::UIUtil
