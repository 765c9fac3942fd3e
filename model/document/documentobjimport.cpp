// DocumentObj's filling from imported ideas: the records importers of other
// formats make, bibliographic records and a single SVG picture.
#include "model/document/documentobj.h"

#include "core/global/ideanodetypes.h"
#include "core/uiutil/colorhelpers.h"
#include "core/uiutil/vec2d.h"
#include "core/util/htmltext.h"
#include "core/util/progresshandler.h"
#include "core/util/wholefileio.h"
#include "media/images/svgx.h"
#include "model/document/importedidea.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/modellog.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "shapes/shapeimage.h"
#include "shapes/shapeimagedummy.h"
#include "shapes/shapepicture.h"
#include "shapes/shapesfactory.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QRandomGenerator>
#include <QRectF>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace Orbel::Document {

namespace {

// The largest SVG or SVGX file importSvgIdea reads; real pictures are far
// smaller, and the whole file is held in memory while the shape parses it.
constexpr qint64 maxSvgFileSize = qint64(32) * 1024 * 1024;

// Must stay equal to the code that kindOfTypeCode maps to Hyperlink; only records of this type get
// their file data stored in the idea.
constexpr unsigned hyperlinkTypeCode = 0xB09;

// The context given here has to match the one in the QT_TRANSLATE_NOOP marks of the callers,
// because Qt looks a translation up by context and source text together.
QString translated(const char* text)
{
    return QCoreApplication::translate("Orbel::Document::DocumentObj", text);
}

// Logs a step in the user's language. A null handler is allowed and makes this do nothing; the
// text must be a literal marked with QT_TRANSLATE_NOOP, or the translation tools will not collect
// it.
void message(Util::ProgressHandler* progress, const char* text)
{
    if (progress)
        progress->logStepMessage(translated(text));
}

// The idea kind a record's type code asks for; a text idea for every code
// but those of hyperlinks, bibliographies, references and images.
int kindOfTypeCode(unsigned typeCode)
{
    switch (typeCode) {
    case 0xB09: return IdeaNodeTypes::Hyperlink;
    case 0x4309: return IdeaNodeTypes::Bib;
    case 0x8309: return IdeaNodeTypes::BibRef;
    case 0x40309: return IdeaNodeTypes::Image;
    default: return IdeaNodeTypes::Text;
    }
}

// The captioned and list kinds put their title below the shape.
int titleLocationOfTypeCode(int typeCode)
{
    // Only fillFromIdeaLists derives the location this way; records handed straight to
    // fillFromImportedIdeas bring their own. A hyperlink, 0xB09, is not among these codes and gets
    // 0.
    switch (typeCode) {
    case 0x2309:
    case 0x4309:
    case 0x8309:
    case 0x10309:
    case 0x20309:
    case 0x40309:
    case 0x80309: return 1;
    default: return 0;
    }
}

// An outline number in front of a title: the text up to the first blank when
// the blank is not the first character and follows ".", "-" or ")" ("1.",
// "2.3.", "a)"); empty otherwise.
QString numberPrefix(const QString& plainTitle)
{
    // The test below covers both a missing blank (-1) and a leading one (0), so that blank - 1 is
    // a valid index. "2.3. Scope" has its blank at 4 behind a dot and gives "2.3."; "Version 2"
    // has an "n" in front of the blank and gives nothing.
    const qsizetype blank = plainTitle.indexOf(QLatin1Char(' '));
    if (blank < 1)
        return QString();
    const QChar before = plainTitle.at(blank - 1);
    if (before != QLatin1Char('.') && before != QLatin1Char('-') && before != QLatin1Char(')'))
        return QString();
    return plainTitle.left(blank);
}

// Takes the record's id unless no idea can carry it: a null id, or one an
// idea of the document has already (two nodes of one id break every lookup).
void takeRecordId(IdeaNode* idea, const QUuid& id, const Node* parent)
{
    // The idea has an id of its own from its creation, so leaving here keeps it valid.
    if (id.isNull() || id == idea->id())
        return;
    // Ideas made earlier in the same import count too: when two records share an id, the first
    // keeps it and the second stays with its new one.
    if (parent->childById(id)) {
        qCWarning(lcModel, "fillFromImportedIdeas: the id %s is taken; the idea keeps a new one",
                  qUtf8Printable(id.toString()));
        return;
    }
    idea->setId(id);
}

// The text of an SVG or SVGX picture file; a null text when the file is not
// a regular, readable file within the size limit, or is damaged. Files with
// other suffixes are checked the same way and give an empty text.
QString svgFileText(const QString& path)
{
    // The size is checked before reading so that an oversized file is never loaded.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || info.size() > maxSvgFileSize)
        return QString();
    const QString suffix = info.suffix().toUpper();
    // Empty but not null: importSvgIdea treats a null text as a failure and an empty one as a file
    // without a drawing.
    if (suffix != QLatin1String("SVG") && suffix != QLatin1String("SVGX"))
        return QStringLiteral("");
    // The size may change between the check and the read.
    const QByteArray bytes = Util::readFileBytes(path, maxSvgFileSize + 1);
    // The read asks for one byte more than the limit, so a file that has grown since the check
    // above can show up here as too long. A file without content counts as unreadable.
    if (bytes.isEmpty() || bytes.size() > maxSvgFileSize)
        return QString();
    if (suffix == QLatin1String("SVGX")) {
        // A failed conversion gives no bytes and is reported as null, like an unreadable file.
        const QByteArray svg = UIUtil::svgxToSvg(bytes);
        return svg.isEmpty() ? QString() : QString::fromUtf8(svg);
    }
    // A byte order mark names the encoding; without one the text is UTF-8.
    QStringDecoder decoder(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    QString text = decoder.decode(bytes);
    // Decoding could yield a null string, for instance from a file with nothing but a byte order
    // mark; made empty here so that the caller does not take it for a read failure.
    if (text.isNull())
        text = QStringLiteral("");
    return text;
}

} // namespace

// Works in passes over the whole list: create and fill the ideas, link them into trees by their
// levels, fit the shapes, arrange each tree, then fit the canvas. The order matters, since linking
// needs every idea to exist and arranging needs the links and the final shape sizes. Records must
// come in outline order, each parent before its children.
void DocumentObj::fillFromImportedIdeas(int layer, const QList<ImportedIdea>& ideas, int subtreeLayout,
                                        Util::ProgressHandler* progress)
{
    message(progress, QT_TRANSLATE_NOOP("Orbel::Document::DocumentObj", "Filling document..."));
    if (isEmpty())
        ensureCanvasNode();

    // A copy, because the titles are trimmed. Trimming comes before the search for numbers, as a
    // leading blank would hide one: " 1. Intro" has its first blank at 0 and so no prefix.
    QList<ImportedIdea> records = ideas;
    for (ImportedIdea& record : records)
        record.title = record.title.trimmed();

    // Outline numbers in text order are the importer's numbering, not part
    // of the titles; numbers out of order (9. before 10.), or a record
    // without one among numbered ones, may be the titles' own.
    QStringList plainTitles;
    // Holds one entry per record, empty where the title has no number, so that it can be read by
    // the record's index later on.
    QStringList prefixes;
    for (const ImportedIdea& record : std::as_const(records)) {
        plainTitles.append(Util::htmlToPlainText(record.title));
        prefixes.append(numberPrefix(plainTitles.constLast()));
    }
    // Compared as strings, with empty entries sorting first. "", "1.", "2." is in order and the
    // numbers go; "1.", "", "2." is not, and all titles stay whole. Without a single number the
    // lists are equal too, which is harmless because empty prefixes are skipped when the titles
    // are set.
    QStringList sortedPrefixes = prefixes;
    std::sort(sortedPrefixes.begin(), sortedPrefixes.end());
    const bool dropPrefixes = prefixes == sortedPrefixes;

    LayeredNode* layers = documentNode();
    if (!layers)
        return;
    // Checked before the canvas or any idea is touched, so a wrong layer leaves both as they were.
    if (!isValidLayerIndex(layer)) {
        qCWarning(lcModel, "fillFromImportedIdeas: the document has no layer %d", layer);
        return;
    }
    // Grows with the square root of the count, so the area keeps pace with the number of ideas: 9
    // records give a side of 800 and a canvas from -400 to 400. It is provisional and is fitted to
    // the ideas at the end.
    const double side = 200.0 * std::sqrt(double(records.size())) + 200.0;
    if (CanvasNode* canvas = canvasNode())
        canvas->setCanvasRect_p(layer, QRectF(-side / 2, -side / 2, side, side));

    message(progress, QT_TRANSLATE_NOOP("Orbel::Document::DocumentObj", "Creating ideas..."));
    // Read once before the loop. In an active document each new idea is activated at once;
    // otherwise the whole tree is activated together after the last pass.
    const bool active = layers->state() == Node::Active;
    QList<IdeaNode*> created;
    double x = 0.0;
    double y = 0.0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const ImportedIdea& record = records.at(i);
        const int kind = kindOfTypeCode(record.typeCode);
        IdeaNode* idea = createIdeaOnLayer(layers, layer, kind);
        // Ends the fill instead of skipping the record, because created has to match records index
        // by index when the levels are read for linking.
        if (!idea)
            return;
        if (active)
            idea->setState(Node::Active);
        takeRecordId(idea, record.id, layers);
        // Comes before the record's values, so that the font, colours and other properties of the
        // record are set last and stay.
        idea->fetchSettings(layers);
        idea->setSubtreeLayout(layer, subtreeLayout, true);
        idea->showOnlyOnLayer(layer);
        idea->setFont(record.font);
        idea->setTextColor(record.textColor);
        idea->setFillColor(record.fillColor);
        idea->setText(record.text);
        idea->setTip(record.tip);

        // Three cases. Without a picture the record may name a shape; an image idea keeps the
        // picture as its own image with a placeholder as shape; any other kind gets the picture as
        // its shape.
        if (record.image.isNull()) {
            if (!record.shapeName.isEmpty()) {
                // An unknown name is only logged, and the idea keeps the shape it has.
                if (const ShapeLib::Shape* shape = ShapeLib::shapeByName(record.shapeName))
                    idea->setShape(shape, false);
                else
                    qCWarning(lcModel, "fetchSettings - failed to find shape %s.", qUtf8Printable(record.shapeName));
            }
        } else if (kind == IdeaNodeTypes::Image) {
            idea->setImage(record.image);
            idea->setShapeName(QString());
            const ShapeLib::ShapeImageDummy placeholder;
            idea->setShape(&placeholder, false);
        } else {
            ShapeLib::ShapeImage picture;
            picture.setName(translated("image").toLower());
            picture.setImage(record.image);
            idea->setShape(&picture, false);
        }

        idea->setTitleLocation(record.titleLocation);
        // The URL, the bibliographic record and the dates are set only when the record has them;
        // otherwise the idea keeps what it got at its creation.
        if (record.url.isValid())
            idea->setURL(record.url);
        if (!record.bibRef.isEmpty())
            idea->setBibRef(record.bibRef);
        if (record.dateAdded.isValid())
            idea->setDateAdded(record.dateAdded);
        if (record.dateModified.isValid())
            idea->setDateModified(record.dateModified);
        if (record.dateVisited.isValid())
            idea->setDateVisited(record.dateVisited);
        idea->setFitTitle_p(record.fitTitle);
        idea->setCollapsed(layer, record.collapsed);
        if (record.typeCode == hyperlinkTypeCode && !record.fileData.isEmpty()) {
            idea->setFileContained(true);
            idea->setFileBlob(record.fileData);
        }

        // Starting positions in rows, until the trees are arranged. With 16 records the side is
        // 1000: eleven ideas take x from 0 to 1000, then x reaches 1100 and the twelfth goes to
        // (100, 100).
        idea->moveTo(layer, UIUtil::Vec2D(x, y), false, false, false);
        x += 100.0;
        if (x > side) {
            x = 100.0;
            y += 100.0;
        }

        const QString& plainTitle = plainTitles.at(i);
        const QString& prefix = prefixes.at(i);
        // The extra 1 takes the blank behind the number as well: "2.3. Scope" has a prefix of 4
        // characters, and the text from index 5 is "Scope". Titles are set as plain text in either
        // case.
        idea->setTitle(dropPrefixes && !prefix.isEmpty() ? plainTitle.mid(prefix.size() + 1) : plainTitle);
        // Its creation announced it to the document node already.
        created.append(idea);
    }

