// Upgrade steps 1.9 to 1.15: one font attribute, the text size as a scale of
// the matrix, the line attributes and titles of 1.14, the canvas size.
#include "format/xmldocimporter.h"

#include "core/uiutil/valuetext.h"
#include "core/uiutil/xmlescape.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFont>
#include <QHash>
#include <QSize>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>

namespace Orbel::Persistence {

namespace {

// Keys a document variable, and until the step to 1.14 also carries the names of the other
// elements.
const QString nameAttribute = QStringLiteral("name");

// A whole number of the whole text; 0 when the text is not one.
int wholeNumber(const QDomElement& element, const QString& attribute)
{
    // toInt fails for anything but a complete base-10 integer and then yields 0, so "12.5", "0x10"
    // and a missing attribute all read as 0.
    return element.attribute(attribute).toInt(nullptr, 10);
}

// A real number cut toward zero; 0 for a text that is no finite number.
int truncatedNumber(const QString& text)
{
    const double value = text.toDouble();
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

// A finite product, or 0: no NaN or infinity reaches the file.
double scaled(double value, double factor)
{
    // Two finite factors can still overflow to infinity, so the test is made on the product and
    // not on what went in.
    const double product = value * factor;
    return std::isfinite(product) ? product : 0.0;
}

// The 1.14 names of the document defaults that 1.13 still named after ideas
// and links.
QHash<QString, QString> renamedVariables()
{
    QHash<QString, QString> names = {
        { QStringLiteral("defaultideafillcolor"), QStringLiteral("defaultfillcolor") },
        { QStringLiteral("defaultideafont"), QStringLiteral("defaultfont") },
        { QStringLiteral("defaultideatextcolor"), QStringLiteral("defaulttextcolor") },
        { QStringLiteral("defaultlinkcolor"), QStringLiteral("defaultlinecolor") },
        { QStringLiteral("defaultlinkwidth"), QStringLiteral("defaultlinewidth") },
    };
    // The sixteen palette entries are listed one by one because Convert113to114 looks up whole
    // names: entry 7 maps defaultideafillcolorpalette7 to defaultfillcolorpalette7.
    for (int entry = 0; entry < 16; ++entry) {
        names.insert(QStringLiteral("defaultideafillcolorpalette%1").arg(entry),
                     QStringLiteral("defaultfillcolorpalette%1").arg(entry));
        names.insert(QStringLiteral("defaultlinkcolorpalette%1").arg(entry),
                     QStringLiteral("defaultlinecolorpalette%1").arg(entry));
    }
    return names;
}

} // namespace

// Folds the four attributes into a QFont and writes that back as one text. All four are read
// before the first is removed. An element that had none of them still ends up with a font
// attribute.
void XMLDocImporter::mergeFontAttributes(QDomElement& element)
{
    const QString familyAttribute = QStringLiteral("family");
    const QString sizeAttribute = QStringLiteral("pointsize");
    const QString weightAttribute = QStringLiteral("weight");
    const QString italicAttribute = QStringLiteral("italic");

    const QString family = element.attribute(familyAttribute);
    // A missing or unreadable size becomes 0, which QFont replaces with its default size, as it
    // does for any size of zero or below.
    const int pointSize = truncatedNumber(element.attribute(sizeAttribute));
    // The old 0-99 weights are kept as they are: the font reader knows that
    // scale. Beyond the widest weight a font can hold, the value is capped.
    const int weight = std::clamp(wholeNumber(element, weightAttribute), -1, 1000);
    // Italic needs the number 1; 0, 2, "true" and a missing attribute all leave the font upright.
    const bool italic = wholeNumber(element, italicAttribute) == 1;
    const QFont font(family, pointSize, weight, italic);

    element.removeAttribute(familyAttribute);
    element.removeAttribute(sizeAttribute);
    element.removeAttribute(weightAttribute);
    element.removeAttribute(italicAttribute);
    element.setAttribute(QStringLiteral("font"), UIUtil::escapeXmlEntities(UIUtil::fontToString(font)));
}

Util::VersionId XMLDocImporter::Convert19to110(QDomDocument& document)
{
    // A QDomElement is a handle to a shared node, so changes made through the list entries land in
    // the document itself.
    for (const QString& tag : { QStringLiteral("Link"), QStringLiteral("Text") }) {
        for (QDomElement& element : elementsNamed(document, tag))
            mergeFontAttributes(element);
    }
    return Util::VersionId("1.10");
}

Util::VersionId XMLDocImporter::Convert110to111(QDomDocument& document)
{
    const QString matrixAttribute = QStringLiteral("matrix");
    const QString fitTextAttribute = QStringLiteral("adjusttexttofitshape");
    const QString fitShapeAttribute = QStringLiteral("adjustshapetofittext");
    for (QDomElement& text : elementsNamed(document, QStringLiteral("Text"))) {
        // Both sides are widened to double before multiplying, as the product of two large ints
        // could overflow. Height 4 and width 9 give an area of 36 and a scale of 6, the geometric
        // mean of the sides.
        const double area = double(wholeNumber(text, QStringLiteral("height")))
            * double(wholeNumber(text, QStringLiteral("width")));
        // A negative area (one negative side) scales to nothing, as a
        // missing side does.
        const double scale = area > 0 ? std::sqrt(area) : 0.0;
        // The flags are read and written again so that they end up in the spelling that
        // boolToString uses.
        const bool fitText = UIUtil::stringToBool(text.attribute(fitTextAttribute));
        const bool fitShape = UIUtil::stringToBool(text.attribute(fitShapeAttribute));

        const QTransform matrix = UIUtil::stringToTransform(text.attribute(matrixAttribute));
        // The four linear parts take the scale, while dx and dy pass through so that the text
        // stays where it was. With a scale of 6, an m11 of 0.5 becomes 3 and a dx of 40 remains
        // 40.
        const QTransform result(scaled(matrix.m11(), scale), scaled(matrix.m12(), scale), scaled(matrix.m21(), scale),
                                scaled(matrix.m22(), scale), matrix.dx(), matrix.dy());
        text.setAttribute(matrixAttribute, UIUtil::transformToString(result));
        text.setAttribute(fitTextAttribute, UIUtil::boolToString(fitText));
        text.setAttribute(fitShapeAttribute, UIUtil::boolToString(fitShape));
        // The size now lives in the matrix; keeping the sides beside it would state it twice.
        text.removeAttribute(QStringLiteral("height"));
        text.removeAttribute(QStringLiteral("width"));
        text.removeAttribute(QStringLiteral("scale"));
    }
    return Util::VersionId("1.11");
}

Util::VersionId XMLDocImporter::Convert113to114(QDomDocument& document)
{
    // Cameras get an origin where they stood.
    for (QDomElement& camera : elementsNamed(document, QStringLiteral("Camera"))) {
        // The camera keeps x, y and z, and they are copied as real-number text to the origin. A
        // missing coordinate gives an origin of 0.
        const int x = wholeNumber(camera, QStringLiteral("x"));
        const int y = wholeNumber(camera, QStringLiteral("y"));
        const int z = wholeNumber(camera, QStringLiteral("z"));
        camera.removeAttribute(QStringLiteral("xorg"));
        camera.removeAttribute(QStringLiteral("yorg"));
        camera.removeAttribute(QStringLiteral("zorg"));
        camera.setAttribute(QStringLiteral("xorg"), UIUtil::doubleToString(double(x)));
        camera.setAttribute(QStringLiteral("yorg"), UIUtil::doubleToString(double(y)));
        camera.setAttribute(QStringLiteral("zorg"), UIUtil::doubleToString(double(z)));
    }

    for (QDomElement& link : elementsNamed(document, QStringLiteral("Link"))) {
        // The three values move as plain text without being parsed, so a link without a color gets
        // an empty linecolor rather than none.
        const QString color = link.attribute(QStringLiteral("color"));
        const QString width = link.attribute(QStringLiteral("width"));
        const QString style = link.attribute(QStringLiteral("style"));
        const int priority = wholeNumber(link, QStringLiteral("priority"));
        link.removeAttribute(QStringLiteral("color"));
        link.removeAttribute(QStringLiteral("width"));
        link.removeAttribute(QStringLiteral("style"));
        link.setAttribute(QStringLiteral("linecolor"), color);
        link.setAttribute(QStringLiteral("linewidth"), width);
        link.setAttribute(QStringLiteral("linestyle"), style);
        // Any nonzero priority, a negative one included, sets the flag. The priority attribute
        // itself stays.
        link.setAttribute(QStringLiteral("isref"), priority != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // Built on the first call and reused by later ones. A variable whose name has no entry keeps
    // it.
    static const QHash<QString, QString> renamed = renamedVariables();
    for (QDomElement& variable : elementsNamed(document, QStringLiteral("Variable"))) {
        const auto found = renamed.constFind(variable.attribute(nameAttribute));
        if (found != renamed.constEnd())
            variable.setAttribute(nameAttribute, *found);
    }

    const QString titleAttribute = QStringLiteral("title");
    // Variable is not in this list: variables keep their name attribute, by which the later steps
    // find them. An element without a name gets an empty title. The loop has to run before the
    // retagging below, while hyperlinks are still Text elements.
    for (const char* tag : { "Node", "Shape", "Text", "Camera", "Link", "Canvas" }) {
        for (QDomElement& element : elementsNamed(document, QLatin1String(tag))) {
            const QString title = element.attribute(nameAttribute);
            element.removeAttribute(nameAttribute);
            element.setAttribute(titleAttribute, title);
        }
    }

    const QString isUrlAttribute = QStringLiteral("isurl");
    for (QDomElement& text : elementsNamed(document, QStringLiteral("Text"))) {
        // Done while hyperlinks still answer to the tag Text, so that both kinds get the new
        // attribute.
        text.setAttribute(QStringLiteral("titlelocation"), text.attribute(QStringLiteral("textlocation")));
        text.removeAttribute(QStringLiteral("textlocation"));
    }
    for (QDomElement& text : elementsNamed(document, QStringLiteral("Text"))) {
        // Only the exact text "1" makes a hyperlink, which keeps url and loses text; the others
        // keep text and lose url. Retagging does not disturb the loop, since it walks a list of
        // its own.
        if (text.attribute(isUrlAttribute) == QLatin1String("1")) {
            text.setTagName(QStringLiteral("Hyperlink"));
            text.removeAttribute(QStringLiteral("text"));
        } else {
            text.removeAttribute(QStringLiteral("url"));
        }
        text.removeAttribute(isUrlAttribute);
    }
    return Util::VersionId("1.14");
}

Util::VersionId XMLDocImporter::Convert114to115(QDomDocument& document)
{
    for (QDomElement& canvas : elementsNamed(document, QStringLiteral("Canvas"))) {
        // A missing or unreadable side counts as 0, so a canvas without either still gets a size,
        // that of 0 by 0.
        const QSize size(wholeNumber(canvas, QStringLiteral("width")), wholeNumber(canvas, QStringLiteral("height")));
        canvas.removeAttribute(QStringLiteral("width"));
        canvas.removeAttribute(QStringLiteral("height"));
        canvas.setAttribute(QStringLiteral("size"), UIUtil::sizeToString(size));
    }
    return Util::VersionId("1.15");
}

} // namespace Orbel::Persistence
