/*
 * Tests the undoable operations that change an idea's content: hyperlink, contained file, preview,
 * reference data, caption, picture, print size and animation. An operation is either read from a
 * hand-written XML element that names the document and the idea, or pushed by a setter of the
 * idea; the undo stack then applies it, takes it back and applies it again. Around each test and
 * each data row, init builds a new document holding one image idea, and cleanup takes it down. The
 * helpers before the class build sample pictures, escape values for XML, read an idea's value by
 * name and record its signals in order.
 */
#include "core/global/ideanodetypes.h"
#include "core/uiutil/binarytext.h"
#include "core/uiutil/valuetext.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/bibreffieldvalueop.h"
#include "model/ops/documentundostack.h"
#include "model/ops/hyperlinknodeblobop.h"
#include "model/ops/hyperlinknodeurlop.h"
#include "model/ops/imagenodeimageop.h"
#include "model/ops/imagenodeimageprintsizeop.h"
#include "model/ops/opregistry.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QColor>
#include <QDate>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QSize>
#include <QStringList>
#include <QTest>
#include <QUndoCommand>
#include <QUrl>
#include <QUuid>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
namespace BibUtils = Orbel::BibRefLib::BibUtils;

namespace {

// A small picture with a few distinct pixels, so that a changed or lost
// picture shows.
QImage samplePicture(const QColor& colour)
{
    // RGB32 has no alpha channel, so the picture does not depend on transparency surviving the
    // trip through PNG.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixelColor(1, 2, Qt::white);
    return image;
}

// Encoded PNG data, which serves in these tests as an animation with a single frame.
QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The text form in which the picture operations store an image; it needs attributeText before it
// goes into an element, as it may hold line feeds.
QString pictureText(const QImage& image)
{
    return Orbel::UIUtil::imageToString(&image, QStringLiteral("PNG"));
}

// The text as an attribute value in hand-written XML: line feeds would
// otherwise read as spaces.
QString attributeText(const QString& text)
{
    // The escaping comes first: the other way round, the ampersand of "&#10;" would itself be
    // escaped and the line feed would read back as plain characters.
    return text.toHtmlEscaped().replace(u'\n', QStringLiteral("&#10;"));
}

// The value a row changes.
QVariant valueOf(const IdeaNode* idea, const QString& what)
{
    // The names are those in the "value" column of readWriteApply_data; a new row with a new name
    // needs a branch here.
    if (what == u"url")
        return idea->url();
    if (what == u"fileContained")
        return idea->isFileContained();
    if (what == u"fileBlob")
        return idea->fileBlob();
    if (what == u"preview")
        return idea->preview();
    if (what == u"refType")
        return idea->refType();
    if (what == u"title field")
        return idea->refFieldValue(BibUtils::FieldTitle);
    if (what == u"caption")
        return idea->caption();
    if (what == u"image")
        return idea->image();
    if (what == u"printSize")
        return idea->printSize();
    if (what == u"imageSet")
        return idea->imageSet();
    if (what == u"frameWidth")
        return idea->frameWidth();
    if (what == u"movie")
        return idea->movie();
    // An unknown name gives an invalid value before and after the push, so a misspelt row fails at
    // the comparison with its expected value.
    return QVariant();
}

// The names of the signals an idea emits, in order, for the content values.
class ContentSignalLog : public QObject
{
public:
    // The log must be created before the changes it is to record. It is the context object of its
    // connections, so they end with it, and having no signals of its own it needs no Q_OBJECT.
    explicit ContentSignalLog(IdeaNode* idea)
    {
        // Builds one slot per signal. The inner lambda keeps just the pointer to the name, which
        // is sound because the names passed in are string literals.
        const auto add = [this](const char* name) { return [this, name] { entries.append(QString::fromLatin1(name)); }; };
        // The signal is overloaded, and qOverload<> picks the form without arguments.
        connect(idea, qOverload<>(&Node::contentsChanged), this, add("contents"));
        // The flags become part of the entry, so a test can compare them too, as in "node 64".
        connect(idea, &Node::nodeChanged, this, [this](int flags) { entries.append(QStringLiteral("node %1").arg(flags)); });
        connect(idea, &IdeaNode::urlChanged, this, add("url"));
        connect(idea, &IdeaNode::refFieldValueChanged, this, add("refField"));
        connect(idea, &IdeaNode::refTypeChanged, this, add("refType"));
        connect(idea, &IdeaNode::captionChanged, this, add("caption"));
        connect(idea, &IdeaNode::imageChanged, this, add("image"));
        connect(idea, &IdeaNode::printSizeChanged, this, add("printSize"));
    }
    QStringList entries;
};

} // namespace

