#include "tests/format/helper_xmltext.h"

#include "format/xmlstreamshapecontentwriter.h"

#include <QDomDocument>
#include <QXmlStreamWriter>

namespace Orbel::Test {

QString shapeElement(Orbel::ShapeLib::Shape* shape)
{
    QString text;
    QXmlStreamWriter writer(&text);
    Orbel::Persistence::XMLStreamShapeContentWriter::writeShape(&writer, shape);
    return text;
}

QDomElement parsed(const QString& text)
{
    QDomDocument document;
    if (!document.setContent(text))
        return QDomElement();
    return document.documentElement();
}

} // namespace Orbel::Test
