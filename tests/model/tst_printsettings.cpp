/*
 * Exercises the print settings of a document: their defaults, the dirty flag, the XML form and the
 * exchange with Qt's paged devices and printers. Settings go out through writeXml, toXmlString or
 * applyToPrinter and come in through fromXmlString, readDom or readFromDevice. A margin is a bare
 * number that gets its meaning from the unit stored beside it, so a test has to look at both, or
 * at margins(), which gives millimetres. The translator class serves to show that stored paper
 * names do not follow the program's language.
 */
#include "model/settings/documentprintsettings.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QDomDocument>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QTranslator>
#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamWriter>

#include <cmath>
#include <limits>

using namespace Orbel::Document;
using namespace Orbel::UIUtil;

namespace {

// Translates Qt's page size names, as a loaded Qt translation does.
class PageSizeTranslator : public QTranslator
{
public:
    // No translation file is loaded, so the base class would call this translator empty.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // A null string tells Qt that there is no translation here, so texts of other contexts
        // stay as they are.
        if (qstrcmp(context, "QPageSize") != 0)
            return QString();
        return QStringLiteral("Format %1").arg(QString::fromUtf8(sourceText));
    }
};

QDomElement rootOf(const QString& xml)
{
    QDomDocument document;
    document.setContent(xml);
    return document.documentElement();
}

// Conversions between units leave small binary errors; cut to three decimals, the results can be
// compared with plain literals.
QMarginsF rounded(const QMarginsF& margins)
{
    const auto round = [](double value) { return std::round(value * 1000.0) / 1000.0; };
    return QMarginsF(round(margins.left()), round(margins.top()), round(margins.right()), round(margins.bottom()));
}

} // namespace

class TestPrintSettings : public QObject
{
    Q_OBJECT

private slots:
    void aWriterHandedInKeepsItsFormatting_data()
    {
        QTest::addColumn<bool>("formatted");
        QTest::newRow("unformatted") << false;
        QTest::newRow("formatted") << true;
    }

    void aWriterHandedInKeepsItsFormatting()
    {
        QFETCH(bool, formatted);
        const DocumentPrintSettings settings;
        QString text;
        QXmlStreamWriter writer(&text);
        writer.setAutoFormatting(formatted);
        writer.writeStartElement(QStringLiteral("Settings"));
        // writeXml adds to a document that the caller has begun, so it must leave the writer's
        // formatting as it finds it. The element opened before it makes the setting visible: when
        // formatted, the nested element starts on a new line.
        settings.writeXml(&writer);
        QCOMPARE(writer.autoFormatting(), formatted);
        writer.writeEndElement();
        QCOMPARE(text.contains(QLatin1Char('\n')), formatted);
        // toXmlString does not use the writer above, so its text is formatted in both rows.
        QVERIFY(settings.toXmlString().contains(QLatin1String("\n<PrintSettings ")));
    }

    void freshSettings()
    {
        const DocumentPrintSettings settings;
        QCOMPARE(settings.marginLeft(), 2.0);
        QCOMPARE(settings.printUnitMeasure(), UnitsEnums::Centimetre);
        QCOMPARE(settings.paperSize(), QPageSize::A4);
        QCOMPARE(settings.pageOrientation(), PrinterEnums::Portrait);
        QVERIFY(!settings.isDirty());
        // The stored 2.0 is in centimetres, which makes 20 mm on each side.
        QCOMPARE(settings.margins(), QMarginsF(20, 20, 20, 20));
    }

