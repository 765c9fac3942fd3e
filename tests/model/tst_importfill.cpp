/*
 * Fills a document from imported records, from parallel lists, from references and from a picture
 * file, then checks the nodes that appear under the document node. Records get predictable ids
 * from recordId(), and idea() uses the same ids to find the resulting nodes again. The singletons
 * and the fixture are built anew for each data row, in that order, and taken down in reverse.
 * Tests about activation use a second, inactive fixture, so that a change of state can be seen.
 * Refused input is checked through the expected warning and through what the document holds
 * afterwards.
 */
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/util/progresshandler.h"
#include "media/images/svgx.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/document/importedidea.h"
#include "model/idea/ideanode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shape.h"
#include "shapes/shapepicture.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRandomGenerator>
#include <QRectF>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cmath>
#include <memory>

using namespace Orbel::Document;
using Orbel::BibRefLib::BibRefStruct;
using Orbel::Test::DocumentFixture;

namespace {

// The number is padded with zeros to the twelve digits of the last group, so 7 ends in
// 000000000007 and the text always parses for the small indexes used here. A QUuid made from text
// that does not parse would be null, and all such records would share one id.
QUuid recordId(int n)
{
    return QUuid(QStringLiteral("{30000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0')));
}

// Ids and titles come from the list index, so idea(i) later finds the node made from record i. The
// other fields keep their defaults, and a test sets those it is about.
QList<ImportedIdea> recordsWithLevels(const QList<int>& levels)
{
    QList<ImportedIdea> records;
    for (int i = 0; i < levels.size(); ++i) {
        ImportedIdea record;
        record.id = recordId(i);
        record.title = QStringLiteral("idea %1").arg(i);
        record.level = levels.at(i);
        records.append(record);
    }
    return records;
}

// QTest can print a QPointF when a comparison fails, and the expected positions are written as
// QPointF.
QPointF asPoint(const Orbel::UIUtil::Vec2D& vector)
{
    return QPointF(vector.x, vector.y);
}

// Keeps what the fill reports.
class RecordingProgress : public Orbel::Util::ProgressHandler
{
public:
    void setAllowCancel(bool) override {}
    // Never cancelled, so a fill runs to its end and the step counts can be compared exactly.
    bool isCancelled() const override { return false; }
    void setTotalSteps(int steps) override { totalSteps = steps; }
    void setProgress(int) override {}
    // Steps count single increments; setProgress() is ignored, so a jump to a given value would
    // not show up here.
    void incProgress() override { ++steps; }
    void hideProgress() override { hidden = true; }
    void setLabelText(const QString&) override {}
    void setStepTitle(const QString&) override {}
    void log(int, const QString&) override {}
    void logStepMessage(const QString& text) override { messages.append(text); }
    void showDelayed() override {}
    void cancelDelayedShow() override {}

    QStringList messages;
    // Starts at -1 so that a fill which never announces its total can be told from one that
    // announces zero steps.
    int totalSteps = -1;
    int steps = 0;
    bool hidden = false;
};

} // namespace

class TestImportFill : public QObject
{
    Q_OBJECT

private:
    // Holds a document only between init() and cleanup(); the accessors below dereference it
    // without a check.
    std::unique_ptr<DocumentFixture> m_fixture;

    DocumentObj* document() const { return m_fixture->document(); }
    LayeredNode* layers() const { return document()->documentNode(); }
    // Works for ids made by recordId() and looks only at direct children of the document node. The
    // tree of ideas does not matter for this: child ideas are found here just like central ones.
    IdeaNode* idea(int n) const { return ideaNodeCast(layers()->childById(recordId(n))); }
    int ideaCount() const { return int(layers()->childNodesOfType(Node::IdeaNodeType).size()); }

private slots:
    // QTest calls this before every data row, not just once per test function, so rows cannot see
    // each other's ideas or undo steps. The singletons come first, so that they exist while the
    // document is built.
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
        m_fixture = std::make_unique<DocumentFixture>();
        Orbel::Test::documentCanvas(*m_fixture);
    }
    void cleanup()
    {
        // The document has to go before the singletons, the reverse of init(), so that nothing it
        // does while being destroyed can reach a singleton that no longer exists.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // The outline levels become trees: a record goes below the nearest open
    // record of a lower level, whatever the difference (the tree's numbering
    // then gives it the level below its parent); priorities count the
    // children from 1.
    void levelsBecomeTrees_data()
    {
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<QList<int>>("parents"); // record index, -1 for a central idea
        QTest::addColumn<QList<int>>("priorities");
        QTest::addColumn<QList<int>>("expectedLevels");
        // Record 3 has level 3 and goes below record 2, the nearest earlier one with a lower
        // level. Record 4 is back at level 1 and starts a second tree, with priority 1 again.
        QTest::newRow("two trees") << QList<int>{ 1, 2, 2, 3, 1 } << QList<int>{ -1, 0, 0, 2, -1 }
                                   << QList<int>{ 1, 1, 2, 1, 1 } << QList<int>{ 1, 2, 2, 3, 1 };
        // Record 1 skips a level but is still a child of record 0, so it ends at level 2. Record 2
        // then closes it, because 3 is not lower than 2, and becomes the second child of record 0.
        QTest::newRow("deeper, then shallower") << QList<int>{ 1, 3, 2 } << QList<int>{ -1, 0, 0 }
                                                << QList<int>{ 1, 1, 2 } << QList<int>{ 1, 2, 2 };
        // The first record has nothing to go below and becomes central despite its level 3. The
        // next one, at level 1, cannot go below it and is central too, and record 2 hangs from
        // that one.
        QTest::newRow("first level ignored") << QList<int>{ 3, 1, 2 } << QList<int>{ -1, -1, 1 }
                                             << QList<int>{ 1, 1, 1 } << QList<int>{ 1, 1, 2 };
    }
    void levelsBecomeTrees()
    {
        QFETCH(QList<int>, levels);
        QFETCH(QList<int>, parents);
        QFETCH(QList<int>, priorities);
        QFETCH(QList<int>, expectedLevels);

        document()->fillFromImportedIdeas(0, recordsWithLevels(levels), 0, nullptr);

        QCOMPARE(ideaCount(), levels.size());
        for (int i = 0; i < levels.size(); ++i) {
            IdeaNode* made = idea(i);
            QVERIFY2(made, qPrintable(QStringLiteral("record %1").arg(i)));
            const int parent = parents.at(i);
            QCOMPARE(made->isCentral(0), parent == -1);
            // Compares node pointers, so the parent must be the very node made from that record.
            // The index -1 is handled before idea() is called, as no record has it.
            QCOMPARE(made->parentIdea(0), parent == -1 ? nullptr : idea(parent));
            QCOMPARE(made->priority(0), priorities.at(i));
            QCOMPARE(made->level(0), expectedLevels.at(i));
        }
        QCOMPARE(layers()->state(), int(Node::Active));
    }

    // Outline numbers in text order go; out of order, or broken by a record
    // without one, they stay.
    void numberPrefixes_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("numbered in order") << QStringList{ "1. Intro", "2. Body", "3. End" }
                                           << QStringList{ "Intro", "Body", "End" };
        QTest::newRow("out of order") << QStringList{ "2. Body", "1. Intro" } << QStringList{ "2. Body", "1. Intro" };
        // A single title cannot be out of order, and letters count as a number too, so "Dr." is
        // taken off like "1." would be.
        QTest::newRow("title alone") << QStringList{ "Dr. Smith" } << QStringList{ "Smith" };
        QTest::newRow("unnumbered between") << QStringList{ "1. Intro", "Summary", "2. End" }
                                            << QStringList{ "1. Intro", "Summary", "2. End" };
        // The order is that of text, not of values: "10" sorts before "9" because '1' comes before
        // '9', so the list counts as out of order and both titles stay whole.
        QTest::newRow("9 before 10") << QStringList{ "9. Nine", "10. Ten" } << QStringList{ "9. Nine", "10. Ten" };
        // Spaces around the title are dropped as well, and the mark after the number may be a
        // bracket or a dash.
        QTest::newRow("letters and dashes") << QStringList{ "  a) one ", "b- two" } << QStringList{ "one", "two" };
        // The number is recognised inside the markup, and the title comes back as plain text
        // without the tags.
        QTest::newRow("html title") << QStringList{ "<b>1.</b> Bold", "2. Plain" } << QStringList{ "Bold", "Plain" };
    }
    void numberPrefixes()
    {
        QFETCH(QStringList, titles);
        QFETCH(QStringList, expected);
        // All records are at level 1, so the titles are compared along one flat row of central
        // ideas.
        QList<ImportedIdea> records = recordsWithLevels(QList<int>(titles.size(), 1));
        for (int i = 0; i < titles.size(); ++i)
            records[i].title = titles.at(i);

        document()->fillFromImportedIdeas(0, records, 0, nullptr);

        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(idea(i)->title(), expected.at(i));
    }

    // The canvas starts as a square of side 200 sqrt(n) + 200 about the
    // origin; the ideas walk a grid of 100 from (0, 0), the next row
    // starting at x = 100.
    void canvasSquareAndGridWalk_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("side");
        QTest::addColumn<QPointF>("last");
        // For nine ideas the side is 200 * 3 + 200 = 800, and the ninth idea, at x = 800, still
        // stays in the first row. For ten the side is about 832.46; the tenth would come to x =
        // 900, past the side, and goes to (100, 100) instead.
        QTest::newRow("nine") << 9 << 800.0 << QPointF(800, 0);
        QTest::newRow("ten") << 10 << 200.0 * std::sqrt(10.0) + 200.0 << QPointF(100, 100);
    }
    void canvasSquareAndGridWalk()
    {
        QFETCH(int, count);
        QFETCH(double, side);
        QFETCH(QPointF, last);
        CanvasNode* canvas = document()->canvasNode();
        // Attached before the fill, because the starting square is seen only in the first signal;
        // by the end the rectangle has been fitted to the ideas. That is also why at least two
        // signals are expected.
        QSignalSpy rects(canvas, &CanvasNode::rectChanged);

        document()->fillFromImportedIdeas(0, recordsWithLevels(QList<int>(count, 1)), 0, nullptr);

        QVERIFY(rects.size() >= 2);
        // The third signal argument is the new rectangle. Centred on the origin, a side of 800
        // gives -400 to 400 in both directions.
        QCOMPARE(rects.first().at(2).toRectF(), QRectF(-side / 2, -side / 2, side, side));
        for (int i = 0; i < count - 1; ++i)
            QCOMPARE(asPoint(idea(i)->position(0)), QPointF(100 * i, 0));
        QCOMPARE(asPoint(idea(count - 1)->position(0)), last);
        // Fitted to the ideas at the end.
        QVERIFY(canvas->canvasRect(0).contains(idea(count - 1)->rect(0, false)));
    }

