/*
 * Keeps one shared object that answers for the application's printer, fonts, user settings and
 * product texts. The printer is made on demand: printer() or createPrinter() has to run before the
 * paper and orientation setters take effect, and until then their getters give fixed defaults.
 * Fonts go from a folder into Qt's application font set. The splash, double-click and language
 * answers come from the user settings store, with a fallback when the key is absent.
 */
#include "core/uiutil/guiappenv.h"

#include "core/util/settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>
#include <QPageLayout>
#include <QPrinter>
#include <QSettings>
#include <QtDebug>

#include <new>

namespace Orbel::UIUtil {

namespace {

Orbel::Util::SingletonInstance<GUIAppEnv> guiAppEnvInstance("GUIAppEnv");

const QString languageCodeKey = QStringLiteral("LanguageCode");
const QString showSplashScreenKey = QStringLiteral("ShowSplashScreen");
const QString doubleClickIntervalKey = QStringLiteral("DoubleClickInterval");

bool isFontFileName(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("ttf") || suffix == QLatin1String("otf") || suffix == QLatin1String("ttc");
}

} // namespace

GUIAppEnv::GUIAppEnv()
    : Singleton(guiAppEnvInstance)
    , m_productFamilyName(QStringLiteral("Unknown"))
    , m_productName(QStringLiteral("Unknown"))
{
}

// Defined here, where QPrinter is a complete type, because the unique_ptr member has to delete it.
GUIAppEnv::~GUIAppEnv() = default;

GUIAppEnv* GUIAppEnv::create()
{
    // Instance() passes this function to the holder, so it is called from here only when an object
    // exists; a repeated create() gets that same object.
    return hasInstance() ? Instance() : new GUIAppEnv();
}

GUIAppEnv* GUIAppEnv::Instance()
{
    return guiAppEnvInstance.get(&create);
}

bool GUIAppEnv::hasInstance()
{
    return guiAppEnvInstance.exists();
}

QPrinter* GUIAppEnv::printer()
{
    // After a failed creation the pointer is still null, so the next call tries again; the result
    // can be null.
    if (!m_printer)
        createPrinter();
    return m_printer.get();
}

void GUIAppEnv::createPrinter()
{
    // Replaces any earlier printer: pointers that printer() handed out before become invalid, and
    // page settings made on the old one are lost. With nothrow, a failed allocation gives null
    // instead of an exception.
    m_printer.reset(new (std::nothrow) QPrinter(QPrinter::HighResolution));
    if (!m_printer) {
        qWarning("error when trying to create a printer...");
        m_printerAvailable = false;
        return;
    }
    m_printerAvailable = !m_printer->printerName().isEmpty();
}

bool GUIAppEnv::fontsLoaded() const
{
    return m_fontsLoaded;
}

void GUIAppEnv::loadFonts(const QString& folder)
{
    // Not consulted here, so a second call reads the folder again; a caller that wants a single
    // load asks fontsLoaded() first.
    m_fontsLoaded = true;
    const QDir dir(folder);
    // QDir takes an empty path for the current directory, which exists, so the empty name needs
    // its own test.
    if (folder.isEmpty() || !dir.exists())
        return;
    int read = 0;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // A link could lead anywhere; only regular files of the folder count.
        if (entry.isSymLink() || !entry.isFile() || !isFontFileName(entry.fileName())) {
            qDebug() << "Detail: not a font file, skipped:" << entry.fileName();
            continue;
        }
        if (entry.size() > MaxFontFileBytes) {
            qDebug() << "Detail: font file too large, skipped:" << entry.fileName();
            continue;
        }
        if (read >= MaxFontFiles) {
            qDebug() << "Detail: more than" << MaxFontFiles << "font files, skipped:" << entry.fileName();
            continue;
        }
        // Counted before opening, so an unreadable file still uses up a place. The listing is
        // sorted by name, which settles which files get in.
        ++read;
        QFile file(entry.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Asks for one byte over the limit, so a file that grew after the size check shows up as
        // 33554433 bytes and is skipped.
        const QByteArray bytes = file.read(MaxFontFileBytes + 1);
        if (bytes.isEmpty() || bytes.size() > MaxFontFileBytes)
            continue;
        if (QFontDatabase::addApplicationFontFromData(bytes) < 0)
            qDebug() << "Detail: not a usable font, skipped:" << entry.fileName();
    }
}

bool GUIAppEnv::printerAvailable() const
{
    return m_printerAvailable;
}

QPageSize::PageSizeId GUIAppEnv::paperSize() const
{
    if (!m_printer || !m_printerAvailable)
        return QPageSize::A4;
    return m_printer->pageLayout().pageSize().id();
}

void GUIAppEnv::setPaperSize(QPageSize::PageSizeId id)
{
    if (!m_printer || !m_printerAvailable || id == paperSize())
        return;
    m_printer->setPageSize(QPageSize(id));
    emit printOptionsChanged();
}

int GUIAppEnv::pageOrientation() const
{
    if (!m_printer || !m_printerAvailable)
        return 0;
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
}

void GUIAppEnv::setPageOrientation(int orientation)
{
    // Folded to 0 or 1 first, so that 7 on a landscape printer counts as no change and sends no
    // signal.
    const int wanted = orientation == 0 ? 0 : 1;
    if (!m_printer || !m_printerAvailable || wanted == pageOrientation())
        return;
    m_printer->setPageOrientation(wanted == 0 ? QPageLayout::Portrait : QPageLayout::Landscape);
    emit printOptionsChanged();
}

bool GUIAppEnv::showSplashScreen() const
{
    QSettings* store = Orbel::Util::Settings::hasInstance() ? Orbel::Util::Settings::userSettings() : nullptr;
    if (!store || !store->contains(showSplashScreenKey))
        return true;
    return store->value(showSplashScreenKey).toBool();
}

int GUIAppEnv::doubleClickInterval()
{
    // 0 stands for not read yet; once another value is held, later changes of the setting go
    // unseen.
    if (m_doubleClickInterval != 0)
        return m_doubleClickInterval;
    QSettings* store = Orbel::Util::Settings::hasInstance() ? Orbel::Util::Settings::userSettings() : nullptr;
    if (store && store->contains(doubleClickIntervalKey))
        m_doubleClickInterval = store->value(doubleClickIntervalKey).toString().toInt();
    else
        m_doubleClickInterval = QApplication::doubleClickInterval();
    return m_doubleClickInterval;
}

bool GUIAppEnv::reservedFlag() const
{
    return false;
}

QString GUIAppEnv::copyright() const
{
    return m_copyright;
}

void GUIAppEnv::setCopyright(const QString& text)
{
    m_copyright = text;
}

QString GUIAppEnv::copyrightHtml() const
{
    // replace() edits in place, so it works on a copy and m_copyright keeps its "(c)". A capital
    // "(C)" is left alone.
    return QString(m_copyright).replace(QLatin1String("(c)"), QLatin1String("&copy;"));
}

QString GUIAppEnv::productFamilyName() const
{
    return m_productFamilyName;
}

void GUIAppEnv::setProductFamilyName(const QString& name)
{
    m_productFamilyName = name;
}

QString GUIAppEnv::productName() const
{
    return m_productName;
}

void GUIAppEnv::setProductName(const QString& name)
{
    m_productName = name;
}

QString GUIAppEnv::languageCode() const
{
    QSettings* store = Orbel::Util::Settings::userSettings();
    if (store && store->contains(languageCodeKey))
        return store->value(languageCodeKey).toString();
    return QLocale::languageToCode(QLocale().language());
}

void GUIAppEnv::setLanguageCode(const QString& code)
{
    if (QSettings* store = Orbel::Util::Settings::userSettings())
        store->setValue(languageCodeKey, code);
}

QString GUIAppEnv::shortLanguageCode() const
{
    const QString code = languageCode();
    return code.size() > 2 ? code.left(2) : code;
}

QStringList GUIAppEnv::languageList() const
{
    const QString code = languageCode();
    QStringList languages{ code };
    if (code.size() > 2)
        languages.append(code.left(2));
    // Comparing only the first two letters keeps "en" from being added twice: "de_AT" gives de_AT,
    // de, en, while "en_GB" gives en_GB, en.
    if (code.left(2) != QLatin1String("en"))
        languages.append(QStringLiteral("en"));
    languages.removeDuplicates();
    return languages;
}

} // namespace Orbel::UIUtil
