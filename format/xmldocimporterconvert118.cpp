// Upgrade step 1.17 to 1.18: the document variables move from the document
// node to the root node, the lists that were one variable per entry become
// one variable each, and the integer codes of idea, link and canvas
// attributes become key texts.
#include "format/xmldocimporter.h"

#include "core/global/enums.h"
#include "core/uiutil/listtext.h"
#include "core/uiutil/valuetext.h"
#include "core/util/imagealignment.h"

#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QFont>
#include <QList>
#include <QLoggingCategory>
#include <QStringList>

#include <array>
#include <utility>

namespace Orbel::Persistence {

namespace {

// Carries the two warnings of this step, for a variable that could not be removed and one that
// could not be inserted. Neither stops the conversion.
Q_LOGGING_CATEGORY(lcUpgrade118, "orbel.format")

const QString variableTag = QStringLiteral("Variable");
const QString nameAttribute = QStringLiteral("name");
const QString valueAttribute = QStringLiteral("value");

// These counts set both the length of the arrays in DocumentDefaults and the range that entryIndex
// accepts, so an index it returns fits the array as long as both use the same constant.
constexpr int paletteSize = 16;
constexpr int headingLevels = 9;

// What one document node contributes to the root node's variables.
struct DocumentDefaults {
    // An entry that no variable fills keeps its default, an invalid QColor or a default QFont. It
    // is still written into the list later, so that the entries after it keep their positions.
    std::array<QColor, paletteSize> fillPalette;
    std::array<QColor, paletteSize> linePalette;
    std::array<QColor, headingLevels> headingColors;
    std::array<QFont, headingLevels> headingFonts;
    QColor ideaFillColor;
    QFont ideaFont;
    QColor ideaTextColor;
    // The flags tell a value that was read from one that never occurred; appendDefaults writes a
    // collected variable only where its flag is set.
    bool fillPaletteMet = false;
    bool linePaletteMet = false;
    bool headingColorsMet = false;
    bool headingFontsMet = false;
    bool ideaFillColorMet = false;
    bool ideaFontMet = false;
    bool ideaTextColorMet = false;
    // Names of the variables whose content was collected. They are noted here and removed later by
    // moveVariables, because the children are still being walked while readVariable runs.
    QStringList removals;
};

// The entry a variable name numbers (from 1), or -1 outside 1..count.
int entryIndex(const QString& name, int count)
{
    // Turns the number counted from 1 into an array index: with a count of 16, number 1 gives 0
    // and 16 gives 15, while 0 and 17 give -1.
    const int number = XMLDocImporter::digitsToInt(name);
    return number >= 1 && number <= count ? number - 1 : -1;
}

template <std::size_t N> QList<QColor> toList(const std::array<QColor, N>& colors)
{
    return QList<QColor>(colors.begin(), colors.end());
}

// Renames the link defaults and collects the palettes and heading entries.
void readVariable(QDomElement& variable, DocumentDefaults& defaults)
{
    // The old name is kept in a local, so the tests further down still see it after the attribute
    // has been renamed.
    const QString name = variable.attribute(nameAttribute);
    const QString value = variable.attribute(valueAttribute);

    // Old name on the left, new link name on the right. The names are compared whole, so
    // "defaultfillcolorpalette3" does not match "defaultfillcolor" and goes on to the palette code
    // instead.
    static const std::pair<const char*, const char*> linkRenames[] = {
        { "arrowsize", "defaultlinkarrowsize" },        { "defaultfillcolor", "defaultlinkfillcolor" },
        { "defaultfont", "defaultlinkfont" },           { "defaulttextcolor", "defaultlinktextcolor" },
        { "defaultlinewidth", "defaultlinklinewidth" }, { "defaultlinecolor", "defaultlinklinecolor" },
    };
    for (const auto& [oldName, newName] : linkRenames) {
        if (name != QLatin1String(oldName))
            continue;
        // The variable itself lives on as the link default and is later moved to the root node.
        // Where ideas used the same value, a copy goes into defaults and becomes a second variable
        // in appendDefaults.
        variable.setAttribute(nameAttribute, QLatin1String(newName));
        // The one 1.17 value served ideas and links alike.
        if (name == QLatin1String("defaultfillcolor")) {
            defaults.ideaFillColor = UIUtil::stringToColor(value);
            defaults.ideaFillColorMet = true;
        } else if (name == QLatin1String("defaultfont")) {
            defaults.ideaFont = UIUtil::stringToFont(value);
            defaults.ideaFontMet = true;
        } else if (name == QLatin1String("defaulttextcolor")) {
            defaults.ideaTextColor = UIUtil::stringToColor(value);
            defaults.ideaTextColorMet = true;
        }
        break;
    }

    // Matched by containment because the name also carries the entry number; number 5 fills slot
    // 4.
    if (name.contains(QLatin1String("defaultfillcolorpalette"))) {
        if (const int index = entryIndex(name, paletteSize); index >= 0)
            defaults.fillPalette[index] = UIUtil::stringToColor(value);
        // The flag and the removal do not depend on the index: an entry numbered out of range
        // loses its value, but its variable is still taken out and the list is still written.
        defaults.fillPaletteMet = true;
        defaults.removals.append(name);
    }
    if (name.contains(QLatin1String("defaultlinecolorpalette"))) {
        if (const int index = entryIndex(name, paletteSize); index >= 0)
            defaults.linePalette[index] = UIUtil::stringToColor(value);
        defaults.linePaletteMet = true;
        defaults.removals.append(name);
    }
    if (name.contains(QLatin1String("textviewheading"))) {
        const int index = entryIndex(name, headingLevels);
        // Heading colors and fonts share the first part of their names, so the word "color" or
        // "font" picks the array. A heading numbered 3 fills slot 2 of it.
        if (name.contains(QLatin1String("color"))) {
            if (index >= 0)
                defaults.headingColors[index] = UIUtil::stringToColor(value);
            defaults.headingColorsMet = true;
        }
        if (name.contains(QLatin1String("font"))) {
            if (index >= 0)
                defaults.headingFonts[index] = UIUtil::stringToFont(value);
            defaults.headingFontsMet = true;
        }
        defaults.removals.append(name);
    }
}

// Whether ancestor is the node or one of its parents.
bool containsNode(const QDomNode& ancestor, QDomNode node)
{
    // The node is passed by value, so climbing to the parents leaves the caller's handle where it
    // was. QDomNode equality means the same node, not equal content, and the climb ends at the
    // null parent above the document.
    for (; !node.isNull(); node = node.parentNode()) {
        if (node == ancestor)
            return true;
    }
    return false;
}

// Removes the collected variables from the document node and moves every
// other one to the end of the root node. Repeated until nothing changes:
// each change takes one variable out of the document node, so it ends.
void moveVariables(QDomElement& documentNode, QDomNode& rootNode, const QStringList& removals)
{
    bool changed = true;
    while (changed) {
        changed = false;
        // Walks from last to first and appends each variable at the end of the root node, so the
        // moved ones arrive in reverse: A, B, C become C, B, A.
        QDomElement child = documentNode.lastChildElement();
        while (!child.isNull()) {
            // Fetched before the child is removed or moved, since after that its siblings are no
            // longer those of the document node.
            const QDomElement previous = child.previousSiblingElement();
            if (child.tagName() == variableTag) {
                const QString name = child.attribute(nameAttribute);
                // The comparison is by name, so duplicates of a collected variable are removed as
                // well.
                if (removals.contains(name)) {
                    // removeChild returns a null node on failure. Then changed is not set, so a
                    // variable that cannot be removed does not keep the loop running.
                    if (documentNode.removeChild(child).isNull())
                        qCWarning(lcUpgrade118, "Convert117to118() failed to remove node %s", qUtf8Printable(name));
                    else
                        changed = true;
                } else if (!rootNode.isNull() && !containsNode(child, rootNode)) {
                    // A variable that holds the root node cannot go into it.
                    if (!rootNode.appendChild(child).isNull())
                        changed = true;
                }
            }
            child = previous;
        }
    }
}

// Runs after moveVariables, so the collected variables come behind the moved ones. Without a root
// node each add logs a warning and inserts nothing.
void appendDefaults(QDomDocument& document, QDomNode& rootNode, const DocumentDefaults& defaults)
{
    const QString type = QStringLiteral("String");
    const auto add = [&](const char* name, const QString& value) {
        XMLDocImporter::addDocumentVariable(document, rootNode, QLatin1String(name), type, value);
    };
    if (defaults.fillPaletteMet)
        add("defaultfillcolorpalette", UIUtil::colorListToString(toList(defaults.fillPalette)));
    if (defaults.linePaletteMet)
        add("defaultlinecolorpalette", UIUtil::colorListToString(toList(defaults.linePalette)));
    if (defaults.headingColorsMet)
        add("textviewheadingcolor", UIUtil::colorListToString(toList(defaults.headingColors)));
    if (defaults.headingFontsMet)
        add("textviewheadingfont",
            UIUtil::fontListToString(QList<QFont>(defaults.headingFonts.begin(), defaults.headingFonts.end())));
    if (defaults.ideaFillColorMet)
        add("defaultideafillcolor", UIUtil::colorToString(defaults.ideaFillColor));
    if (defaults.ideaFontMet)
        add("defaultideafont", UIUtil::fontToString(defaults.ideaFont));
    if (defaults.ideaTextColorMet)
        add("defaultideatextcolor", UIUtil::colorToString(defaults.ideaTextColor));
    // Added for every document node, with no flag to ask: the value is fixed and not taken from an
    // old variable.
    add("defaultideatitlealignment", Global::Enums::ideaTitleLocationToString(Global::Enums::TitleOnTop));
}

void convertDocumentNode(QDomDocument& document, QDomElement& documentNode, QDomNode& rootNode)
{
    DocumentDefaults defaults;
    // Read from first to last, so if two variables fill the same slot the later one wins.
    // readVariable only renames and collects, and so the sibling chain stays whole during the
    // walk.
    for (QDomElement child = documentNode.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == variableTag)
            readVariable(child, defaults);
    }
    moveVariables(documentNode, rootNode, defaults.removals);
    appendDefaults(document, rootNode, defaults);
}

using KeyOf = QString (*)(int);

// Sets each attribute of every element of the tags to the key of its code;
// an absent or unreadable attribute reads as 0.
void convertCodes(const QDomDocument& document, const QStringList& tagNames,
                  const QList<std::pair<QString, KeyOf>>& attributes)
{
    // May run only once on a document: the keys it writes are no numbers, so a second run would
    // read each as 0 and replace it with the key of code 0.
    for (const QString& tagName : tagNames) {
        for (QDomElement& element : XMLDocImporter::elementsNamed(document, tagName)) {
            for (const auto& [attribute, toKey] : attributes)
                element.setAttribute(attribute, toKey(UIUtil::stringToInt(element.attribute(attribute))));
        }
    }
}

// The key of a code in 0..last, else the fallback's key.
QString keyInRange(QString (*toKey)(int), int code, int last, int fallback)
{
    // Relies on the enum running without gaps from 0 to last with the numbering of the old codes.
    // Both -1 and last + 1 give the fallback's key.
    return toKey(code >= 0 && code <= last ? code : fallback);
}

QString subtreeStyleKey(int code)
{
    // Code 1 alone keeps its meaning; 0, a missing attribute and any other number become Star.
    return Global::Enums::subtreeLayoutToString(code == 1 ? Global::Enums::SimpleListAlternating : Global::Enums::Star);
}

QString orientationKey(int code)
{
    // The code is signed: -1 is counterclockwise, while 1, 0 and a missing attribute give
    // clockwise.
    return Global::Enums::orientationToString(code == -1 ? Global::Enums::CounterClockwise : Global::Enums::Clockwise);
}

QString arrowStyleKey(int code)
{
    return keyInRange(&Global::Enums::arrowStyleToString, code, Global::Enums::ArrowTriangle,
                      Global::Enums::NoArrowStyle);
}

QString lineStyleKey(int code)
{
    // "organic" came after 1.17: its code 3 was no line style then.
    return keyInRange(&Global::Enums::lineStyleToString, code, Global::Enums::LineFlowchart,
                      Global::Enums::LinePolygon);
}

} // namespace