    message(progress, QT_TRANSLATE_NOOP("Orbel::Document::DocumentObj", "Creating links..."));
    // The open ideas of the outline and, beside them, how many children each
    // has so far. The first child is priority 1, as the tree's numbering has
    // it (heading 1.1, not 1.2).
    QList<IdeaNode*> open;
    // Kept in step with open: whatever is added to or removed from one list must be from the
    // other, since the last entries of both describe the same idea.
    QList<int> childCounts;
    QList<IdeaNode*> centralIdeas;
    // Makes an idea the root of a new tree. It gets level 1 whatever its record says, and the
    // comparison of levels below relies on that value.
    const auto startTree = [&](IdeaNode* idea) {
        idea->setPriority(layer, 1);
        idea->setLevel(layer, 1);
        idea->setCentral(layer, true);
        open.append(idea);
        childCounts.append(0);
        centralIdeas.append(idea);
    };
    for (qsizetype i = 0; i < created.size(); ++i) {
        IdeaNode* idea = created.at(i);
        if (i == 0) {
            startTree(idea);
            continue;
        }
        const int level = records.at(i).level;
        // Closes every idea that is not above the new one; what remains last is its parent. Levels
        // 1, 2, 3, 2 give a root, its first child, a grandchild, and then, once the grandchild and
        // first child are closed, the root's second child.
        while (!open.isEmpty() && open.constLast()->level(layer) >= level) {
            open.removeLast();
            childCounts.removeLast();
        }
        // Reached when the record's level is 1 or less, as every open idea has then been closed;
        // the outline goes on with another central idea.
        if (open.isEmpty()) {
            startTree(idea);
            continue;
        }
        IdeaNode* parent = open.constLast();
        // Uses the ids the ideas really have and not those of the records, because takeRecordId
        // may have refused a record's id.
        addLinkBetween(layers, layer, parent->id(), idea->id(), UIUtil::Vec2DList(), QUuid());
        // Counted before it is used, so the first child gets priority 1 and the next one 2.
        ++childCounts.last();
        idea->setPriority(layer, childCounts.constLast());
        // The record's own level is kept even when the outline skips one: a level 3 directly below
        // a level 1 is linked to it and stays at 3.
        idea->setLevel(layer, level);
        open.append(idea);
        childCounts.append(0);
    }

