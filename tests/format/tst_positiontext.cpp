// Positions and circle centres are read from their text as Qt's number
// parser reads them, whatever the form of the number: the writer's plain
// decimals take a quicker way, every other form the parser itself, and both
// must give the same value to the last bit (what is no finite number is 0,
// and a position beyond single precision is 0 as well).
#include "core/util/singleton.h"
#include "format/xmldocimporter.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "shapes/shapesfactory.h"
#include "tests/support/benchsupport.h"
#include "tests/support/numberforms.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

using namespace Orbel::Document;
using Orbel::Persistence::XMLDocImporter;

namespace {

// Written into the text by documentWith and looked up again after the import, so both must use the
// same id.
const QString ideaId = QStringLiteral("{00000000-0000-4000-8000-000000000010}");

// One idea on two layers; the number stands on the second layer, which the
// reader does not centre.
QByteArray documentWith(const QString& number)
{
    // The two values go in with a single arg call, so a percent sign in the number is not taken
    // for a place marker. With 6.25 the positions become "0,0,0;6.25,6.25,0" and the centres
    // "0,0;6.25,6.25". Escaping keeps the attribute well-formed whatever the number's text holds.
    const QString text = QStringLiteral(
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<Orbel version=\"1.19\" contentver=\"1.0.0\" title=\"Numbers\">\n"
                             "<Node id=\"{00000000-0000-4000-8000-000000000001}\" title=\"root\">\n"
                             "<Node id=\"{00000000-0000-4000-8000-000000000002}\" title=\"document\" "
                             "layernames=\"Map;Second\" layertype=\"normal;normal\">\n"
                             "<Canvas id=\"{00000000-0000-4000-8000-000000000003}\" title=\"canvas\"/>\n"
                             "<Text id=\"%1\" title=\"idea\" iscentralv=\"true;true\" xyzv=\"0,0,0;%2,%2,0\" "
                             "circlecentrev=\"0,0;%2,%2\" matrix=\"id\"/>\n"
                             "</Node>\n<Node id=\"{00000000-0000-4000-8000-000000000004}\" title=\"resources\"/>\n"
                             "</Node>\n</Orbel>\n")
                             .arg(ideaId, number.toHtmlEscaped());
    return text.toUtf8();
}

double parsedAsQtParses(const QString& number)
{
    bool ok = false;
    const double value = QStringView(number).toDouble(&ok);
    // The finite check is needed beside ok because Qt's parser accepts "inf" and "nan" as valid
    // numbers.
    return ok && std::isfinite(value) ? value : 0.0;
}

// Comparing bit patterns tells 0.0 from -0.0, which == would treat as equal.
std::uint64_t bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

} // namespace

class TestPositionText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
    }

    void cleanupTestCase()
    {
        // Objects still waiting for deletion go first, while the singletons they may use still
        // exist.
        Orbel::Bench::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void numbersReadAsQtParsesThem_data()
    {
        // Must come before the rows below: it is this call that sets up the number column they
        // fill.
        Orbel::Test::addNumberFormRows();
        // Qt's parser skips white space around a number, so this row expects 6.25, while the empty
        // text fails to parse and expects 0.
        QTest::newRow("spaces") << QStringLiteral(" 6.25 ");
        QTest::newRow("empty") << QString();
    }

    void numbersReadAsQtParsesThem()
    {
        QFETCH(QString, number);
        auto doc = std::make_unique<DocumentObj>();
        QBuffer buffer;
        buffer.setData(documentWith(number));
        XMLDocImporter importer;
        // With renewed ids the search for ideaId below would find nothing.
        importer.renewIds = false;
        DocumentObj* target = doc.get();
        QVERIFY(importer.Import(&buffer, QStringLiteral("numbers.vlod"), target, false));
        const IdeaNode* idea = ideaNodeCast(doc->rootNode()->findDescendantById(QUuid::fromString(ideaId)));
        QVERIFY(idea);

        const double expected = parsedAsQtParses(number);
        const double centre = idea->circleCentre(1).x;
        QVERIFY2(bits(centre) == bits(expected),
                 qPrintable(QStringLiteral("centre %1, expected %2").arg(centre, 0, 'g', 17).arg(expected, 0, 'g', 17)));
        // Positions pass through single precision: 0.1 is expected back as 0.1F widened to double,
        // about 0.100000001490116, while 1e39 is expected as 0 although the centre keeps it. The
        // range is tested before the cast because converting a double beyond float's range is
        // undefined.
        const float expectedPosition
            = std::abs(expected) <= double(std::numeric_limits<float>::max()) ? float(expected) : 0.0F;
        const double position = idea->position(1).x;
        QVERIFY2(bits(position) == bits(double(expectedPosition)),
                 qPrintable(QStringLiteral("position %1, expected %2")
                                .arg(position, 0, 'g', 17)
                                .arg(double(expectedPosition), 0, 'g', 17)));
        // Both coordinates were written from the same number, so y must match the x already
        // checked.
        QCOMPARE(bits(idea->circleCentre(1).y), bits(centre));
    }
};

ORBEL_TEST_MAIN(TestPositionText)

#include "tst_positiontext.moc"
