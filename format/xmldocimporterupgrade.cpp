// The upgrade chain of the native reader: its rows, the loop that runs them,
// and the four small steps from format 1.0 to 1.4.
#include "format/xmldocimporter.h"

#include "format/xmlstreamdocexporter.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QUrl>

namespace Orbel::Persistence {

namespace {

// Upgrades a parsed document in place, one format version at a time, until no later row starts
// from the version reached. The table pairs each version with the next and optionally a step that
// edits the DOM; the loop carries the running version from row to row and stamps it into the
// document. Steps find their elements through shared helpers, whose QDomElement handles refer to
// the document's own nodes, so setting an attribute on one changes the document.
const QString nameAttribute = QStringLiteral("name");

// Empties "name" where it still holds the type's old default title.
void clearDefaultName(const QDomDocument& document, const QString& tagName, const QString& defaultName)
{
    for (QDomElement& element : XMLDocImporter::elementsNamed(document, tagName)) {
        // The comparison is exact, so a title the user typed stays; the attribute itself remains,
        // with an empty value.
        if (element.hasAttribute(nameAttribute) && element.attribute(nameAttribute) == defaultName)
            element.setAttribute(nameAttribute, QString());
    }
}

// The first child element whose "name" is the given text.
QDomElement childNamed(const QDomNode& parent, const QString& name)
{
    // Looks at direct children only. A null parent has no children, so lookups can be chained
    // without checking each level.
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.hasAttribute(nameAttribute) && child.attribute(nameAttribute) == name)
            return child;
    }
    return {};
}

} // namespace

// Rows must stay in ascending order, each starting where the one before ends, because upgradeDom()
// passes over them once. A null step marks a version that needs renumbering only.
const QList<XMLDocImporter::UpgradeRow>& XMLDocImporter::upgradeChain()
{
    static const QList<UpgradeRow> rows = {
        { "1.0", "1.1", &XMLDocImporter::Convert10to11 },
        { "1.1", "1.2", &XMLDocImporter::Convert11to12 },
        { "1.2", "1.3", &XMLDocImporter::Convert12to13 },
        { "1.3", "1.4", &XMLDocImporter::Convert13to14 },
        { "1.4", "1.5", &XMLDocImporter::Convert14to15 },
        { "1.5", "1.6", nullptr },
        { "1.6", "1.7", nullptr },
        { "1.7", "1.8", &XMLDocImporter::Convert17to18 },
        { "1.8", "1.9", nullptr },
        { "1.9", "1.10", &XMLDocImporter::Convert19to110 },
        { "1.10", "1.11", &XMLDocImporter::Convert110to111 },
        { "1.11", "1.12", nullptr },
        { "1.12", "1.13", nullptr },
        { "1.13", "1.14", &XMLDocImporter::Convert113to114 },
        { "1.14", "1.15", &XMLDocImporter::Convert114to115 },
        { "1.15", "1.16", nullptr },
        { "1.16", "1.17", nullptr },
        { "1.17", "1.18", &XMLDocImporter::Convert117to118 },
        { "1.18", "1.19", &XMLDocImporter::Convert118to119 },
    };
    return rows;
}

Util::VersionId XMLDocImporter::upgradeDom(QDomDocument& document, const Util::VersionId& fileVersion,
                                           const QString& fileName, const QList<UpgradeRow>& rows)
{
    Util::VersionId running = fileVersion;
    // A document already at the writer's version, or newer, is left untouched.
    if (!(fileVersion < Util::VersionId(XMLStreamDocExporter::formatVersion)))
        return running;
    // Each row is visited once, so a step that answered an unexpected
    // version can neither loop nor run a row twice.
    for (const UpgradeRow& row : rows) {
        // Compares with the running version, not the file's: a 1.3 file skips three rows, then 1.3
        // to 1.4 sets up the match for the next. A version that no row starts from passes through
        // unchanged.
        if (running != Util::VersionId(row.from))
            continue;
        logConversion(fileName, QLatin1String(row.from), QLatin1String(row.to));
        // The step's own answer decides which row matches next, so it has to equal the row's
        // target for the chain to go on.
        running = row.convert ? row.convert(document) : Util::VersionId(row.to);
        setDomVersion(document, running);
    }
    return running;
}