    message(progress, QT_TRANSLATE_NOOP("Orbel::Document::DocumentObj", "Adjusting ideas..."));
    // Needs title, font and shape in place, and has to come before arranging so that the trees are
    // laid out with the final sizes.
    for (IdeaNode* idea : std::as_const(created))
        idea->adjustShapeToFitTitle();

    message(progress, QT_TRANSLATE_NOOP("Orbel::Document::DocumentObj", "Autoarranging..."));
    // One step for each tree, not for each idea, matching the single increment in the loop below.
    if (progress)
        progress->setTotalSteps(int(centralIdeas.size()));
    for (IdeaNode* idea : std::as_const(centralIdeas)) {
        idea->autoArrange(layer, subtreeLayout, true, 0.0, false);
        if (progress)
            progress->incProgress();
    }

    // Done after linking, as a bibliography has no subtree to collapse before its entries hang
    // below it.
    for (IdeaNode* idea : std::as_const(created)) {
        if (idea->ideaType() == IdeaNodeTypes::Bib)
            idea->setSubtreeCollapsed(layer, true);
    }

    message(progress, QT_TRANSLATE_NOOP("Orbel::Document::DocumentObj", "Resizing canvas..."));
    // Replaces the provisional square, now that the ideas have their arranged positions.
    if (CanvasNode* canvas = canvasNode())
        canvas->fitCanvasRectToIdeas(layer);
    repairNodeTree(false);

