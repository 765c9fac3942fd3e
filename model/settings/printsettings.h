#pragma once

#include <QMarginsF>
#include <QObject>
#include <QPageSize>
#include <QString>

class QPagedPaintDevice;
class QPrinter;

namespace Orbel::UIUtil {

namespace UnitsEnums {
// Units of the page margins.
enum UnitMeasure : int {
    Invalid = -1,
    Inch = 0,
    Centimetre = 1,
};
} // namespace UnitsEnums

namespace PrinterEnums {
enum PageOrientation : int {
    Portrait = 0,
    Landscape = 1,
};
} // namespace PrinterEnums

// 1 for "landscape" in any letter case, else 0.
int pageOrientationFromString(const QString& text);
// "landscape" for 1, "portrait" for anything else.
QString pageOrientationToString(int orientation);

// The page set-up of a printable thing: four margins in their unit, the
// paper size and the orientation, each with a change signal, and a dirty
// flag. The values live in the subclass; this base moves them to and from a
// printer's page layout.
class PrintSettings : public QObject
{
    Q_OBJECT

public:
    explicit PrintSettings(QObject* parent = nullptr);
    ~PrintSettings() override;

    // A hook for subclasses that compute their values lazily.
    virtual void initialize() = 0;
    virtual double marginRight() const = 0;
    virtual double marginLeft() const = 0;
    virtual double marginTop() const = 0;
    virtual double marginBottom() const = 0;
    // Left, top, right and bottom in millimetres.
    virtual QMarginsF margins() const = 0;
    virtual UnitsEnums::UnitMeasure printUnitMeasure() const = 0;
    virtual QPageSize::PageSizeId paperSize() const = 0;
    virtual PrinterEnums::PageOrientation pageOrientation() const = 0;

    bool isDirty() const { return m_dirty; }

signals:
    void dirtyChanged(bool dirty);
    void marginRightChanged(double margin);
    void marginLeftChanged(double margin);
    void marginTopChanged(double margin);
    void marginBottomChanged(double margin);
    void printUnitMeasureChanged(UnitsEnums::UnitMeasure unit);
    void paperSizeChanged(QPageSize::PageSizeId size);
    void pageOrientationChanged(PrinterEnums::PageOrientation orientation);

public slots:
    virtual void setIsDirty(bool dirty);
    virtual void setDirty();
    virtual void setMarginRight(double margin) = 0;
    virtual void setMarginLeft(double margin) = 0;
    virtual void setMarginTop(double margin) = 0;
    virtual void setMarginBottom(double margin) = 0;
    virtual void setPrintUnitMeasure(UnitsEnums::UnitMeasure unit) = 0;
    virtual void setPaperSize(QPageSize::PageSizeId size) = 0;
    virtual void setPageOrientation(PrinterEnums::PageOrientation orientation) = 0;

public:
    // Before printing: the paper size, the margins (in millimetres unless
    // the unit is inches) and the orientation. Nothing without a printer.
    virtual void applyToPrinter(QPrinter* printer);
    // After a page set-up or print dialog: the settings take the device's
    // paper size, margins (converted to centimetres or inches by the
    // layout's unit) and orientation. Nothing without a device.
    virtual void readFromDevice(QPagedPaintDevice* device);

private:
    bool m_dirty = false;
};

} // namespace Orbel::UIUtil
