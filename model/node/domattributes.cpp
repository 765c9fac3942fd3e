#include "model/node/domattributes.h"

#include "core/uiutil/valuetext.h"
#include "model/node/nodetreereader.h"

#include <QDomAttr>
#include <QDomNamedNodeMap>

namespace Orbel::Document {

namespace {

struct KeptAttributes
{
    QDomNode element;
    int count = -1;
    QList<DomAttribute> attributes;
    QString dateText;
    QDateTime date;
    bool hasDate = false;
};

thread_local int reuseDepth = 0;
thread_local KeptAttributes* kept = nullptr;

QList<DomAttribute> readAttributes(const QDomNamedNodeMap& map)
{
    QList<DomAttribute> attributes;
    const int count = map.count();
    attributes.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QDomAttr attribute = map.item(i).toAttr();
        attributes.append(DomAttribute{ attribute.name(), attribute.value() });
    }
    return attributes;
}

} // namespace

QList<DomAttribute> domAttributes(const QDomNode& element)
{
    // An element parsed as it is read comes with its attributes in a list.
    if (const NodeTreeReader::ChildSource* source = NodeTreeReader::childSource()) {
        QList<DomAttribute> given;
        if (source->attributesOf(element, &given))
            return given;
    }
    const QDomNamedNodeMap map = element.attributes();
    if (reuseDepth <= 0 || !kept)
        return readAttributes(map);
    if (kept->element.isNull() || kept->element != element || kept->count != map.count()) {
        kept->element = element;
        kept->count = map.count();
        kept->attributes = readAttributes(map);
    }
    return kept->attributes;
}

QDateTime domDateTime(const QString& text)
{
    if (reuseDepth <= 0 || !kept)
        return UIUtil::stringToDateTime(text);
    if (!kept->hasDate || kept->dateText != text) {
        kept->date = UIUtil::stringToDateTime(text);
        kept->dateText = text;
        kept->hasDate = true;
    }
    return kept->date;
}

DomAttributeReuse::DomAttributeReuse()
{
    if (reuseDepth++ == 0)
        kept = new KeptAttributes;
}

DomAttributeReuse::~DomAttributeReuse()
{
    if (--reuseDepth == 0) {
        delete kept;
        kept = nullptr;
    }
}

} // namespace Orbel::Document