    if (layers->state() != Node::Active) {
        message(progress, QT_TRANSLATE_NOOP("Orbel::Document::DocumentObj", "Activating document..."));
        layers->setStateRecursive(Node::Active);
    }
}

// Turns parallel lists, one per property, into records and hands them to fillFromImportedIdeas.
// Entry i of every list belongs to the same idea. The lengths are checked first, so lists that do
// not match change nothing in the document.
void DocumentObj::fillFromIdeaLists(int layer, const QList<QUuid>& ids, const QStringList& titles,
                                    const QList<QFont>& fonts, const QList<QColor>& colors, const QList<int>& levels,
                                    const QStringList& texts, const QList<int>& typeCodes, const QStringList& tips,
                                    const QList<QImage>& images, const QList<BibRefLib::BibRefStruct>& bibRefs,
                                    const QList<QUrl>& urls, const QStringList& shapeNames,
                                    const QList<QDateTime>& datesAdded, const QList<QDateTime>& datesModified,
                                    const QList<QDateTime>& datesVisited, const QList<int>& fitTitles,
                                    int subtreeLayout, Util::ProgressHandler* progress)
{
    // The ids give the number of records; every list read per record needs
    // an entry for each, the optional ones none at all or one for each.
    const qsizetype count = ids.size();
    const auto fits = [count](qsizetype size) { return size == count; };
    // For lists a caller may leave out altogether. A partly filled one is refused, because the
    // loop below reads an entry for every record once the list is not empty.
    const auto fitsOrEmpty = [count](qsizetype size) { return size == 0 || size == count; };
    if (!fits(titles.size()) || !fits(levels.size()) || !fits(texts.size()) || !fits(typeCodes.size())
        || !fits(tips.size()) || !fits(images.size()) || !fits(bibRefs.size()) || !fits(urls.size())
        || !fits(shapeNames.size()) || !fitsOrEmpty(fonts.size()) || !fitsOrEmpty(colors.size())
        || !fitsOrEmpty(datesAdded.size()) || !fitsOrEmpty(datesModified.size())
        || !fitsOrEmpty(datesVisited.size()) || !fitsOrEmpty(fitTitles.size())) {
        qCWarning(lcModel, "Failed to fill document, something wrong with the structure.");
        return;
    }

    QList<ImportedIdea> records;
    records.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        ImportedIdea record;
        record.id = ids.at(i);
        record.title = titles.at(i);
        record.level = levels.at(i);
        record.text = texts.at(i);
        // The lists carry the codes as int, while records and kindOfTypeCode use unsigned.
        record.typeCode = unsigned(typeCodes.at(i));
        record.tip = tips.at(i);
        record.image = images.at(i);
        record.bibRef = bibRefs.at(i);
        record.url = urls.at(i);
        record.shapeName = shapeNames.at(i);
        // Where an optional list is empty, the record keeps the default that ImportedIdea gives
        // the field.
        if (!fonts.isEmpty())
            record.font = fonts.at(i);
        if (!fitTitles.isEmpty())
            record.fitTitle = fitTitles.at(i);
        if (!datesAdded.isEmpty())
            record.dateAdded = datesAdded.at(i);
        if (!datesModified.isEmpty())
            record.dateModified = datesModified.at(i);
        if (!datesVisited.isEmpty())
            record.dateVisited = datesVisited.at(i);
        if (!colors.isEmpty()) {
            // A single colour serves for both: it becomes the text colour, and the fill is chosen
            // to contrast with it so that the title stays readable.
            record.textColor = colors.at(i);
            record.fillColor = UIUtil::contrastingColor(colors.at(i));
        }
        // The lists have no entry for this, so it follows from the code: an image, 0x40309, gets 1
        // and a plain text idea 0.
        record.titleLocation = titleLocationOfTypeCode(typeCodes.at(i));
        records.append(record);
    }
    fillFromImportedIdeas(layer, records, subtreeLayout, progress);
}