// Returns the matches in document order, nested ones included.
QList<QDomElement> XMLDocImporter::elementsNamed(const QDomDocument& document, const QString& tagName)
{
    // A walk without recursion: a crafted file may nest deeply.
    QList<QDomElement> found;
    QDomNode node = document.firstChild();
    while (!node.isNull()) {
        if (node.isElement() && node.nodeName() == tagName)
            found.append(node.toElement());
        if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        // Climbs from a finished subtree to the nearest ancestor with a next sibling. After the
        // last node it passes the document, whose parent is null, and that ends the walk.
        while (!node.isNull() && node.nextSibling().isNull())
            node = node.parentNode();
        if (!node.isNull())
            node = node.nextSibling();
    }
    return found;
}

Util::VersionId XMLDocImporter::Convert10to11(QDomDocument& document)
{
    clearDefaultName(document, QStringLiteral("Link"), QStringLiteral("link"));

    // The default text's width once meant something else when a height was given.
    const QDomElement root = document.firstChildElement(QStringLiteral("Orbel"));
    const QDomElement rootNode = childNamed(root, QStringLiteral("root"));
    const QDomElement defaults = childNamed(rootNode, QStringLiteral("defaults"));
    QDomElement text = defaults.firstChildElement(QStringLiteral("Text"));
    // A missing level above leaves this element null. A width without a height keeps its value;
    // with both, width becomes 0 and height stays.
    if (!text.isNull() && text.hasAttribute(QStringLiteral("height")) && text.hasAttribute(QStringLiteral("width")))
        text.setAttribute(QStringLiteral("width"), QStringLiteral("0"));
    return Util::VersionId("1.1");
}

Util::VersionId XMLDocImporter::Convert11to12(QDomDocument& document)
{
    // Repeated from the previous step because a file that starts at 1.1 never ran it.
    clearDefaultName(document, QStringLiteral("Link"), QStringLiteral("link"));
    clearDefaultName(document, QStringLiteral("Text"), QStringLiteral("text"));
    return Util::VersionId("1.2");
}

// Folds the separate scheme in "urltype" into "url", so that one attribute holds the whole
// address.
Util::VersionId XMLDocImporter::Convert12to13(QDomDocument& document)
{
    const QString urlAttribute = QStringLiteral("url");
    const QString typeAttribute = QStringLiteral("urltype");
    for (QDomElement& text : elementsNamed(document, QStringLiteral("Text"))) {
        const QString url = text.attribute(urlAttribute);
        const QString type = text.attribute(typeAttribute);
        QString address;
        // Type "http" with "host" gains a colon and two slashes; with "//host" only the colon, as
        // do other types.
        if (!url.isEmpty()) {
            QString built = type + QLatin1Char(':');
            if (type == QLatin1String("http") && !url.startsWith(QLatin1String("//")))
                built += QLatin1String("//");
            built += url;
            address = QUrl(built, QUrl::TolerantMode).toString();
        }
        text.removeAttribute(typeAttribute);
        // An element without "url" gets none, though its "urltype" is still dropped.
        if (text.hasAttribute(urlAttribute))
            text.setAttribute(urlAttribute, address);
    }
    return Util::VersionId("1.3");
}

Util::VersionId XMLDocImporter::Convert13to14(QDomDocument& document)
{
    const QString styleAttribute = QStringLiteral("style");
    for (QDomElement& link : elementsNamed(document, QStringLiteral("Link"))) {
        // Only a style already present is reset; links without one stay so.
        if (link.hasAttribute(styleAttribute))
            link.setAttribute(styleAttribute, QStringLiteral("0"));
    }
    return Util::VersionId("1.4");
}

} // namespace Orbel::Persistence
