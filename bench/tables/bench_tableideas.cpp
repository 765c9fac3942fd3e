// A document full of tables: 1,000 table ideas of 20 x 8 with 40 cells
// each, read and written as the native format with the tables library
// registered; the baseline parses and writes the same "SpreadSheet" texts
// alone.
#include "bench/tables/tablebench.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "format/xmldocimporter.h"
#include "format/xmlstreamdocexporter.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QDomDocument>
#include <QGuiApplication>
#include <QTest>
#include <QXmlStreamWriter>

#include <memory>

using namespace Orbel::Document;
using namespace Orbel::TableLib;
using namespace Orbel::Bench;

namespace {

constexpr int Ideas = 1000;

// The table is Loading while its cells are made and becomes Active only once all forty are in
// place. The number n goes into every value, so no two ideas hold the same text: cell 3 of table 2
// holds 2 * 40 + 3 = 83.
void fillIdeaTable(Table* table, int n)
{
    table->setItemState(TableItem::Loading);
    for (int i = 0; i < 40; ++i) {
        // Integer division fills eight columns of every second row: i = 17 gives row 17 / 8 * 2 =
        // 4 and column 1. The last cell, i = 39, lands in row 8, column 7.
        TableCell* cell = table->createCell(i / 8 * 2, i % 8);
        // This test has to come before the one for multiples of three, since 9 and 39 satisfy
        // both. The forty cells come out as 4 formulas, 12 numbers and 24 texts.
        if (i % 10 == 9)
            cell->setValueFromText(QStringLiteral("=SUM(A1:H1)+%1").arg(n));
        else if (i % 3 == 0)
            cell->setValueFromText(QString::number(n * 40 + i));
        else
            cell->setValueFromText(QStringLiteral("item %1 of table %2").arg(i).arg(n));
        // One cell with its own font and a span gives each table some formatting to write and read
        // back besides its values.
        if (i == 0) {
            QFont font = cell->font();
            font.setBold(true);
            cell->setFont(font);
            cell->setColSpan(2);
        }
    }
    table->setItemState(TableItem::Active);
}

QByteArray write(DocumentObj* document)
{
    Orbel::Persistence::XMLStreamDocExporter exporter;
    exporter.layersEnabled = true;
    QByteArray bytes;
    exporter.exportToBuffer(&bytes, QStringLiteral("tables.vlod"), document);
    return bytes;
}

// The importer fills the document through a plain pointer, while ownership stays with the
// unique_ptr that goes to the caller.
std::unique_ptr<DocumentObj> read(const QByteArray& bytes)
{
    auto document = std::make_unique<DocumentObj>();
    QBuffer buffer;
    buffer.setData(bytes);
    Orbel::Persistence::XMLDocImporter importer;
    DocumentObj* target = document.get();
    importer.Import(&buffer, QStringLiteral("tables.vlod"), target, false);
    return document;
}

// Copies an element depth first. Its attributes have to be written before the first child, because
// the stream writer closes the start tag as soon as other content follows.
void writeElement(const QDomElement& element, QXmlStreamWriter* writer)
{
    writer->writeStartElement(element.tagName());
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        writer->writeAttribute(attribute.name(), attribute.value());
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        writeElement(child, writer);
    writer->writeEndElement();
}

} // namespace

class BenchTableIdeas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { startDocumentsWithTables(); }
    void cleanupTestCase() { stopDocumentsWithTables(); }

    void readAndWrite()
    {
        QByteArray bytes;
        QStringList texts;
        {
            auto document = std::make_unique<DocumentObj>();
            document->createDefaultNodes();
            document->setState(Node::Active);
            for (int n = 0; n < Ideas; ++n) {
                // Ideas are laid out forty to a row: n = 41 goes to x = 200, y = 150, and a
                // thousand of them fill 25 rows.
                IdeaNode* idea = createIdeaUndoable(IdeaNodeTypes::Table, document->documentNode(), 0,
                                                    Orbel::UIUtil::Vec2D((n % 40) * 200, (n / 40) * 150));
                idea->setTitle(QStringLiteral("Table %1").arg(n));
                auto* table = qobject_cast<Table*>(idea->ensureTable());
                fillIdeaTable(table, n);
                // The baseline later parses exactly these texts, so they are taken from the same
                // tables that go into the document.
                texts.append(table->toXmlString());
            }
            bytes = write(document.get());
            // The document used for building is gone, deferred deletions included, before anything
            // is measured.
            document.reset();
            flushDeferredDeletes();
        }
        qInfo("%d table ideas: %lld bytes", Ideas, qlonglong(bytes.size()));

        std::unique_ptr<DocumentObj> opened;
        QBENCHMARK_ONCE {
            opened = read(bytes);
        }
        if (!firstRun(QStringLiteral("ideas")))
            return;
        // The previous document is torn down in the preparation step, so its destruction does not
        // count as reading. The last pass leaves its document in opened, which the write
        // measurement below needs.
        const double reading = medianMs(3, [&] {
            opened.reset();
            flushDeferredDeletes();
        }, [&] { opened = read(bytes); });
        const double writing = medianMs(3, nullptr, [&] { (void)write(opened.get()); });
        QCOMPARE(write(opened.get()).size() > 0, true);

        const double parsing = medianMs(3, nullptr, [&] {
            for (const QString& text : std::as_const(texts)) {
                QDomDocument document;
                document.setContent(text);
            }
        });
        // Parsed ahead of the clock, so that the streaming figure holds only the walk over the
        // elements and the writing.
        std::vector<QDomDocument> parsed(texts.size());
        for (qsizetype i = 0; i < texts.size(); ++i)
            parsed[size_t(i)].setContent(texts.at(i));
        const double streaming = medianMs(3, nullptr, [&] {
            QString out;
            QXmlStreamWriter writer(&out);
            writer.setAutoFormatting(true);
            for (const QDomDocument& document : parsed)
                writeElement(document.documentElement(), &writer);
        });
        qInfo("read %.1f ms, write %.1f ms; tables alone: parse %.1f ms, write %.1f ms", reading, writing, parsing,
              streaming);
        // The same document without the tables library: the tables stay
        // texts, which shows what the rest of the document costs.
        opened.reset();
        flushDeferredDeletes();
        // The documents with live tables are released before the factory is emptied. From here
        // until registerTablesLibrary() below, documents are read without tables, so a measurement
        // that needs them must not be placed in between.
        setTableFactory({});
        const double plainReading = medianMs(3, [&] {
            opened.reset();
            flushDeferredDeletes();
        }, [&] { opened = read(bytes); });
        const double plainWriting = medianMs(3, nullptr, [&] { (void)write(opened.get()); });
        registerTablesLibrary();
        qInfo("without the tables library: read %.1f ms, write %.1f ms", plainReading, plainWriting);
        // Both directions go into one ratio, so a slower read can be hidden by a faster write; the
        // separate figures printed above show which of them moved.
        reportRatio(QStringLiteral("document of %1 table ideas, read and written").arg(Ideas), reading + writing,
                    parsing + streaming, 4.0);
        // The last document goes before cleanupTestCase() stops the document support it was opened
        // with.
        opened.reset();
        flushDeferredDeletes();
    }
};

ORBEL_TEST_GUILESS_MAIN(BenchTableIdeas)
#include "bench_tableideas.moc"