// Adds one idea per reference, unlinked and at a random place. The caller may pass a seeded
// generator to get the same places again; with null the global one is used.
void DocumentObj::addReferenceIdeas(int layer, const QList<BibRefLib::BibRefStruct>& references,
                                    Util::ProgressHandler* progress, QRandomGenerator* generator)
{
    if (progress)
        progress->setTotalSteps(int(references.size()));
    ensureCanvasNode();
    LayeredNode* layers = documentNode();
    if (!layers)
        return;
    if (!isValidLayerIndex(layer)) {
        qCWarning(lcModel, "addReferenceIdeas: the document has no layer %d", layer);
        return;
    }
    if (!generator)
        generator = QRandomGenerator::global();

    // Used only when there is no canvas node; 4 references would give 300 by 300. Otherwise the
    // size of the layer's present canvas applies.
    double width = 100.0 * std::sqrt(double(references.size())) + 100.0;
    double height = width;
    if (const CanvasNode* canvas = canvasNode()) {
        const QRectF area = canvas->canvasRect(layer);
        width = area.width();
        height = area.height();
    }

    for (const BibRefLib::BibRefStruct& reference : references) {
        IdeaNode* idea = createIdeaOnLayer(layers, layer, IdeaNodeTypes::BibRef);
        // A reference whose idea cannot be made is passed over; nothing later pairs ideas with
        // references by index.
        if (!idea)
            continue;
        idea->fetchSettings(layers);
        idea->showOnlyOnLayer(layer);
        idea->setState(Node::Active);
        // The title has to be set before the shape is fitted to it at the end of the loop.
        idea->setTitle(reference.tag());
        idea->setBibRef(reference);
        // Drawn in two statements to fix their order: as arguments of one call they could be
        // evaluated either way round, and a seeded generator would not give the same places
        // everywhere. Each is from 0 to 32767, so dividing by 32767 gives 0 to 1 with both ends
        // possible; 16384 on a width of 300 lands near 150.
        const double r1 = generator->bounded(32768);
        const double r2 = generator->bounded(32768);
        idea->moveTo(layer, UIUtil::Vec2D(r1 / 32767.0 * width, r2 / 32767.0 * height), true, false, false);
        idea->adjustShapeToFitTitle();
        if (progress)
            progress->incProgress();
    }

    // Takes in the new ideas wherever they came to lie.
    if (CanvasNode* canvas = canvasNode())
        canvas->fitCanvasRectToIdeas(layer);
    repairNodeTree(false);
    if (progress)
        progress->hideProgress();
}

