/*
 * Checks that a text counts as remembered when it equals the one last set or the text that this
 * application itself put on the clipboard. Both sources outlive a single test, so init() clears
 * them before each one. Tests that depend on clipboard ownership skip themselves on platforms that
 * do not report it.
 */
#include "core/ops/rememberedtext.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QClipboard>
#include <QGuiApplication>

using namespace Orbel::OrbelUtil;

class TestRememberedText : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        clearRememberedText();
        QGuiApplication::clipboard()->clear();
    }

    void rememberedTextMatchesExactly()
    {
        // The trailing blank is deliberate: the comparison neither trims nor ignores case.
        setRememberedText(QStringLiteral("phrase "));
        QVERIFY(isRememberedText(QStringLiteral("phrase ")));
        QVERIFY(!isRememberedText(QStringLiteral("phrase")));
        QVERIFY(!isRememberedText(QStringLiteral("Phrase ")));

        setRememberedText(QStringLiteral("other"));
        QVERIFY(!isRememberedText(QStringLiteral("phrase ")));
        QVERIFY(isRememberedText(QStringLiteral("other")));

        clearRememberedText();
        QVERIFY(!isRememberedText(QStringLiteral("other")));
    }

    void emptyTextIsNotRemembered()
    {
        setRememberedText(QString());
        // An empty clipboard that we own would match the empty text by the clipboard rule, so
        // nothing could be concluded about the remembered text.
        if (QGuiApplication::clipboard()->ownsClipboard() && QGuiApplication::clipboard()->text().isEmpty())
            QSKIP("this platform reports an empty clipboard of our own");
        QVERIFY(!isRememberedText(QString()));
    }

    void ownClipboardTextIsRecognised()
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("copied item"));
        if (!clipboard->ownsClipboard())
            QSKIP("this platform does not report clipboard ownership");
        QVERIFY(isRememberedText(QStringLiteral("copied item")));
        QVERIFY(!isRememberedText(QStringLiteral("copied item ")));

        // The remembered text is asked first; the clipboard still answers for its own text.
        setRememberedText(QStringLiteral("picked"));
        QVERIFY(isRememberedText(QStringLiteral("picked")));
        QVERIFY(isRememberedText(QStringLiteral("copied item")));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestRememberedText)
#include "tst_rememberedtext.moc"
