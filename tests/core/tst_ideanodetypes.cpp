/*
 * Checks the nine idea kinds and the functions that answer questions about a kind: its key, title,
 * shape and node type, and which kinds it links with, converts to or outranks. Each kind is a
 * single bit, so a set of kinds travels as one int made with "|", and several functions take a
 * kind first and a set second. Slots ending in _data supply rows, and Qt Test runs the slot of the
 * same name once per row. Other slots walk ideaTypeList() to cover each pair of kinds. The tests
 * share no state, and the one that installs a translator removes it again.
 */
#include "core/global/ideanodetypes.h"
#include "tests/support/testenvironment.h"

#include <QTest>
#include <QTranslator>

using namespace Orbel::Document::IdeaNodeTypes;

class TestIdeaNodeTypes : public QObject
{
    Q_OBJECT

private slots:
    // The kinds are written as plain numbers, not by their enum names, so renumbering the enum
    // makes these rows fail. A new kind needs a row here as well as a place in listInTableOrder.
    void kindRows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("nodeType");
        QTest::addColumn<bool>("accepts");
        QTest::addColumn<bool>("captioned");

        QTest::newRow("text") << 1 << "text" << "Text" << "circle" << 0x1309 << true << false;
        QTest::newRow("hyperlink") << 2 << "hyperlink" << "Hyperlink" << "hyperlink" << 0xB09 << false << false;
        QTest::newRow("toc") << 4 << "toc" << "Table of Contents" << "toc" << 0x2309 << false << false;
        QTest::newRow("bib") << 8 << "bib" << "Reference List" << "bib" << 0x4309 << false << false;
        QTest::newRow("bibref") << 16 << "bibref" << "Reference" << "bibref" << 0x8309 << false << true;
        QTest::newRow("table") << 32 << "table" << "Table" << "table" << 0x10309 << false << true;
        // The shape name cannot be derived from the key: "lot" maps to "listoftablerefs", "loi" to
        // "listofimagerefs" and "text" to "circle". The other six kinds use one word for both.
        QTest::newRow("lot") << 64 << "lot" << "List of Tables" << "listoftablerefs" << 0x20309 << false << false;
        QTest::newRow("image") << 128 << "image" << "Image" << "image" << 0x40309 << false << true;
        QTest::newRow("loi") << 256 << "loi" << "List of Images" << "listofimagerefs" << 0x80309 << false << false;
    }

    void kindRows()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QString, title);
        QFETCH(QString, shape);
        QFETCH(int, nodeType);
        QFETCH(bool, accepts);
        QFETCH(bool, captioned);

        QCOMPARE(ideaTypeName(kind), key);
        QCOMPARE(QString::fromLatin1(ideaTypeNameLatin1(kind)), key);
        QCOMPARE(ideaTypeFromName(key), kind);
        // Covers the const char* overload. The temporary byte array lives until the whole
        // comparison has run, so the pointer stays valid during the call.
        QCOMPARE(ideaTypeFromName(key.toLatin1().constData()), kind);
        QCOMPARE(ideaTypeTitle(kind), title);
        QCOMPARE(defaultShapeName(kind), shape);
        QCOMPARE(nodeTypeOfIdeaType(kind), nodeType);
        QCOMPARE(acceptsLinkedIdeas(kind), accepts);
        QCOMPARE(isCaptionedType(kind), captioned);
        QCOMPARE(isBibRefType(kind), kind == BibRef);
        // Every kind converts to itself and links with nothing for the empty set.
        QVERIFY(canConvertIdeaType(kind, kind));
        QVERIFY(canLinkIdeaTypes(kind, 0));
        QVERIFY(canConvertIdeaType(kind, 0));
    }

    // A set of two kinds is a good second argument elsewhere but never a kind itself: Text |
    // Hyperlink is 3 and matches no row. 512 is the next bit after LOI, which is 256.
    void valuesThatAreNoKind_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("combination") << (Text | Hyperlink);
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -1;
        QTest::newRow("above") << 512;
    }

    void valuesThatAreNoKind()
    {
        QFETCH(int, value);
        QVERIFY(ideaTypeName(value).isNull());
        QCOMPARE(ideaTypeNameLatin1(value), nullptr);
        QVERIFY(ideaTypeTitle(value).isEmpty());
        // The title of an unknown value is empty but not null, whereas its key and shape name are
        // null. A caller that tests isNull() gets different answers from these functions.
        QVERIFY(!ideaTypeTitle(value).isNull());
        QVERIFY(defaultShapeName(value).isNull());
        QCOMPARE(nodeTypeOfIdeaType(value), 0);
        QVERIFY(!acceptsLinkedIdeas(value));
        QVERIFY(!isCaptionedType(value));
        // The empty set links with anything, even a value that is no kind. As soon as the set
        // holds a kind, an unknown first argument gives false.
        QVERIFY(canLinkIdeaTypes(value, 0));
        QVERIFY(!canLinkIdeaTypes(value, Text));
        QVERIFY(!canConvertIdeaType(value, Text));
        QCOMPARE(findIdeaKindRow(value), nullptr);
    }

    void keysCompareExactly()
    {
        QCOMPARE(ideaTypeFromName(QStringLiteral("Text")), -1);
        QCOMPARE(ideaTypeFromName(QStringLiteral("text ")), -1);
        QCOMPARE(ideaTypeFromName(QString()), -1);
        // The cast selects the const char* overload. A null pointer has to give -1 there, just as
        // a null QString does above.
        QCOMPARE(ideaTypeFromName(static_cast<const char*>(nullptr)), -1);
    }

    void listInTableOrder()
    {
        // The order is part of the result, not only the members. The parentheses around the
        // expected list stop the preprocessor from splitting it at its commas.
        QCOMPARE(ideaTypeList(),
                 (QList<IdeaNodeType>{ Text, Hyperlink, TOC, Bib, BibRef, Table, LOT, Image, LOI }));
    }

    void linking_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("kinds");
        QTest::addColumn<bool>("linkable");

        // The int() casts matter because a row value must have exactly the column's type, and a
        // bare enumerator would not be an int. Combinations made with "|" already are.
        QTest::newRow("text-bibref") << int(Text) << int(BibRef) << false;
        // 0x1ff has the bits of all nine kinds set. Taking out BibRef (16) leaves 0x1ef, the full
        // set that Text links with.
        QTest::newRow("text-all-but-bibref") << int(Text) << (0x1ff & ~BibRef) << true;
        QTest::newRow("bib-bibref") << int(Bib) << int(BibRef) << true;
        QTest::newRow("bibref-bib") << int(BibRef) << int(Bib) << true;
        QTest::newRow("bibref-text") << int(BibRef) << int(Text) << false;
        QTest::newRow("table-text-lot") << int(Table) << (Text | LOT) << true;
        QTest::newRow("table-image") << int(Table) << int(Image) << false;
        QTest::newRow("image-loi") << int(Image) << int(LOI) << true;
        QTest::newRow("image-lot") << int(Image) << int(LOT) << false;
        QTest::newRow("hyperlink-hyperlink") << int(Hyperlink) << int(Hyperlink) << true;
        QTest::newRow("toc-toc") << int(TOC) << int(TOC) << false;
        // One kind of the set outside the linkable kinds spoils the set.
        QTest::newRow("hyperlink-text-toc") << int(Hyperlink) << (Text | TOC) << false;
    }

    void linking()
    {
        QFETCH(int, kind);
        QFETCH(int, kinds);
        QFETCH(bool, linkable);
        QCOMPARE(canLinkIdeaTypes(kind, kinds), linkable);
    }

    // Compares both directions for all 81 ordered pairs, which catches a link rule entered for one
    // kind and forgotten for its partner.
    void linkingIsSymmetric()
    {
        for (const IdeaNodeType a : ideaTypeList()) {
            for (const IdeaNodeType b : ideaTypeList())
                QCOMPARE(canLinkIdeaTypes(a, b), canLinkIdeaTypes(b, a));
        }
    }

    void conversionOnlyImageToText()
    {
        QVERIFY(canConvertIdeaType(Image, Text));
        // A set converts only if each kind in it is a valid target. Image | Text is 129, and Image
        // may become either itself or Text.
        QVERIFY(canConvertIdeaType(Image, Image | Text));
        QVERIFY(!canConvertIdeaType(Text, Image));
        for (const IdeaNodeType from : ideaTypeList()) {
            for (const IdeaNodeType to : ideaTypeList()) {
                const bool expected = from == to || (from == Image && to == Text);
                QCOMPARE(canConvertIdeaType(from, to), expected);
            }
        }
    }

    void outranking_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<bool>("outranks");

        QTest::newRow("table-image") << int(Table) << int(Image) << true;
        QTest::newRow("image-table") << int(Image) << int(Table) << false;
        // Outranking is strict, so two kinds of equal rank do not outrank each other.
        QTest::newRow("hyperlink-toc equal") << int(Hyperlink) << int(TOC) << false;
        QTest::newRow("text-bib") << int(Text) << int(Bib) << true;
        // 3 is Text | Hyperlink and so no kind. Such a value ranks below BibRef, whichever side it
        // stands on.
        QTest::newRow("bibref-nokind") << int(BibRef) << 3 << true;
        QTest::newRow("nokind-bibref") << 3 << int(BibRef) << false;
    }

    void outranking()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(bool, outranks);
        QCOMPARE(ideaTypeOutranks(a, b), outranks);
    }

    void titleIsTranslated()
    {
        class Translator : public QTranslator
        {
        public:
            QString translate(const char* context, const char* source, const char*, int) const override
            {
                // Both strings must match exactly, since the context is part of the lookup.
                // Changing either one in the code loses existing translations.
                if (qstrcmp(context, "Orbel::Document::NodeTypes") == 0 && qstrcmp(source, "Reference List") == 0)
                    return QStringLiteral("Literaturliste");
                return QString();
            }
            // No translation file is loaded here, so the base class would report this translator
            // as empty.
            bool isEmpty() const override { return false; }
        } translator;
        QCoreApplication::installTranslator(&translator);
        QCOMPARE(ideaTypeTitle(Bib), QStringLiteral("Literaturliste"));
        // The key is stored data and never translated.
        QCOMPARE(ideaTypeName(Bib), QStringLiteral("bib"));
        // After removal the same call must give the English title again, so a title cached at the
        // first lookup would fail here.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(ideaTypeTitle(Bib), QStringLiteral("Reference List"));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestIdeaNodeTypes)

#include "tst_ideanodetypes.moc"