void XMLDocImporter::addDocumentVariable(QDomDocument& document, QDomNode parent, const QString& name,
                                         const QString& type, const QString& value)
{
    // createElement makes an element that belongs to the document but hangs nowhere yet; it
    // becomes part of the tree only through the appendChild below.
    QDomElement variable = document.createElement(variableTag);
    variable.setAttribute(nameAttribute, name);
    variable.setAttribute(QStringLiteral("type"), type);
    variable.setAttribute(valueAttribute, value);
    // QDom only complains about a null parent in its own words.
    if (parent.isNull() || parent.appendChild(variable).isNull())
        qCWarning(lcUpgrade118, "Convert117to118() failed to insert node %s", qUtf8Printable(name));
}

QString XMLDocImporter::legacyTitleLocationToString(int code)
{
    // TitleInvisible is the last code accepted; a negative or larger one puts the title on top.
    return keyInRange(&Global::Enums::ideaTitleLocationToString, code, Global::Enums::TitleInvisible,
                      Global::Enums::TitleOnTop);
}

QString XMLDocImporter::legacyDirectionToString(int code)
{
    return keyInRange(&Global::Enums::directionToString, code, Global::Enums::DirectionBothWays,
                      Global::Enums::NoDirection);
}

QString XMLDocImporter::legacyImageAlignmentToString(int code)
{
    // Unlike the direction, whose fallback is its "none" value, an unknown alignment becomes a
    // real one, stretched.
    return keyInRange(&Util::imageAlignmentToString, code, Util::ImageTiled, Util::ImageStretched);
}

