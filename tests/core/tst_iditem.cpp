#include "core/util/iditem.h"
#include "tests/support/testenvironment.h"

#include <QTest>

using Orbel::Util::IDItem;

namespace {

// Records every id that reaches the hook, as the document node does to keep
// its index up to date.
class Recorder : public IDItem
{
public:
    explicit Recorder(const QUuid& id = QUuid())
        : IDItem(id)
    {
    }

    void assignId(const QUuid& id) override
    {
        seen << id;
        IDItem::assignId(id);
    }

    QList<QUuid> seen;
};

} // namespace

class TestIDItem : public QObject
{
    Q_OBJECT

private slots:
    void nullIdIsReplaced()
    {
        const IDItem first;
        const IDItem second{QUuid()};
        QVERIFY(!first.id().isNull());
        QVERIFY(!second.id().isNull());
        QVERIFY(first.id() != second.id());
    }

    void givenIdIsKept()
    {
        const QUuid id = QUuid::fromString(QStringLiteral("{6c3f4a52-9a1e-4f4b-8d7e-0f1b2c3d4e5f}"));
        const IDItem item(id);
        QCOMPARE(item.id(), id);
    }

    void constructionDoesNotReachTheOverride()
    {
        // The derived part does not exist yet while the base makes the id.
        const Recorder item;
        QVERIFY(!item.id().isNull());
        QVERIFY(item.seen.isEmpty());
    }

    void renewIdRunsTheOverride()
    {
        Recorder item;
        const QUuid before = item.id();
        item.renewId();
        QCOMPARE(item.seen.size(), 1);
        QVERIFY(!item.id().isNull());
        QVERIFY(item.id() != before);
        QCOMPARE(item.seen.first(), item.id());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestIDItem)

#include "tst_iditem.moc"
