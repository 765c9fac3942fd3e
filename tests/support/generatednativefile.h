#pragma once

// The generated native documents the format benchmarks measure: a tree of
// ideas from a fixed seed, so that runs compare, holding what people's
// documents hold.
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/binarytext.h"
#include "format/xmldocimporter.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/node.h"
#include "model/node/nodevectoriterator.h"
#include "model/ops/documentundostack.h"
#include "shapes/shape.h"
#include "shapes/shapedrawdata.h"
#include "tests/support/generatedcontent.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <memory>
#include <random>

namespace Orbel::Bench {

inline const QStringList words = { "idea",     "map",           "plan",  "Gr\u00fcnde",      "r\u00e9sum\u00e9",
                                   "essay",    "thesis",        "source", "note",             "\u00e9tude",
                                   "chapter",  "draft",         "Stra\u00dfe", "point",      "claim",
                                   "\u65e5\u672c", "review",   "outline", QString::fromUcs4(U"\U0001D49Cxiom"),
                                   QString::fromUcs4(U"\U0001F4A1") };

inline QString idText(int number)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(number, 12, 16, QLatin1Char('0'));
}

// What the generated files hold besides the tree and titles. Realistic:
// what people's documents hold (Test::GeneratedContent): rich-text bodies and
// notes as the program stores them, and pictures, each an image idea among
// the leaves, drawn with the picture placeholder as the program saves its
// image ideas. Plain: what the files held when the tests that pin their saved
// bytes, parts and signals were written: a short paragraph on one idea in
// ten.
enum class FileContent { Realistic, Plain };

// A native file of two layers holding a tree of ideas (each below one of the
// earlier ones), titles of one to six words (accented, CJK and astral
// characters among them) and a cross link on one idea in twenty, with the
// content asked for. Both layers show the same tree, the second at other
// places. Written as text: building it through the model's undoable
// operations would take longer than what is measured. Another seed gives
// another tree; the tree, titles and places do not depend on the content.
inline QByteArray generatedFile(int ideaCount, unsigned seed = 20261214, FileContent kind = FileContent::Realistic)
{
    const bool realistic = kind == FileContent::Realistic;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> wordCount(1, 6);
    std::uniform_int_distribution<int> word(0, int(words.size()) - 1);
    std::uniform_real_distribution<double> coordinate(-20000, 20000);

    // Ideas are numbered from 1000, links from 1000000.
    QList<QPair<int, int>> links;
    for (int i = 1; i < ideaCount; ++i)
        links.append({ std::uniform_int_distribution<int>(0, i - 1)(random), i });
    for (int i = 19; i < ideaCount; i += 20)
        links.append({ i, std::uniform_int_distribution<int>(0, i - 1)(random) });
    QList<QStringList> neighbours(ideaCount);
    // Pictures are leaves that no cross link meets: a picture takes no
    // children, and links only to text ideas.
    QList<bool> leaf(ideaCount, true);
    for (int l = 0; l < links.size(); ++l) {
        neighbours[links.at(l).first].append(idText(1000000 + l));
        neighbours[links.at(l).second].append(idText(1000000 + l));
        leaf[links.at(l).first] = false;
        if (l >= ideaCount - 1)
            leaf[links.at(l).second] = false;
    }

    // The placeholder shape of every image idea: one shape node among the
    // resources, its title underneath, as the program saves it.
    const QString placeholderId = idText(5);
    bool anyPicture = false;

    Test::GeneratedContent content(seed);
    QHash<qint64, QString> encodedPictures;
    QString text;
    QTextStream out(&text);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<Orbel version=\"1.19\" contentver=\"1.0.0\" author=\"\" title=\"Bench\" notes=\"\" tags=\"\" "
           "accessible=\"false\" categories=\"\" priority=\"0\" language=\"\" autosave=\"true\" locked=\"false\">\n"
        << "<Node id=\"" << idText(1) << "\" title=\"root\">\n<Node id=\"" << idText(2)
        << "\" title=\"document\" layernames=\"Map;Second\" layertype=\"normal;normal\">\n"
        << "<Canvas id=\"" << idText(3) << "\" title=\"canvas\"/>\n";
    for (int i = 0; i < ideaCount; ++i) {
        QStringList title;
        for (int w = wordCount(random); w > 0; --w)
            title.append(words.at(word(random)));
        const QString ids = neighbours.at(i).join(QLatin1Char(','));
        const bool picture = realistic && i > 0 && leaf.at(i) && content.nextIsPicture();
        const char* element = picture ? "Image" : "Text";
        out << '<' << element << " id=\"" << idText(1000 + i) << "\" title=\"" << title.join(QLatin1Char(' '))
            << "\" linecolor=\"#000000\" neighboursv=\"" << ids << ';' << ids << "\" iscentralv=\""
            << (i == 0 ? "true;true" : "false;false") << "\" xyzv=\"" << coordinate(random) << ','
            << coordinate(random) << ",0;" << coordinate(random) << ',' << coordinate(random)
            << ",0\" matrix=\"id\"";
        if (picture)
            out << " shapenodeid=\"" << placeholderId << "\" titlelocation=\"underneath\"";
        out << '>';
        if (!realistic) {
            if (i % 10 == 0)
                out << "<RTFText><![CDATA[<p>Body of idea " << i << ": " << title.join(QLatin1Char(' '))
                    << "</p>]]></RTFText>";
        } else if (content.nextHasNote()) {
            out << "<RTFTip><![CDATA[" << content.note() << "]]></RTFTip>";
        }
        if (picture) {
            // Each occurrence stored in full, as in a file; encoded once.
            anyPicture = true;
            const QImage image = content.picture();
            QString& encoded = encodedPictures[image.cacheKey()];
            if (encoded.isEmpty())
                encoded = UIUtil::imageToCompressedBase64(&image, QStringLiteral("PNG"));
            out << "<ImagePNGImageZ64><![CDATA[" << encoded << "]]></ImagePNGImageZ64>";
        } else if (realistic && content.nextHasBody()) {
            out << "<RTFText><![CDATA[" << content.body() << "]]></RTFText>";
        }
        out << "</" << element << ">\n";
    }
    for (int l = 0; l < links.size(); ++l) {
        const QString ends = idText(1000 + links.at(l).first) + QLatin1Char(',') + idText(1000 + links.at(l).second);
        out << "<Link id=\"" << idText(1000000 + l) << "\" title=\"\" neighboursv=\"" << ends << ';' << ends
            << "\" points=\"\""
            << (l >= ideaCount - 1 ? " isref=\"true\"" : "") << "/>\n";
    }
    out << "</Node>\n<Node id=\"" << idText(4) << "\" title=\"resources\"";
    if (anyPicture) {
        // The placeholder's picture is its own, not the file's: its SVG is
        // stored empty.
        out << ">\n<Shape id=\"" << placeholderId << "\" title=\"\"><ShapeImageDummy name=\"imagedummy\" "
               "longname=\"imagedummy\" dispname=\"imagedummy\"><SVGX64><![CDATA[AEGQJ/4=]]></SVGX64>"
               "</ShapeImageDummy></Shape>\n</Node>\n";
    } else {
        out << "/>\n";
    }
    out << "</Node>\n</Orbel>\n";
    out.flush();
    return text.toUtf8();
}