    void marginsInMillimetres_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("millimetres");
        // Each row applies to a new object's margins of 2.0. 2 cm are 20 mm, 2 inches are 2 * 25.4
        // = 50.8 mm, and with an invalid unit the number passes through unconverted. Setting the
        // unit changes the meaning of the stored number, not the number.
        QTest::newRow("centimetres") << int(UnitsEnums::Centimetre) << 20.0;
        QTest::newRow("inches") << int(UnitsEnums::Inch) << 50.8;
        QTest::newRow("invalid") << int(UnitsEnums::Invalid) << 2.0;
    }
    void marginsInMillimetres()
    {
        QFETCH(int, unit);
        QFETCH(double, millimetres);
        DocumentPrintSettings settings;
        settings.setPrintUnitMeasure(UnitsEnums::UnitMeasure(unit));
        QCOMPARE(rounded(settings.margins()), QMarginsF(millimetres, millimetres, millimetres, millimetres));
    }

    void changesMarkTheSettingsDirty()
    {
        DocumentPrintSettings settings;
        QSignalSpy dirty(&settings, &PrintSettings::dirtyChanged);
        QSignalSpy margins(&settings, &PrintSettings::marginTopChanged);
        // 2.0 is the default, so this counts as no change.
        settings.setMarginTop(2.0);
        QCOMPARE(margins.size(), 0);
        QCOMPARE(dirty.size(), 0);
        settings.setMarginTop(1.5);
        settings.setPaperSize(QPageSize::A3);
        // Two values have changed, but the signal reports the flag, which went from false to true
        // once.
        QCOMPARE(dirty.size(), 1);
        QVERIFY(settings.isDirty());
        // Not a number never equals, so it is stored each time.
        settings.setMarginTop(std::numeric_limits<double>::quiet_NaN());
        settings.setMarginTop(std::numeric_limits<double>::quiet_NaN());
        // One signal for 1.5 and one for each NaN.
        QCOMPARE(margins.size(), 3);
        settings.setIsDirty(false);
        settings.setIsDirty(false);
        // Clearing the flag is its second change; clearing it again is silent.
        QCOMPARE(dirty.size(), 2);
    }

    void elementWithoutAttributes()
    {
        DocumentPrintSettings settings;
        QSignalSpy sizes(&settings, &PrintSettings::paperSizeChanged);
        settings.fromXmlString(QStringLiteral("<PrintSettings/>"));
        // A missing attribute does not leave the default standing: the margin drops from 2.0 to 0,
        // the unit becomes Invalid and the paper Custom. Values changed by reading mark the
        // settings dirty like any others.
        QCOMPARE(settings.marginRight(), 0.0);
        QCOMPARE(settings.printUnitMeasure(), UnitsEnums::Invalid);
        QCOMPARE(settings.paperSize(), QPageSize::Custom);
        QCOMPARE(sizes.size(), 1);
        QVERIFY(settings.isDirty());
    }

    void readingRules_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("orientation");
        // Units are matched with their case, so CM is no unit and gives -1, while LANDSCAPE is
        // accepted in capitals. An unknown orientation reads as portrait, 0.
        QTest::newRow("CM") << "unit=\"CM\" orientation=\"portrait\"" << -1 << 0;
        QTest::newRow("LANDSCAPE") << "unit=\"inch\" orientation=\"LANDSCAPE\"" << 0 << 1;
        QTest::newRow("other orientation") << "unit=\"cm\" orientation=\"upright\"" << 1 << 0;
    }
    void readingRules()
    {
        QFETCH(QString, attributes);
        QFETCH(int, unit);
        QFETCH(int, orientation);
        DocumentPrintSettings settings;
        settings.fromXmlString(QStringLiteral("<PrintSettings %1/>").arg(attributes));
        QCOMPARE(int(settings.printUnitMeasure()), unit);
        QCOMPARE(int(settings.pageOrientation()), orientation);
    }

    void readsOnlyDirectChildren()
    {
        DocumentPrintSettings settings;
        const QDomElement element = rootOf(QStringLiteral(
            "<DocumentSettings><PrintSettings marginleft=\"3\"/><a><PrintSettings marginleft=\"4\"/></a>"
            "</DocumentSettings>"));
        // Only the children of the given element count. The 4 sits one level deeper and comes
        // later, so a search of the whole tree could end up with it instead of the 3.
        settings.readDom(element);
        QCOMPARE(settings.marginLeft(), 3.0);
        // The tag name is compared without regard to case. The version must be present: 1.7 is
        // accepted, 2.0.0 is refused.
        QVERIFY(settings.acceptsNode(rootOf(QStringLiteral("<printSETTINGS version=\"1.7\"/>"))));
        QVERIFY(!settings.acceptsNode(rootOf(QStringLiteral("<PrintSettings version=\"2.0.0\"/>"))));
        QVERIFY(!settings.acceptsNode(rootOf(QStringLiteral("<PrintSettings/>"))));
    }

    // Files must read the same whatever language the program runs in.
    void paperSizeNamesAreNotTranslated()
    {
        DocumentPrintSettings settings;
        settings.setPaperSize(QPageSize::Letter);
        PageSizeTranslator translator;
        QCoreApplication::installTranslator(&translator);
        // Proves that the translator is in effect; otherwise the checks below would pass without
        // showing anything.
        QVERIFY(QPageSize::name(QPageSize::Letter).startsWith(QLatin1String("Format")));
        const QString written = rootOf(settings.toXmlString()).attribute(QStringLiteral("papersize"));
        DocumentPrintSettings read;
        // Reading happens while the translator is still installed, since the reader has to match
        // the untranslated name as well.
        read.fromXmlString(settings.toXmlString());
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(written, QStringLiteral("Letter / ANSI A"));
        QCOMPARE(read.paperSize(), QPageSize::Letter);
        QCOMPARE(DocumentPrintSettings::paperSizeFromName(QStringLiteral("Envelope PRC 10")),
                 QPageSize::EnvelopePrc10);
        // A name must match as a whole: the trailing space makes it unknown, and unknown names
        // give Custom.
        QCOMPARE(DocumentPrintSettings::paperSizeFromName(QStringLiteral("A4 ")), QPageSize::Custom);
    }

    // With no translation loaded the stored names are Qt's own, so files
    // written before and by other programs read back.
    void storedNamesAreQtsUntranslatedNames()
    {
        // Custom is left out of the way back, because it is also the answer for an unknown name.
        for (int id = 0; id <= QPageSize::EnvelopePrc10; ++id) {
            const auto size = QPageSize::PageSizeId(id);
            QCOMPARE(DocumentPrintSettings::paperSizeName(size), QPageSize::name(size));
            if (size != QPageSize::Custom)
                QCOMPARE(DocumentPrintSettings::paperSizeFromName(QPageSize::name(size)), size);
        }
    }

    void readsFromAPagedDevice_data()
    {
        QTest::addColumn<int>("layoutUnit");
        QTest::addColumn<double>("left");
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("expected");
        // A layout in points is read as inches, the metric ones as centimetres. 72 points are 1
        // inch; 10 didot of 0.375 mm are 3.75 mm, so 0.375 cm; 2 cicero of 4.5 mm are 9 mm, so 0.9
        // cm.
        QTest::newRow("points") << int(QPageLayout::Point) << 72.0 << int(UnitsEnums::Inch) << 1.0;
        QTest::newRow("didot") << int(QPageLayout::Didot) << 10.0 << int(UnitsEnums::Centimetre) << 0.375;
        QTest::newRow("millimetres") << int(QPageLayout::Millimeter) << 15.0 << int(UnitsEnums::Centimetre) << 1.5;
        QTest::newRow("cicero") << int(QPageLayout::Cicero) << 2.0 << int(UnitsEnums::Centimetre) << 0.9;
    }
    void readsFromAPagedDevice()
    {
        QFETCH(int, layoutUnit);
        QFETCH(double, left);
        QFETCH(int, unit);
        QFETCH(double, expected);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // The writer may refuse a layout, and the checks below would then compare its previous
        // one.
        QVERIFY(writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape,
                                                 QMarginsF(left, 1, 1, 1), QPageLayout::Unit(layoutUnit))));
        DocumentPrintSettings settings;
        settings.readFromDevice(&writer);
        QCOMPARE(int(settings.printUnitMeasure()), unit);
        QCOMPARE(std::round(settings.marginLeft() * 1000) / 1000, expected);
        QCOMPARE(settings.paperSize(), QPageSize::A5);
        QCOMPARE(settings.pageOrientation(), PrinterEnums::Landscape);
        // A null device has to be accepted; getting past this call is the check.
        settings.readFromDevice(nullptr);
    }

    void appliesToAPrinter()
    {
        QPrinter printer(QPrinter::HighResolution);
        // With PDF output the test does not depend on an installed printer.
        printer.setOutputFormat(QPrinter::PdfFormat);
        DocumentPrintSettings settings;
        settings.setPaperSize(QPageSize::Letter);
        settings.setPageOrientation(PrinterEnums::Landscape);
        settings.applyToPrinter(&printer);
        const QPageLayout layout = printer.pageLayout();
        QCOMPARE(rounded(layout.margins(QPageLayout::Millimeter)), QMarginsF(20, 20, 20, 20));
        QCOMPARE(layout.pageSize().id(), QPageSize::Letter);
        QCOMPARE(layout.orientation(), QPageLayout::Landscape);

        // The same printer is used again: its left margin of 20 mm has to give way to 0.5 inch,
        // that is 12.7 mm.
        settings.setPrintUnitMeasure(UnitsEnums::Inch);
        settings.setMarginLeft(0.5);
        settings.applyToPrinter(&printer);
        QCOMPARE(rounded(printer.pageLayout().margins(QPageLayout::Inch)).left(), 0.5);
        settings.applyToPrinter(nullptr);
    }

    void orientationTexts()
    {
        // Both directions fall back to portrait: an unknown text gives 0, and a number that is
        // neither 0 nor 1 gives the portrait text.
        QCOMPARE(pageOrientationFromString(QStringLiteral("Landscape")), 1);
        QCOMPARE(pageOrientationFromString(QStringLiteral("sideways")), 0);
        QCOMPARE(pageOrientationToString(2), QStringLiteral("portrait"));
        QCOMPARE(pageOrientationToString(1), QStringLiteral("landscape"));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestPrintSettings)
#include "tst_printsettings.moc"
