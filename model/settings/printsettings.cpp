/*
 * Carries page set-up values between a settings object and Qt's page layout, in both directions.
 * Writing reads the subclass's virtual getters; reading goes through its virtual setters, so
 * storage stays with the subclass. Margins are converted on the way, because the settings know
 * only inches and centimetres.
 */
#include "model/settings/printsettings.h"

#include <QMetaType>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPrinter>

namespace Orbel::UIUtil {

int pageOrientationFromString(const QString& text)
{
    return text.toLower() == QLatin1String("landscape") ? PrinterEnums::Landscape : PrinterEnums::Portrait;
}

QString pageOrientationToString(int orientation)
{
    return orientation == PrinterEnums::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
}

PrintSettings::PrintSettings(QObject* parent)
    : QObject(parent)
{
    // Queued connections and settings dialogs pass the size by this name.
    qRegisterMetaType<QPageSize::PageSizeId>("QPageSize::PageSizeId");
}

PrintSettings::~PrintSettings() = default;

void PrintSettings::setIsDirty(bool dirty)
{
    if (dirty == m_dirty)
        return;
    m_dirty = dirty;
    emit dirtyChanged(dirty);
}

void PrintSettings::setDirty()
{
    setIsDirty(true);
}

void PrintSettings::applyToPrinter(QPrinter* printer)
{
    if (!printer)
        return;
    // The page size goes first, since Qt checks margins against the page they are set on.
    printer->setPageSize(QPageSize(paperSize()));
    const QMarginsF margins(marginLeft(), marginTop(), marginRight(), marginBottom());
    // Each unit other than Inch, Invalid included, is taken as centimetres: 2.5 becomes 25 mm.
    if (printUnitMeasure() == UnitsEnums::Inch)
        printer->setPageMargins(margins, QPageLayout::Inch);
    else
        printer->setPageMargins(margins * 10.0, QPageLayout::Millimeter);
    printer->setPageOrientation(pageOrientation() == PrinterEnums::Landscape ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
}

void PrintSettings::readFromDevice(QPagedPaintDevice* device)
{
    if (!device)
        return;
    const QPageLayout layout = device->pageLayout();
    setPaperSize(layout.pageSize().id());

    // The Inch case relies on these start values; Point and Pica change only the scale, so 36
    // points give 36 / 72 = 0.5 inch.
    UnitsEnums::UnitMeasure unit = UnitsEnums::Inch;
    double scale = 1.0;
    switch (layout.units()) {
    case QPageLayout::Millimeter:
        unit = UnitsEnums::Centimetre;
        scale = 1.0 / 10.0;
        break;
    case QPageLayout::Point:
        scale = 1.0 / 72.0;
        break;
    case QPageLayout::Pica:
        scale = 1.0 / 6.0;
        break;
    // Qt counts a Didot point as 0.375 mm, so 80 of them are 30 mm, stored as 3 cm.
    case QPageLayout::Didot:
        unit = UnitsEnums::Centimetre;
        scale = 0.375 / 10.0;
        break;
    // A cicero is 12 Didot points: 12 * 0.375 = 4.5 mm.
    case QPageLayout::Cicero:
        unit = UnitsEnums::Centimetre;
        scale = 4.5 / 10.0;
        break;
    case QPageLayout::Inch:
        break;
    }
    const QMarginsF margins = layout.margins();
    // Set before the margins, so that each scaled number arrives under its own unit.
    setPrintUnitMeasure(unit);
    setMarginLeft(margins.left() * scale);
    setMarginTop(margins.top() * scale);
    setMarginRight(margins.right() * scale);
    setMarginBottom(margins.bottom() * scale);
    setPageOrientation(layout.orientation() == QPageLayout::Landscape ? PrinterEnums::Landscape
                                                                      : PrinterEnums::Portrait);
}

} // namespace Orbel::UIUtil