    // The type code chooses the kind; a hyperlink holds the file only when
    // it came with data; the record's values reach the idea.
    void recordsBecomeIdeasOfTheirKind_data()
    {
        QTest::addColumn<unsigned>("typeCode");
        QTest::addColumn<QByteArray>("fileData");
        QTest::addColumn<int>("kind");
        QTest::newRow("text") << 0x1309u << QByteArray() << int(IdeaNodeTypes::Text);
        QTest::newRow("hyperlink with a file") << 0xB09u << QByteArray("file") << int(IdeaNodeTypes::Hyperlink);
        QTest::newRow("hyperlink without") << 0xB09u << QByteArray() << int(IdeaNodeTypes::Hyperlink);
        QTest::newRow("bibliography") << 0x4309u << QByteArray() << int(IdeaNodeTypes::Bib);
        QTest::newRow("reference") << 0x8309u << QByteArray() << int(IdeaNodeTypes::BibRef);
        QTest::newRow("image") << 0x40309u << QByteArray() << int(IdeaNodeTypes::Image);
        // The last two codes have no kind of their own and end as text ideas.
        QTest::newRow("table") << 0x10309u << QByteArray() << int(IdeaNodeTypes::Text);
        QTest::newRow("table of contents") << 0x2309u << QByteArray() << int(IdeaNodeTypes::Text);
    }
    void recordsBecomeIdeasOfTheirKind()
    {
        QFETCH(unsigned, typeCode);
        QFETCH(QByteArray, fileData);
        QFETCH(int, kind);
        ImportedIdea record;
        record.id = recordId(1);
        record.title = QStringLiteral("Title");
        record.typeCode = typeCode;
        record.fileData = fileData;
        // Every row sets the same url, tip, colour and date, so these must come through for each
        // kind and not just for hyperlinks.
        record.url = QUrl(QStringLiteral("https://example.org/"));
        record.tip = QStringLiteral("tip");
        record.fillColor = QColor(QStringLiteral("#123456"));
        // The time is given in UTC, so the comparison does not depend on the time zone of the
        // machine.
        record.dateAdded = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);

