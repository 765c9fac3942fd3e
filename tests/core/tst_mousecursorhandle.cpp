/*
 * Checks that cursor guards nest: constructing one covers the current override cursor with its own
 * shape, and leaving its scope uncovers the one below, until no override is left.
 */
#include "core/uiutil/mousecursorhandle.h"
#include "tests/support/testenvironment.h"

#include <QTest>

using Orbel::UIUtil::MouseCursorHandle;

class TestMouseCursorHandle : public QObject
{
    Q_OBJECT

private slots:
    void guardsNest()
    {
        // The pointer is null while no override is set, so a cursor left over from outside fails
        // here.
        QVERIFY(!QGuiApplication::overrideCursor());
        {
            MouseCursorHandle outer(Qt::WaitCursor);
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            {
                MouseCursorHandle inner(Qt::CrossCursor);
                QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
            }
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestMouseCursorHandle)
#include "tst_mousecursorhandle.moc"
