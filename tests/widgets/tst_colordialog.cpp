/*
 * Opens the colour dialog without blocking, finds it among the application's top-level windows,
 * and checks what the receiver's slot gets after accepting or cancelling.
 */
#include "tests/support/testenvironment.h"
#include "widgets/dialogs/colordialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QPointer>
#include <QTest>

namespace {

// The slot is connected by its SLOT() text, so it has to be declared as a slot here. The list also
// shows repeated calls.
class ColorReceiver : public QObject
{
    Q_OBJECT

public:
    QList<QColor> colors;

public slots:
    void setColor(const QColor& color) { colors.append(color); }
};

// Returns the first match or null, so each test waits for its dialog to be deleted before it ends.
QColorDialog* openColorDialog()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* dialog = qobject_cast<QColorDialog*>(window))
            return dialog;
    }
    return nullptr;
}

} // namespace

class TestColorDialog : public QObject
{
    Q_OBJECT

private slots:
    void withoutAMemberNothingShows()
    {
        ColorReceiver receiver;
        Orbel::UIUtil::openColorDialog(nullptr, "Colour", Qt::red, &receiver, nullptr);
        QVERIFY(!openColorDialog());
    }

    void aChosenColourReachesTheSlot()
    {
        ColorReceiver receiver;
        Orbel::UIUtil::openColorDialog(nullptr, "Select Text Color", Qt::red, &receiver, SLOT(setColor(QColor)));
        QPointer<QColorDialog> dialog = openColorDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QString("Select Text Color"));
        QCOMPARE(dialog->currentColor(), QColor(Qt::red));
        QVERIFY(receiver.colors.isEmpty());

        dialog->setCurrentColor(Qt::blue);
        dialog->accept();
        // The colour arrives during accept(), exactly once; the deletion follows later, from the
        // event loop.
        QCOMPARE(receiver.colors, QList<QColor>{QColor(Qt::blue)});
        QTRY_VERIFY(dialog.isNull());
    }

    void cancellingChoosesNothing()
    {
        ColorReceiver receiver;
        Orbel::UIUtil::openColorDialog(nullptr, "Colour", Qt::red, &receiver, SLOT(setColor(QColor)));
        QPointer<QColorDialog> dialog = openColorDialog();
        QVERIFY(dialog);
        dialog->reject();
        QTRY_VERIFY(dialog.isNull());
        // Checked after the dialog is gone, so a late call would show too.
        QVERIFY(receiver.colors.isEmpty());
    }
};

ORBEL_TEST_MAIN(TestColorDialog)
#include "tst_colordialog.moc"