        document()->fillFromImportedIdeas(0, { record }, 0, nullptr);

        IdeaNode* made = idea(1);
        QVERIFY(made);
        QCOMPARE(made->ideaType(), kind);
        // Only one row carries data, so this and the blob check also assert that the other kinds
        // report no contained file.
        QCOMPARE(made->isFileContained(), !fileData.isEmpty());
        QCOMPARE(made->fileBlob(), fileData);
        QCOMPARE(made->title(), QStringLiteral("Title"));
        QCOMPARE(made->tip(), QStringLiteral("tip"));
        QCOMPARE(made->fillColor(), QColor(QStringLiteral("#123456")));
        QCOMPARE(made->dateAdded(), record.dateAdded);
        QCOMPARE(made->url(), record.url);
    }

    // Every list read per record must have an entry for each id, the
    // optional ones none or one each; otherwise nothing changes.
    void mismatchedListsLeaveDocumentUnchanged_data()
    {
        QTest::addColumn<QString>("shortened");
        // Each row names the one list that gets the wrong length, so a length check missing for
        // any of them fails under that list's name.
        for (const char* list : { "ids", "titles", "levels", "texts", "typeCodes", "tips", "images", "bibRefs", "urls",
                                  "shapeNames", "fonts", "colors", "datesAdded", "datesModified", "datesVisited",
                                  "fitTitles" })
            QTest::newRow(list) << QString::fromLatin1(list);
    }
    void mismatchedListsLeaveDocumentUnchanged()
    {
        QFETCH(QString, shortened);
        const int count = 2;
        // Gives 1 for the list named by the row and 2 for the others. Optional lists are passed in
        // full here, since an empty one would be accepted and a length of 1 for two ids is not.
        const auto size = [&](const char* name) { return shortened == QLatin1String(name) ? 1 : count; };
        // The ids list is made longer, every other one shorter.
        const QList<QUuid> ids = shortened == QLatin1String("ids") ? QList<QUuid>{ recordId(0), recordId(1), recordId(2) }
                                                                  : QList<QUuid>{ recordId(0), recordId(1) };
        // Taken before the call, so that a refused fill can be shown to leave no undo step behind,
        // not even an empty one.
        const int undoSteps = m_fixture->stack()->count();

        // Does more than silence the warning: the test fails if the message does not arrive, which
        // proves that the fill was refused and did not merely find nothing to do.
        QTest::ignoreMessage(QtWarningMsg, "Failed to fill document, something wrong with the structure.");
        document()->fillFromIdeaLists(
            0, ids, QStringList(size("titles"), QStringLiteral("t")), QList<QFont>(size("fonts")),
            QList<QColor>(size("colors"), Qt::red), QList<int>(size("levels"), 1),
            QStringList(size("texts")), QList<int>(size("typeCodes"), 0x1309), QStringList(size("tips")),
            QList<QImage>(size("images")), QList<BibRefStruct>(size("bibRefs")), QList<QUrl>(size("urls")),
            QStringList(size("shapeNames")), QList<QDateTime>(size("datesAdded")),
            QList<QDateTime>(size("datesModified")), QList<QDateTime>(size("datesVisited")),
            QList<int>(size("fitTitles"), 1), 0, nullptr);

        QCOMPARE(ideaCount(), 0);
        QCOMPARE(m_fixture->stack()->count(), undoSteps);
    }

    // Lists of one length, the optional ones empty: one idea per id; the
    // captioned and list kinds put the title below; a colour list gives the
    // text colour and a fill that stands out against it.
    void listsFillTheDocument()
    {
        const QList<QUuid> ids{ recordId(0), recordId(1) };
        // The empty lists are the optional ones: fonts, the three kinds of dates and the title
        // fitting. The others have two entries, one for each id.
        document()->fillFromIdeaLists(0, ids, { "Top", "Table" }, {}, { QColor(Qt::black), QColor(Qt::white) },
                                      { 1, 2 }, { QString(), QString() }, { 0x1309, 0x10309 }, { QString(), QString() },
                                      { QImage(), QImage() }, { BibRefStruct(), BibRefStruct() }, { QUrl(), QUrl() },
                                      { QString(), QString() }, {}, {}, {}, {}, 0, nullptr);

        QCOMPARE(ideaCount(), 2);
        QCOMPARE(idea(0)->titleLocation(), 0);
        QCOMPARE(idea(1)->ideaType(), int(IdeaNodeTypes::Text));
        QCOMPARE(idea(1)->titleLocation(), 1);
        QCOMPARE(idea(1)->parentIdea(0), idea(0));
        QCOMPARE(idea(0)->textColor(), QColor(Qt::black));
        // Black text gets a white fill and, for the second idea, white text a black one.
        QCOMPARE(idea(0)->fillColor(), QColor(Qt::white));
        QCOMPARE(idea(1)->fillColor(), QColor(Qt::black));
    }

    // Reference ideas land where the generator sends them over the canvas,
    // titled by their tags and carrying their records.
    void referenceIdeasScatterByTheGenerator()
    {
        QList<BibRefStruct> references;
        for (const char* tag : { "Lind98", "Berg01", "Ost12" }) {
            BibRefStruct record;
            record.setRefType(1);
            // The tag is what the new idea is titled by, so each reference needs its own to be
            // told apart below.
            record.setFieldValue(Orbel::BibRefLib::BibUtils::FieldTag, QString::fromLatin1(tag), true);
            references.append(record);
        }
        // Read before the ideas are added, so the expected positions rest on the canvas as it was
        // when the call began.
        const QRectF area = document()->canvasNode()->canvasRect(0);
        // Two generators with one seed give the same sequence: the document draws from the first,
        // and the test replays the draws from the second.
        QRandomGenerator generator(2024);
        QRandomGenerator expected(2024);
        RecordingProgress progress;

        document()->addReferenceIdeas(0, references, &progress, &generator);

        // The loop pairs nodes and references by index, so the nodes have to come back in the
        // order in which the references were given.
        const QList<Node*> made = layers()->childNodesOfType(Node::ReferenceIdeaType);
        QCOMPARE(made.size(), references.size());
        for (int i = 0; i < made.size(); ++i) {
            const IdeaNode* reference = ideaNodeCast(made.at(i));
            QCOMPARE(reference->title(), references.at(i).tag());
            QCOMPARE(reference->bibRef(), references.at(i));
            QCOMPARE(reference->state(), int(Node::Active));
            QVERIFY(reference->isVisible(0));
            // Two draws for each reference, x before y; an extra or swapped draw in the document
            // would shift every later position. bounded(32768) yields 0 to 32767, so the fraction
            // runs from 0 to 1 inclusive and 32767 lands on the full width. The corner of the
            // canvas is not added.
            const double x = expected.bounded(32768) / 32767.0 * area.width();
            const double y = expected.bounded(32768) / 32767.0 * area.height();
            // The expected values are rounded to float first, since the position comes back with
            // that precision and a plain double could differ in its last digits.
            QCOMPARE(asPoint(reference->position(0)), QPointF(double(float(x)), double(float(y))));
        }
        QCOMPARE(progress.totalSteps, 3);
        QCOMPARE(progress.steps, 3);
        QVERIFY(progress.hidden);
    }

    // A real icon and an SVGX picture become the picture of one central,
    // titled idea; the document is activated.
    void svgPictureBecomesTheIdeaShape_data()
    {
        QTest::addColumn<QString>("path");
        const QString icon = QStringLiteral("/usr/share/icons/Adwaita/scalable/places/folder-symbolic.svg");
        // This row depends on the icon theme installed on the machine and is left out without it;
        // the two rows from the test data always run.
        if (QFile::exists(icon))
            QTest::newRow("icon theme svg") << icon;
        QTest::newRow("svg") << Orbel::Test::testDataFolder() + QStringLiteral("/svgx/sample.svg");
        QTest::newRow("svgx") << Orbel::Test::testDataFolder() + QStringLiteral("/svgx/sample.svgx");
    }
    void svgPictureBecomesTheIdeaShape()
    {
        QFETCH(QString, path);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        // A separate document that starts inactive; only then does finding it active at the end
        // show that the import did it.
        DocumentFixture inactive(false);
        DocumentObj* target = inactive.document();
        ImportedIdea record;
        record.id = recordId(7);
        // The spaces around the title are there to be trimmed: the idea must be called "Folder".
        record.title = QStringLiteral(" Folder ");
        record.titleLocation = 1;
        // The picture is found through the url of the record; there is no separate path argument.
        record.url = QUrl::fromLocalFile(path);
        RecordingProgress progress;

        target->importSvgIdea(0, record, 0, &progress);

        IdeaNode* made = ideaNodeCast(target->documentNode()->childById(recordId(7)));
        QVERIFY(made);
        QCOMPARE(made->title(), QStringLiteral("Folder"));
        QCOMPARE(made->titleLocation(), 1);
        QVERIFY(made->isCentral(0));
        const auto* picture = qobject_cast<const Orbel::ShapeLib::ShapePicture*>(made->shape());
        QVERIFY(picture);
        // Holds for the svgx row as well, so the shape keeps readable SVG text whatever the file
        // format was.
        QVERIFY(picture->svgText().contains(QLatin1String("<svg")));
        QCOMPARE(target->documentNode()->state(), int(Node::Active));
        QVERIFY(progress.messages.contains(QStringLiteral("Activating document...")));
    }

    // Only a regular file within 32 MiB is read; an unreadable or damaged
    // picture leaves a plain idea without title in an inactive document.
    void unreadablePictureFilesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("folder") << "folder";
        QTest::newRow("too large") << "large";
        QTest::newRow("damaged svgx") << "damaged";
    }
    void unreadablePictureFilesAreRefused()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Nothing is created at this path for the "missing" row; the other kinds put something
        // there or choose another name.
        QString path = folder.filePath(QStringLiteral("picture.svg"));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("picture.svg")));
        } else if (kind == QLatin1String("large")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Starts as a well-formed SVG and then grows to 33554433 bytes, one more than the
            // limit. The file closes at the end of the branch, before the import opens the path.
            QVERIFY(file.write("<svg xmlns=\"http://www.w3.org/2000/svg\"/>") > 0);
            // Sparse: the size is what counts.
            QVERIFY(file.resize(qint64(32) * 1024 * 1024 + 1));
        } else if (kind == QLatin1String("damaged")) {
            path = folder.filePath(QStringLiteral("picture.svgx"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Small enough to be read, so this one is refused for its content and not for its
            // size.
            QVERIFY(file.write("\x01not svgx at all") > 0);
        }
        DocumentFixture inactive(false);
        DocumentObj* target = inactive.document();
        ImportedIdea record;
        record.id = recordId(8);
        // Given so that the empty title checked below shows that a failed import does not apply
        // it.
        record.title = QStringLiteral("Picture");
        record.url = QUrl::fromLocalFile(path);

        // The pattern may match anywhere in the message, so the rest of the text can vary with the
        // kind of failure. As above, a missing warning fails the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read the picture file")));
        target->importSvgIdea(0, record, 0, nullptr);

        IdeaNode* made = ideaNodeCast(target->documentNode()->childById(recordId(8)));
        // The idea is still created after a failure, so a caller cannot tell success from its
        // existence; title, shape and document state are what differ.
        QVERIFY(made);
        QVERIFY(made->title().isEmpty());
        // The idea keeps the shape its defaults gave it.
        QVERIFY(!made->shape() || made->shape()->name() != QLatin1String("picture"));
        QVERIFY(target->documentNode()->state() != int(Node::Active));
    }
};

// The generated moc file is included after the class because Q_OBJECT stands in a source file
// here, and its code needs the full class definition.
ORBEL_TEST_GUILESS_MAIN(TestImportFill)

#include "tst_importfill.moc"