// Makes one central idea whose shape is the drawing in the file the record's URL points to. The
// idea is a text idea whatever the type code says, and the record's level is not used.
void DocumentObj::importSvgIdea(int layer, const ImportedIdea& idea, int subtreeLayout,
                                Util::ProgressHandler* progress)
{
    message(progress, QT_TRANSLATE_NOOP("Orbel::Document::DocumentObj", "Initialising SVG document..."));
    ensureCanvasNode();
    ImportedIdea record = idea;
    record.title = record.title.trimmed();
    LayeredNode* layers = documentNode();
    if (!layers)
        return;
    if (!isValidLayerIndex(layer)) {
        qCWarning(lcModel, "importSvgIdea: the document has no layer %d", layer);
        return;
    }
    // A provisional square around the origin, where the idea is placed; fitted to the idea once
    // its shape is known.
    if (CanvasNode* canvas = canvasNode())
        canvas->setCanvasRect_p(layer, QRectF(-200, -200, 400, 400));

    message(progress, QT_TRANSLATE_NOOP("Orbel::Document::DocumentObj", "Creating an SVG idea..."));
    IdeaNode* made = createTextIdeaAt(layers, layer, UIUtil::Vec2D(0, 0));
    if (!made)
        return;
    takeRecordId(made, record.id, layers);
    made->fetchSettings(layers);
    made->setSubtreeLayout(layer, subtreeLayout, true);
    made->showOnlyOnLayer(layer);
    made->setFont(record.font);
    made->setTextColor(record.textColor);
    made->setFillColor(record.fillColor);
    made->setText(record.text);
    made->setTip(record.tip);
    made->setShapeName(QString());

    // The picture is read only from a local file; any other URL is not fetched.
    if (!record.url.isLocalFile())
        return;
    const QString svg = svgFileText(record.url.toLocalFile());
    // Null and empty differ here: null means the file could not be used, while an empty text goes
    // on with a picture that has no drawing set.
    if (svg.isNull()) {
        qCWarning(lcModel, "importSvgIdea: cannot read the picture file \"%s\"",
                  qUtf8Printable(record.url.toLocalFile()));
        return;
    }
    ShapeLib::ShapePicture picture;
    picture.setName(record.title.toLower());
    if (!svg.isEmpty())
        picture.setSvg(svg, true);
    made->setShape(&picture, true);
    made->setTitleLocation(record.titleLocation);
    made->setTitle(record.title);
    made->setCollapsed(layer, false);
    made->moveTo(layer, UIUtil::Vec2D(0, 0), false, false, false);
    // These three values make the idea the root of its own tree, just as startTree does in
    // fillFromImportedIdeas; forEachTreeNode begins its walks at central ideas.
    made->setPriority(layer, 1);
    made->setLevel(layer, 1);
    made->setCentral(layer, true);

    message(progress, QT_TRANSLATE_NOOP("Orbel::Document::DocumentObj", "Adjusting idea..."));
    // Follows the shape and the title, whose sizes it depends on, and comes before arranging and
    // fitting the canvas, which need the final size.
    made->adjustShapeToFitTitle();
    message(progress, QT_TRANSLATE_NOOP("Orbel::Document::DocumentObj", "Autoarranging..."));
    made->autoArrange(layer, subtreeLayout, true, 0.0, false);
    message(progress, QT_TRANSLATE_NOOP("Orbel::Document::DocumentObj", "Resizing canvas..."));
    if (CanvasNode* canvas = canvasNode())
        canvas->fitCanvasRectToIdeas(layer);
    repairNodeTree(false);
    message(progress, QT_TRANSLATE_NOOP("Orbel::Document::DocumentObj", "Activating document..."));
    // The new idea was not activated when it was made, so this is where it becomes active along
    // with the rest of the tree.
    layers->setStateRecursive(Node::Active);
}

} // namespace Orbel::Document