class TestContentOps : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    // Belongs to the fixture's document, not to this class; it dangles once the fixture is reset,
    // until the next init sets it again.
    IdeaNode* m_idea = nullptr;

    // Adds an idea of the given kind directly under the document node. The result goes through a
    // cast, so callers check it for null.
    IdeaNode* addIdea(int kind)
    {
        return ideaNodeCast(Orbel::Test::addTypedChild(m_fixture->document()->documentNode(),
                                                       IdeaNodeTypes::nodeTypeOfIdeaType(kind)));
    }
    // The attributes are inserted as raw XML, so their values must already be escaped. All four
    // parts go in through one arg call, which keeps percent signs in a value from being read as
    // place markers.
    QString element(const QString& name, const QString& attributes) const
    {
        return QStringLiteral("<%1 docid=\"%2\" nodeid=\"%3\" %4/>")
            .arg(name, m_fixture->document()->uuid().toString(QUuid::WithoutBraces),
                 m_idea->id().toString(QUuid::WithoutBraces), attributes);
    }
    // Creates the operation from its lower-cased name and lets it read the element. Null stands
    // for an unknown name as well as for a failed reading. The caller owns the result until it
    // releases it to the stack.
    std::unique_ptr<DocumentOp> readOp(const QString& name, const QString& attributes) const
    {
        std::unique_ptr<DocumentOp> op = createOpByName(name.toLower());
        if (!op || !op->readXml(element(name, attributes)))
            return nullptr;
        return op;
    }
    DocumentUndoStack* stack() const { return m_fixture->stack(); }

