// Upgrading a document of 1,000 ideas from the oldest format version: the
// chain alone on a parsed DOM, and the whole read of the old file (probe,
// parse, chain, document read). The document comes from a fixed seed.
#include "core/util/exception.h"
#include "core/util/versionid.h"
#include "format/xmldocimporter.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "shapes/shapesfactory.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDomDocument>
#include <QEvent>
#include <QTest>

#include <memory>
#include <random>

using namespace Orbel::Document;
using Orbel::Persistence::XMLDocImporter;
using Orbel::Util::VersionId;

namespace {

// Objects released with deleteLater are freed only when that event is delivered, and no event loop
// runs between the iterations of a benchmark. Without this call the released objects could pile up
// from one iteration to the next.
void flushDeferredDeletes()
{
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The number becomes the first group in hexadecimal, padded with zeros to eight digits, so 1000
// gives 000003e8-0000-0000-00000000. The caller keeps the ranges apart: 1 to 4 for the surrounding
// nodes, from 1000 for ideas, above 1000000 for links.
QString oldId(int number)
{
    return QStringLiteral("%1-0000-0000-00000000").arg(number, 8, 16, QLatin1Char('0'));
}

// A 1.0 file: a tree of ideas with the old font, size and address
// attributes, one link per idea below the first, and a body on one idea in
// five that refers to another idea by its old id.
QByteArray oldFile(int ideaCount)
{
    // The draws form one sequence: every parent first, then for each idea x, y and, for one in
    // five, the target of its body. A draw added or moved changes the values after it, and so the
    // input that is timed.
    std::mt19937 random(20261214);
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<Orbel version=\"1.0\" title=\"Old\">\n<Node id=\"%1\" name=\"root\">\n"
                                  "<Node id=\"%2\" name=\"document\">\n"
                                  "<Canvas id=\"%3\" name=\"canvas\" width=\"800\" height=\"600\"/>\n")
                       .arg(oldId(1), oldId(2), oldId(3));
    const int firstLink = 1000000;
    // An idea's element stands before the links in the file but must name them, so the first loop
    // gathers the link ids of both ends and keeps the link elements aside in their own string.
    QList<QStringList> neighbours(ideaCount);
    QString links;
    for (int i = 1; i < ideaCount; ++i) {
        // Drawing only from earlier ideas gives every idea after the first exactly one parent and
        // rules out cycles: idea 3 can hang below 0, 1 or 2.
        const int parent = std::uniform_int_distribution<int>(0, i - 1)(random);
        const QString link = oldId(firstLink + i);
        neighbours[parent] << link;
        neighbours[i] << link;
        links += QStringLiteral("<Link id=\"%1\" name=\"link\" color=\"#102030\" width=\"1\" style=\"1\" "
                                "priority=\"0\" neighbours=\"%2,%3\" family=\"DejaVu Sans\" pointsize=\"8\" "
                                "weight=\"50\" italic=\"0\" arrowstyle=\"2\" linestyle=\"1\"/>\n")
                     .arg(link, oldId(1000 + parent), oldId(1000 + i));
    }
    std::uniform_int_distribution<int> coordinate(-20000, 20000);
    for (int i = 0; i < ideaCount; ++i) {
        text += QStringLiteral("<Text id=\"%1\" name=\"Idea %2\" family=\"DejaVu Sans\" pointsize=\"10\" "
                               "weight=\"50\" italic=\"0\" width=\"120\" height=\"40\" matrix=\"id\" shapeid=\"2\" "
                               "url=\"example.org/%2\" urltype=\"http\" isurl=\"0\" neighbours=\"%3\" x=\"%4\" "
                               "y=\"%5\" z=\"%2\"%6>")
                    .arg(oldId(1000 + i))
                    .arg(i)
                    .arg(neighbours.at(i).join(QLatin1Char(',')))
                    .arg(coordinate(random))
                    .arg(coordinate(random))
                    .arg(i == 0 ? QStringLiteral(" iscentralidea=\"true\"") : QString());
        if (i % 5 == 0) {
            // The draw covers all the ideas, so a body can also refer to its own idea.
            const int other = std::uniform_int_distribution<int>(0, ideaCount - 1)(random);
            text += QStringLiteral("<RTFText><![CDATA[<p>Idea %1 refers to <a href=\"idea:%2\">another</a>.</p>]]>"
                                   "</RTFText>")
                        .arg(i)
                        .arg(oldId(1000 + other));
        }
        text += QStringLiteral("</Text>\n");
    }
    text += links;
    text += QStringLiteral("</Node>\n<Node id=\"%1\" name=\"resources\"/>\n</Node>\n</Orbel>\n").arg(oldId(4));
    return text.toUtf8();
}

} // namespace

class BenchUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void chain();
    void readOldFile();

private:
    QByteArray m_file;
};

void BenchUpgrade::initTestCase()
{
    Orbel::DocLib::DocRegistrySingleton::create();
    Orbel::ShapeLib::ShapesFactory::create();
    m_file = oldFile(1000);
    qInfo("1.0 document of 1,000 ideas: %lld bytes", static_cast<long long>(m_file.size()));
}

void BenchUpgrade::cleanupTestCase()
{
    flushDeferredDeletes();
}

void BenchUpgrade::chain()
{
    QDomDocument parsed;
    QVERIFY(parsed.setContent(m_file));
    XMLDocImporter importer;
    // The upgrade changes the tree in place, so each iteration needs a fresh 1.0 tree. A plain
    // copy of the QDomDocument would share its nodes, hence the deep clone, whose time is part of
    // the figure.
    QBENCHMARK {
        QDomDocument dom = parsed.cloneNode(true).toDocument();
        const VersionId reached
            = importer.upgradeDom(dom, VersionId("1.0"), QStringLiteral("old.vlod"), XMLDocImporter::upgradeChain());
        QCOMPARE(reached, VersionId("1.19"));
    }
}

void BenchUpgrade::readOldFile()
{
    // The figure includes making the document, destroying it and delivering its deferred deletes,
    // so none of that work carries over into the next iteration.
    QBENCHMARK {
        auto doc = std::make_unique<DocumentObj>();
        QBuffer buffer(&m_file);
        XMLDocImporter importer;
        DocumentObj* target = doc.get();
        try {
            importer.Import(&buffer, QStringLiteral("old.vlod"), target, false);
        } catch (const Orbel::Util::Exception& e) {
            QFAIL(qPrintable(e.message()));
        }
        doc.reset();
        flushDeferredDeletes();
    }
}

QTEST_MAIN(BenchUpgrade)
#include "bench_upgrade.moc"