// A fresh document read from native bytes (probe, parse, read, repair), not
// yet made active.
inline std::unique_ptr<Document::DocumentObj> readNative(const QByteArray& bytes)
{
    auto doc = std::make_unique<Document::DocumentObj>();
    QBuffer buffer;
    buffer.setData(bytes);
    Persistence::XMLDocImporter importer;
    Document::DocumentObj* target = doc.get();
    importer.Import(&buffer, QStringLiteral("bench.vlod"), target, false);
    return doc;
}

// What the document manager does with a document it has read: made active
// with its undo stack held, then given its default nodes.
inline void activate(Document::DocumentObj* doc)
{
    doc->undoStack()->setActive(false);
    doc->setState(Document::Node::Active);
    doc->undoStack()->setActive(true);
    doc->createDefaultNodes();
}

// A document opened the way the program opens a file: read, then made
// active.
inline std::unique_ptr<Document::DocumentObj> openedNative(const QByteArray& bytes)
{
    auto doc = readNative(bytes);
    activate(doc.get());
    return doc;
}

// The image ideas of a document's map, in the order its file holds them.
inline QList<Document::IdeaNode*> imageIdeasOf(const Document::DocumentObj* doc)
{
    QList<Document::IdeaNode*> ideas;
    Document::NodeVectorIterator it = doc->documentNode()->childIterator();
    for (bool found = it.toFirst(0); found; found = it.next(0)) {
        Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode());
        if (idea && idea->ideaType() == Document::IdeaNodeTypes::Image)
            ideas.append(idea);
    }
    return ideas;
}

// Every title fitted into its shape and the fit stored, as the map stores a
// fit when a title is typed: from the start the map shows (an axis shorter
// than 10 drawn 10 long), a picture at its own proportions. A document made
// in the program holds such fits; the generated file holds none ("id"), so
// a read of it parses no matrix and a map shown from it fits from far.
inline void fitTitlesAsTheMapStoresThem(Document::DocumentObj* doc)
{
    using namespace Global::Enums;
    Document::NodeVectorIterator it = doc->documentNode()->childIterator();
    for (bool found = it.toFirst(0); found; found = it.next(0)) {
        Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode());
        const ShapeLib::Shape* shape = idea ? idea->shape() : nullptr;
        if (!shape || (idea->fitTitle() != AdjustShape && idea->fitTitle() != AdjustSingleLine)
            || idea->titleLocation() == TitleInvisible || idea->title().isEmpty())
            continue;
        // The stored matrix as the setter widens it, which is the start the
        // map's item is given.
        idea->setWMatrix(idea->wMatrix());
        ShapeLib::ShapeDrawData data(idea->wMatrix(), idea->title(), idea->font(), idea->titleLocation());
        data.setFitTitleOption(idea->fitTitle());
        if (idea->ideaType() == Document::IdeaNodeTypes::Image)
            data.setImage(idea->image());
        if (shape->fitTitle(&data))
            idea->setWMatrix(data.transform());
    }
    // Fitted as made, not as edited since.
    doc->clearUndoStack();
    doc->setClean();
}

// The generated document as the program saves it once made in it: read,
// made active and every title fitted as the map stores it.
inline std::unique_ptr<Document::DocumentObj> programMadeDocument(const QByteArray& generated)
{
    auto doc = openedNative(generated);
    fitTitlesAsTheMapStoresThem(doc.get());
    return doc;
}

} // namespace Orbel::Bench
