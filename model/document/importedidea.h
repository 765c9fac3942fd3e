#pragma once

#include "core/global/enums.h"
#include "model/bibref/bibrefstruct.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QString>
#include <QUrl>
#include <QUuid>

namespace Orbel::Document {

// One idea as an importer of another format found it. Importers fill a list
// of these and hand it to the document (DocumentObj::fillFromImportedIdeas),
// which makes the ideas; the record itself is a plain value.
class ImportedIdea
{
public:
    ImportedIdea();

    // The id the created idea takes.
    QUuid id;
    // May hold HTML; only its plain text becomes the title.
    QString title;
    int titleLocation = 0;
    bool collapsed = false;
    QFont font;
    QColor textColor{ Qt::black };
    QColor fillColor{ Qt::white };
    // Outline level, 1 for a top-level idea.
    int level = 1;
    // Body text (HTML).
    QString text;
    // Node type code of the idea to make: hyperlink 0xB09, bibliography
    // 0x4309, reference 0x8309 and image 0x40309 give those kinds, every
    // other code a text idea.
    unsigned typeCode = 0x1309;
    QString tip;
    QImage image;
    BibRefLib::BibRefStruct bibRef;
    // The hyperlink's address; for the SVG import the picture file.
    QUrl url;
    // The file a hyperlink idea holds.
    QByteArray fileData;
    QString shapeName;
    QDateTime dateAdded;
    QDateTime dateModified;
    QDateTime dateVisited;
    // Importers set it; a record that does not fits its shape to its title,
    // as a new idea does.
    int fitTitle = Global::Enums::AdjustShape;
};

} // namespace Orbel::Document