private slots:
    void init()
    {
        // The registry singleton is created before the fixture and, in cleanup, destroyed after
        // it, so it exists for the document's whole life.
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_idea = addIdea(IdeaNodeTypes::Image);
        QVERIFY(m_idea);
    }
    void cleanup()
    {
        // The document goes first, while the singletons still exist.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void familyIdentity_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("menuText");
        // The tag of each row is more than a label: it is passed on as the operation's name, so it
        // must be spelt exactly like the class.
        QTest::newRow("HyperlinkNodeURLOp") << 177 << "change hyperlink";
        QTest::newRow("HyperlinkNodeFileContainedOp") << 178 << "toggle whether file contained";
        QTest::newRow("HyperlinkNodeBlobOp") << 179 << "change contained file";
        QTest::newRow("HyperlinkNodePreviewOp") << 180 << "change preview";
        QTest::newRow("BibRefRefTypeOp") << 337 << "change reference type";
        QTest::newRow("BibRefFieldValueOp") << 338 << "change reference field";
        QTest::newRow("ImageNodeImageCaptionOp") << 369 << "change caption";
        QTest::newRow("ImageNodeImageOp") << 370 << "change image";
        QTest::newRow("ImageNodeImagePrintSizeOp") << 371 << "change print size";
        QTest::newRow("ImageNodeImageSetOp") << 372 << "change image set";
        QTest::newRow("ImageNodeImageFrameWidthOp") << 373 << "change frame width";
        QTest::newRow("ImageNodeMovieOp") << 374 << "change movie";
    }
    void familyIdentity()
    {
        QFETCH(int, typeId);
        QFETCH(QString, menuText);
        // The last argument is the same for all twelve operations, while type number and menu text
        // come from the row.
        Orbel::Test::verifyOperationIdentity(typeId, QString::fromLatin1(QTest::currentDataTag()), menuText, 0x4000);
    }

    // Each class read from its history element, written back with the same
    // attributes, applied by the push, put back by undo and again by redo.
    void readWriteApply_data()
    {
        // The part of a tag before the colon is the element name, the rest is free text. The
        // "value" column names what valueOf reads from the idea.
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QVariant>("expected");

        // Only some operations carry a date; those rows put this in front of their value. The
        // trailing space keeps the two attributes apart.
        const QString date = QStringLiteral("datemodified=\"2020-01-02T03:04:05\" ");
        const QImage picture = samplePicture(Qt::darkCyan);
        QTest::newRow("HyperlinkNodeURLOp: url") << "val=\"https://example.org/page?q=1\""
            << "url" << QVariant(QUrl(QStringLiteral("https://example.org/page?q=1")));
        QTest::newRow("HyperlinkNodeFileContainedOp: contained") << "val=\"true\"" << "fileContained" << QVariant(true);
        // The entries read as numbers in base 36: "a" is 10 and "73" is 7 * 36 + 3 = 255. The
        // length is given explicitly, so the byte array does not rely on a terminating zero.
        QTest::newRow("HyperlinkNodeBlobOp: bytes") << "val=\"1,2,a,73\""
            << "fileBlob" << QVariant(QByteArray("\x01\x02\x0a\xff", 4));
        QTest::newRow("HyperlinkNodePreviewOp: preview") << QStringLiteral("val=\"%1\"").arg(attributeText(pictureText(picture)))
            << "preview" << QVariant(picture);
        QTest::newRow("BibRefRefTypeOp: type by key") << date + "val=\"book\""
            << "refType" << QVariant(Orbel::BibRefLib::refTypeFromName(QStringLiteral("book")));
        // The value attribute holds the text form of a variant, not the bare word, so that types
        // other than text can be stored as well.
        QTest::newRow("BibRefFieldValueOp: field and value")
            << QStringLiteral("field=\"title\" value=\"%1\"")
                   .arg(Orbel::UIUtil::variantToString(QStringLiteral("Dune")))
            << "title field" << QVariant(QStringLiteral("Dune"));
        // The parser undoes the escaping, so the caption holds real angle brackets and must be
        // escaped again on writing.
        QTest::newRow("ImageNodeImageCaptionOp: caption") << date + "val=\"A &lt;b&gt; c\""
            << "caption" << QVariant(QStringLiteral("A <b> c"));
        QTest::newRow("ImageNodeImageOp: picture") << date + QStringLiteral("val=\"%1\"").arg(attributeText(pictureText(picture)))
            << "image" << QVariant(picture);
        // Width comes first, then height.
        QTest::newRow("ImageNodeImagePrintSizeOp: print size") << date + "val=\"300,200\""
            << "printSize" << QVariant(QSize(300, 200));
        QTest::newRow("ImageNodeImageSetOp: set") << date + "val=\"2\"" << "imageSet" << QVariant(2);
        QTest::newRow("ImageNodeImageFrameWidthOp: frame") << date + "val=\"4\"" << "frameWidth" << QVariant(4);
        const QByteArray movie = pngBytes(picture);
        QTest::newRow("ImageNodeMovieOp: animation bytes")
            << date + QStringLiteral("val=\"%1\"").arg(attributeText(Orbel::UIUtil::byteArrayToString(movie)))
            << "movie" << QVariant(movie);
    }
    void readWriteApply()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, value);
        QFETCH(QVariant, expected);

        // "HyperlinkNodeURLOp: url" gives "HyperlinkNodeURLOp".
        const QString name = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
        std::unique_ptr<DocumentOp> op = readOp(name, attributes);
        QVERIFY2(op, qPrintable(attributes));
        // Both sides are compared as parsed elements, so the order of attributes and the way
        // characters are escaped do not matter.
        const QDomElement in = Orbel::Test::parsedElement(element(name, attributes));
        const QDomElement out = Orbel::Test::parsedElement(Orbel::Test::xmlOf(*op));
        QCOMPARE(out.tagName(), name);
        const QDomNamedNodeMap read = in.attributes();
        // Walks the attributes that were read in, so the operation may write further ones without
        // failing the row.
        for (int i = 0; i < read.count(); ++i) {
            const QDomAttr attribute = read.item(i).toAttr();
            QCOMPARE(out.attribute(attribute.name()), attribute.value());
        }

        const QVariant before = valueOf(m_idea, value);
        // Guards the row itself: if the idea already held the expected value, the checks after
        // push and redo would prove nothing.
        QVERIFY(before != expected);
        // The stack takes ownership and applies the operation at once; op is null from here on.
        stack()->push(op.release());
        QCOMPARE(valueOf(m_idea, value), expected);
        stack()->undo();
        // Undo must bring back the earlier value, whatever it was, not merely clear the new one.
        QCOMPARE(valueOf(m_idea, value), before);
        stack()->redo();
        QCOMPARE(valueOf(m_idea, value), expected);
    }

    // Every operation needs its value attributes besides the common part.
    void missingValueFailsReading_data()
    {
        QTest::addColumn<QString>("elementName");
        QTest::addColumn<QString>("attributes");
        QTest::newRow("url without val") << "HyperlinkNodeURLOp" << "";
        QTest::newRow("preview without val") << "HyperlinkNodePreviewOp" << "";
        QTest::newRow("caption without val") << "ImageNodeImageCaptionOp" << "datemodified=\"2020-01-02T03:04:05\"";
        // The date attribute must be present, though it may be empty: other tests read elements
        // with datemodified="" successfully.
        QTest::newRow("caption without date") << "ImageNodeImageCaptionOp" << "val=\"x\"";
        QTest::newRow("field without value") << "BibRefFieldValueOp" << "field=\"title\"";
        QTest::newRow("value without field") << "BibRefFieldValueOp" << "value=\"\"";
    }
    void missingValueFailsReading()
    {
        QFETCH(QString, elementName);
        QFETCH(QString, attributes);
        // The registry knows these names, as the rows of readWriteApply show, so null here means
        // that readXml refused the element.
        QVERIFY(!readOp(elementName, attributes));
    }

    // Forty-five bytes of 255: forty-one entries "73", a line feed after the
    // forty-first, four more; the text reads back as the bytes. Empty bytes
    // are an empty "val".
    void fileBytesAsByteList()
    {
        const QByteArray bytes(45, char(0xff));
        // The first line is 41 * 2 digits plus 40 commas, 122 characters. The comma before the
        // next entry comes after the line feed, so the second line starts with ",73".
        const QString expected = QStringList(41, QStringLiteral("73")).join(u',') + u'\n'
            + QString(QStringLiteral(",73")).repeated(4);
        HyperlinkNodeBlobOp op(m_idea, bytes);
        // Taking the attribute from parsed XML also shows that the line feed was written escaped;
        // a bare one would have come back as a space.
        const QString written = Orbel::Test::parsedElement(Orbel::Test::xmlOf(op)).attribute(QStringLiteral("val"));
        QCOMPARE(written, expected);
        std::unique_ptr<DocumentOp> read = readOp(QStringLiteral("HyperlinkNodeBlobOp"),
                                                  QStringLiteral("val=\"%1\"").arg(attributeText(expected)));
        QVERIFY(read);
        // The cast is unchecked and relies on the operation having been created under this class's
        // name.
        QCOMPARE(static_cast<HyperlinkNodeBlobOp*>(read.get())->value(), bytes);

        HyperlinkNodeBlobOp empty(m_idea, QByteArray());
        QCOMPARE(Orbel::Test::parsedElement(Orbel::Test::xmlOf(empty)).attribute(QStringLiteral("val")), QString());
        read = readOp(QStringLiteral("HyperlinkNodeBlobOp"), QStringLiteral("val=\"\""));
        QVERIFY(read);
        QVERIFY(static_cast<HyperlinkNodeBlobOp*>(read.get())->value().isEmpty());
    }

    // Damaged values read as no value; the reading itself succeeds.
    void damagedValuesReadAsNone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        // A text without exactly two numbers gives 0 by 0, which differs from a default QSize of
        // -1 by -1.
        QTest::newRow("one number") << "12" << QSize(0, 0);
        QTest::newRow("three numbers") << "1,2,3" << QSize(0, 0);
        QTest::newRow("empty") << "" << QSize(0, 0);
        QTest::newRow("two numbers") << "12,7" << QSize(12, 7);
    }
    void damagedValuesReadAsNone()
    {
        QFETCH(QString, text);
        QFETCH(QSize, size);
        std::unique_ptr<DocumentOp> op = readOp(QStringLiteral("ImageNodeImagePrintSizeOp"),
                                                QStringLiteral("datemodified=\"\" val=\"%1\"").arg(text));
        // The operation must exist even for damaged text, in contrast to a missing attribute,
        // which makes the reading fail.
        QVERIFY(op);
        QCOMPARE(static_cast<ImageNodeImagePrintSizeOp*>(op.get())->value(), size);
    }

    // A stored picture goes through core's checked reader: a real picture
    // one pixel wider than allowed reads as none.
    void oversizedPictureReadsAsNone()
    {
        // One row of one byte per pixel keeps the picture small although it is over the width
        // limit.
        QImage wide(16385, 1, QImage::Format_Grayscale8);
        wide.fill(200);
        std::unique_ptr<DocumentOp> op =
            readOp(QStringLiteral("ImageNodeImageOp"),
                   QStringLiteral("datemodified=\"\" val=\"%1\"").arg(attributeText(pictureText(wide))));
        QVERIFY(op);
        // The operation is still created; only its picture is null.
        QVERIFY(static_cast<ImageNodeImageOp*>(op.get())->value().isNull());
        // The neighbouring width must pass, which fixes the limit at 16384 inclusive and shows
        // that the null above came from the width and not from the picture's format.
        QImage allowed(16384, 1, QImage::Format_Grayscale8);
        allowed.fill(200);
        op = readOp(QStringLiteral("ImageNodeImageOp"),
                    QStringLiteral("datemodified=\"\" val=\"%1\"").arg(attributeText(pictureText(allowed))));
        QVERIFY(op);
        QCOMPARE(static_cast<ImageNodeImageOp*>(op.get())->value().size(), QSize(16384, 1));
    }

    // The picture the idea shows is the animation's first frame; replacing
    // it keeps that frame, and undo makes the frame the still picture while
    // the animation stays.
    void pictureOverAnimationKeepsFirstFrame()
    {
        const QImage frame = samplePicture(Qt::darkRed);
        const QByteArray movie = pngBytes(frame);
        m_idea->setMovie_p(movie);
        // With an animation set, image() answers with its first frame although no still picture
        // was stored.
        QCOMPARE(m_idea->image(), frame);
        QVERIFY(m_idea->image() != QImage());

        const QImage still = samplePicture(Qt::darkGreen);
        // The operation has to remember what image() shows at this moment, which is the frame, as
        // the earlier value to restore.
        m_idea->setImage(still);
        stack()->undo();
        QCOMPARE(m_idea->movie(), movie);
        // While the animation is there its frame hides the still picture; clearing it reveals what
        // undo stored.
        m_idea->setMovie_p(QByteArray());
        QCOMPARE(m_idea->image(), frame);
    }

    // A field the record did not hold: undo stores an invalid value for it
    // (the field stays listed) and announces it again.
    void absentFieldUndoesToInvalid()
    {
        // The idea must start without the field, or undo would restore an ordinary value instead
        // of an invalid one.
        QVERIFY(!m_idea->refFieldIds().contains(BibUtils::FieldTitle));
        m_idea->setRefFieldValue(BibUtils::FieldTitle, QStringLiteral("Dune"));
        QCOMPARE(m_idea->refFieldValue(BibUtils::FieldTitle), QVariant(QStringLiteral("Dune")));
        // The spy starts after the setter, so its count covers the undo alone.
        QSignalSpy changes(m_idea, &IdeaNode::refFieldValueChanged);
        stack()->undo();
        QVERIFY(m_idea->refFieldIds().contains(BibUtils::FieldTitle));
        QVERIFY(!m_idea->refFieldValue(BibUtils::FieldTitle).isValid());
        QCOMPARE(changes.count(), 1);
        // The third argument of the signal carries the value, and it is invalid just like the
        // stored one.
        QVERIFY(!changes.at(0).at(2).value<QVariant>().isValid());
        stack()->redo();
        QCOMPARE(m_idea->refFieldValue(BibUtils::FieldTitle), QVariant(QStringLiteral("Dune")));
    }

    // setBibRef pushes one step for a changed type and one per field that
    // differs; an equal record pushes none, and a field the record lacks is
    // kept.
    void setBibRefPushesOneStepPerChange()
    {
        // Starting from the idea's own record keeps the type equal, so only the two new fields can
        // differ.
        Orbel::BibRefLib::BibRefStruct record = m_idea->bibRef();
        record.setFieldValue(BibUtils::FieldTitle, QStringLiteral("Dune"), true);
        record.setFieldValue(BibUtils::FieldYear, QStringLiteral("1965"), true);
        m_idea->setBibRef(record);
        // One step for the title and one for the year.
        QCOMPARE(stack()->count(), 2);
        QCOMPARE(m_idea->bibRef(), record);

        m_idea->setBibRef(record);
        QCOMPARE(stack()->count(), 2);

        // A record with the same type and only a year: the year differs, so one step is added, and
        // the title missing from it is not treated as a removal.
        Orbel::BibRefLib::BibRefStruct other;
        other.setRefType(record.refType());
        other.setFieldValue(BibUtils::FieldYear, QStringLiteral("1966"), true);
        m_idea->setBibRef(other);
        QCOMPARE(stack()->count(), 3);
        // This is the name the setter gives its step; the operation's own menu text is "change
        // reference field".
        QCOMPARE(stack()->undoText(), QStringLiteral("change ref data"));
        QCOMPARE(m_idea->refFieldValue(BibUtils::FieldYear), QVariant(QStringLiteral("1966")));
        QCOMPARE(m_idea->refFieldValue(BibUtils::FieldTitle), QVariant(QStringLiteral("Dune")));

        // The year still equals the idea's, so the type is the only difference and accounts for
        // the single new step.
        other.setRefType(Orbel::BibRefLib::refTypeFromName(QStringLiteral("book")));
        m_idea->setBibRef(other);
        QCOMPARE(stack()->count(), 4);
        QCOMPARE(stack()->undoText(), QStringLiteral("change ref type"));
    }

    // A stored field value is taken only as a type reference fields hold;
    // anything else (a font, a list, a damaged text) reads as no value.
    void fieldValueTypesChecked_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("date") << "accessdate" << Orbel::UIUtil::variantToString(QDate(1965, 8, 1))
                              << QVariant(QDate(1965, 8, 1));
        // Text is accepted although the field is meant for an address: the value's type is checked
        // against what fields can hold in general, not against this one field.
        QTest::newRow("text in an address field") << "url" << Orbel::UIUtil::variantToString(QStringLiteral("n.a."))
                                                  << QVariant(QStringLiteral("n.a."));
        // An invalid value is stored as text of its own and reads back as invalid, which is not an
        // error.
        QTest::newRow("no value") << "title" << Orbel::UIUtil::variantToString(QVariant()) << QVariant();
        QTest::newRow("font") << "title" << Orbel::UIUtil::variantToString(QFont(QStringLiteral("DejaVu Sans")))
                              << QVariant();
        QTest::newRow("string list") << "title"
                                     << Orbel::UIUtil::variantToString(QStringList{ QStringLiteral("a") })
                                     << QVariant();
        QTest::newRow("damaged") << "title" << "1,2,zz,#" << QVariant();
    }
    void fieldValueTypesChecked()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        std::unique_ptr<DocumentOp> op =
            readOp(QStringLiteral("BibRefFieldValueOp"),
                   QStringLiteral("field=\"%1\" value=\"%2\"").arg(field, attributeText(text)));
        // A refused type does not fail the reading; the operation keeps its field and holds an
        // invalid value.
        QVERIFY(op);
        const auto* fieldOp = static_cast<BibRefFieldValueOp*>(op.get());
        QCOMPARE(fieldOp->field(), Orbel::BibRefLib::fieldFromName(field));
        QCOMPARE(fieldOp->value(), expected);
    }

    // Setters compare first: an equal value opens no step. The hyperlink
    // steps carry their names.
    void hyperlinkSettersCompareFirst()
    {
        const QUrl url(QStringLiteral("mailto:someone@example.org"));
        m_idea->setURL(url);
        QCOMPARE(stack()->count(), 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("change url"));
        m_idea->setURL(url);
        // These three equal what a new idea holds. An empty byte array counts as equal to the
        // initial one, so no step is opened even if one of them is null.
        m_idea->setFileBlob(QByteArray(""));
        m_idea->setFileContained(false);
        m_idea->setPreview(QImage());
        QCOMPARE(stack()->count(), 1);

        m_idea->setFileBlob(QByteArray("x"));
        // The step names of the setters differ from the operations' menu texts, here "change
        // contained file".
        QCOMPARE(stack()->undoText(), QStringLiteral("change data"));
        m_idea->setFileContained(true);
        QCOMPARE(stack()->undoText(), QStringLiteral("change file contained"));
        m_idea->setPreview(samplePicture(Qt::blue));
        QCOMPARE(stack()->undoText(), QStringLiteral("change preview"));
        QCOMPARE(stack()->count(), 4);
        // Takes back the four steps in reverse order, down to the values of a new idea.
        for (int i = 0; i < 4; ++i)
            stack()->undo();
        QCOMPARE(m_idea->url(), QUrl());
        QVERIFY(m_idea->fileBlob().isEmpty());
        QVERIFY(!m_idea->isFileContained());
        QVERIFY(m_idea->preview().isNull());
    }

    // The print size is a step of its own, without a named operation.
    void printSizePushedAlone()
    {
        m_idea->setPrintSize(QSize(20, 10));
        QCOMPARE(stack()->count(), 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("change print size"));
        // No child commands: the step itself does the work instead of grouping an operation
        // beneath it.
        QCOMPARE(stack()->command(0)->childCount(), 0);
    }

    // The contents signals go out in every state; the value's own signal
    // and the node change only while the idea is active. A URL operation
    // holding the idea's own URL changes nothing and says nothing.
    void announcingFollowsState()
    {
        ContentSignalLog log(m_idea);
        // In this state the idea is not active, so the changes below must not announce their
        // values.
        m_idea->setState(Node::Restoring);
        m_idea->setURL_p(QUrl(QStringLiteral("https://example.org")));
        m_idea->setRefFieldValue_p(BibUtils::FieldTitle, QStringLiteral("Dune"));
        m_idea->setRefType_p(Orbel::BibRefLib::refTypeFromName(QStringLiteral("book")));
        m_idea->setCaption_p(QStringLiteral("while reading"));
        // Four changes leave just two entries, so not each of these setters emits the contents
        // signal, and none of the values' own signals or node changes appear.
        QCOMPARE(log.entries, QStringList({ "contents", "contents" }));

        log.entries.clear();
        m_idea->setState(Node::Active);
        // The change of state may add entries of its own; they are dropped so that the next
        // comparison sees the two setters alone.
        log.entries.clear();
        m_idea->setURL_p(QUrl(QStringLiteral("https://example.org/other")));
        m_idea->setPrintSize_p(QSize(3, 4));
        // The order is part of the check: contents first, then the value's own signal, then the
        // node change.
        QCOMPARE(log.entries, QStringList({ "contents", "url", "node 64", "contents", "printSize", "node 64" }));

        log.entries.clear();
        stack()->push(new HyperlinkNodeURLOp(m_idea, m_idea->url()));
        QCOMPARE(log.entries, QStringList());
        QCOMPARE(m_idea->url(), QUrl(QStringLiteral("https://example.org/other")));
        // The operation is on the stack despite having no effect, and it sits at index 0, so the
        // direct setters above pushed no steps.
        QCOMPARE(static_cast<const HyperlinkNodeURLOp*>(stack()->command(0))->value(), m_idea->url());
    }

    // A caption edit recounts the idea's words.
    void captionCountsWords()
    {
        m_idea->setCaption(QStringLiteral("three small words"));
        // The count follows the undo as well, so it must be renewed wherever the caption is set,
        // not just in the setter.
        QCOMPARE(m_idea->captionWordCount(), 3);
        stack()->undo();
        QCOMPARE(m_idea->captionWordCount(), 0);
    }

    // Only ideas take the operations; another drawable keeps its date too.
    void nonIdeaIsLeftAlone()
    {
        // The class is registered first because the next statement creates the node by its type.
        Orbel::Test::TestDrawable::registerClass();
        auto* drawable = static_cast<DrawableNode*>(
            Orbel::Test::addTypedChild(m_fixture->document()->documentNode(), Node::DrawableNodeType));
        QVERIFY(drawable);
        // A fixed date in the past, so that any touch by the operation would show.
        const QDateTime date(QDate(2001, 2, 3), QTime(4, 5, 6));
        drawable->setDateModified_p(date);
        std::unique_ptr<DocumentOp> op = createOpByName(QStringLiteral("imagenodeimagecaptionop"));
        // The element is written out here because element() names the test's idea, and this one
        // must address the drawable. Reading succeeds; the kind of node plays no part until the
        // operation is applied.
        QVERIFY(op->readXml(QStringLiteral("<ImageNodeImageCaptionOp docid=\"%1\" nodeid=\"%2\" datemodified=\"\" "
                                           "val=\"x\"/>")
                                .arg(m_fixture->document()->uuid().toString(QUuid::WithoutBraces),
                                     drawable->id().toString(QUuid::WithoutBraces))));
        stack()->push(op.release());
        // The push applies the operation, yet the empty date it carries must not replace the
        // drawable's own.
        QCOMPARE(drawable->dateModified(), date);
    }
};

// As the test class is defined in this source file, its moc output is included below it.
ORBEL_TEST_GUILESS_MAIN(TestContentOps)
#include "tst_contentops.moc"
