/*
 * Times separate pieces of table work, each as the median of three passes of 300 repetitions, and
 * prints the cost of one repetition. One 8 x 20 table with 40 cells supplies the XML text for both
 * the bare DOM parse and the full read, so the two figures can be set side by side. The tables
 * filled by the read pass are kept and become the input of the write pass, so the two must stay in
 * this order.
 */
#include "bench/tables/tablebench.h"
#include "tests/support/testenvironment.h"
#include <QGuiApplication>
#include <QTest>
#include <QDomDocument>
using namespace Orbel::TableLib;
using namespace Orbel::Bench;
class Probe : public QObject { Q_OBJECT
private slots:
  void parts() {
    Table source(QUuid(), nullptr, QSize(8, 20));
    source.setItemState(TableItem::Loading);
    // Multiples of eight start a new even row: i = 17 gives 17/8*2 = 4 and column 1. The nines are
    // tested first, so 9 and 39 become formulas although three divides them.
    for (int i = 0; i < 40; ++i) { TableCell* c = source.createCell(i/8*2, i%8); if (i%10==9) c->setValueFromText("=SUM(A1:H1)+3"); else if (i%3==0) c->setValueFromText(QString::number(i)); else c->setValueFromText(QStringLiteral("item %1 of table").arg(i)); }
    source.setItemState(TableItem::Active);
    const QString text = source.toXmlString();
    const int N = 300;
    double t;
    t = medianMs(3, nullptr, [&]{ for (int i=0;i<N;++i) { Table big(QUuid(), nullptr, QSize(26,100)); } }); qInfo("ctor 26x100+dtor: %.3f ms each", t/N);
    t = medianMs(3, nullptr, [&]{ for (int i=0;i<N;++i) { Table small(QUuid(), nullptr, QSize(8,20)); } }); qInfo("ctor 8x20+dtor: %.3f ms each", t/N);
    t = medianMs(3, nullptr, [&]{ for (int i=0;i<N;++i) { QDomDocument d; d.setContent(text);} }); qInfo("dom parse: %.3f ms each", t/N);
    std::vector<std::unique_ptr<Table>> tables;
    // The new tables are built in the preparation step, outside the measured time, because a
    // second read would otherwise meet tables already filled.
    t = medianMs(3, [&]{ tables.clear(); for (int i=0;i<N;++i) tables.push_back(std::make_unique<Table>(QUuid(), nullptr, QSize(26,100))); }, [&]{ for (auto& tb : tables) tb->readFromXmlString(text);} ); qInfo("read into 26x100: %.3f ms each", t/N);
    t = medianMs(3, nullptr, [&]{ for (auto& tb : tables) (void)tb->toXmlString();} ); qInfo("write: %.3f ms each", t/N);
    t = medianMs(3, nullptr, [&]{ for (int i=0;i<N;++i) (void)QUuid::createUuid();} ); qInfo("uuid: %.4f ms each", t/N);
  }
};
ORBEL_TEST_GUILESS_MAIN(Probe)
#include "bench_probe.moc"