Util::VersionId XMLDocImporter::Convert117to118(QDomDocument& document)
{
    // The root node is the last one met so far: a document node takes the
    // root that precedes it.
    QDomNode rootNode;
    // The titles are compared whole. A document node met before any root node works with a null
    // root: its collected variables are removed, the others stay in it, and the defaults are only
    // reported as not inserted.
    for (QDomElement& node : elementsNamed(document, QStringLiteral("Node"))) {
        const QString title = node.attribute(QStringLiteral("title"));
        if (title == QLatin1String("root"))
            rootNode = node;
        else if (title == QLatin1String("document"))
            convertDocumentNode(document, node, rootNode);
    }

    // These five idea tags share the same three coded attributes. Each element ends up with all
    // three, even if it had none of them before.
    convertCodes(document,
                 { QStringLiteral("Text"), QStringLiteral("Hyperlink"), QStringLiteral("Bib"), QStringLiteral("BibRef"),
                   QStringLiteral("TOC") },
                 { { QStringLiteral("titlelocation"), &legacyTitleLocationToString },
                   { QStringLiteral("subtreestyle"), &subtreeStyleKey },
                   { QStringLiteral("orientation"), &orientationKey } });
    // An unknown line style falls back to a polygon, whereas an unknown direction or arrow style
    // falls back to none.
    convertCodes(document, { QStringLiteral("Link") },
                 { { QStringLiteral("direction"), &legacyDirectionToString },
                   { QStringLiteral("arrowstyle"), &arrowStyleKey },
                   { QStringLiteral("linestyle"), &lineStyleKey } });
    convertCodes(document, { QStringLiteral("Canvas") },
                 { { QStringLiteral("alignment"), &legacyImageAlignmentToString } });

    return Util::VersionId("1.18");
}

} // namespace Orbel::Persistence
