// What the program asks of its graphical environment: the application
// printer and its page set-up, the application fonts, the splash and
// double-click settings, the interface language and the product texts.
// GUIAppEnv answers it; the application environment passes every call on
// to GUIAppEnv.
#pragma once

#include <QPageSize>
#include <QString>
#include <QStringList>

class QPrinter;

namespace Orbel::UIUtil {

class GUIAppEnvIF
{
public:
    virtual ~GUIAppEnvIF();

    // The application printer, made on first call.
    virtual QPrinter* printer() = 0;
    virtual void createPrinter() = 0;
    virtual bool fontsLoaded() const = 0;
    virtual void loadFonts(const QString& folder) = 0;
    virtual bool printerAvailable() const = 0;
    // A4 without an available printer.
    virtual QPageSize::PageSizeId paperSize() const = 0;
    virtual void setPaperSize(QPageSize::PageSizeId id) = 0;
    // 0 portrait, 1 landscape; 0 without an available printer.
    virtual int pageOrientation() const = 0;
    virtual void setPageOrientation(int orientation) = 0;
    virtual bool showSplashScreen() const = 0;
    // In milliseconds.
    virtual int doubleClickInterval() = 0;
    virtual bool reservedFlag() const = 0;
    virtual QString copyright() const = 0;
    virtual void setCopyright(const QString& text) = 0;
    // Every "(c)" as "&copy;".
    virtual QString copyrightHtml() const = 0;
    virtual QString productFamilyName() const = 0;
    virtual void setProductFamilyName(const QString& name) = 0;
    virtual QString productName() const = 0;
    virtual void setProductName(const QString& name) = 0;
    virtual QString languageCode() const = 0;
    virtual void setLanguageCode(const QString& code) = 0;
    virtual QString shortLanguageCode() const = 0;
    virtual QStringList languageList() const = 0;

protected:
    GUIAppEnvIF() = default;
    GUIAppEnvIF(const GUIAppEnvIF&) = default;
    GUIAppEnvIF& operator=(const GUIAppEnvIF&) = default;
};

} // namespace Orbel::UIUtil
