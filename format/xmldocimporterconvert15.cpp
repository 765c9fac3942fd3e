// Upgrade steps 1.4 to 1.5 (the short ids become UUIDs) and 1.7 to 1.8
// (ideas name their shape; image nodes become shape nodes with an image).
#include "format/xmldocimporter.h"

#include "core/uiutil/valuetext.h"

#include <QDomCDATASection>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QHash>
#include <QStringView>
#include <QUuid>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace Orbel::Persistence {

namespace {

using Replacements = QList<std::pair<QString, QString>>;

// Reads up to maxDigits hexadecimal digits at pos; false when there is none.
bool readHexField(QStringView text, qsizetype& pos, int maxDigits, std::uint32_t& value)
{
    value = 0;
    int digits = 0;
    while (digits < maxDigits && pos < text.size()) {
        const char16_t c = text.at(pos).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            break;
        value = value * 16 + std::uint32_t(digit);
        ++digits;
        ++pos;
    }
    return digits > 0;
}

QString newIdText(const QString& oldId)
{
    return UIUtil::uuidToString(XMLDocImporter::uuidFromLegacyId(oldId));
}

// Replaces every old id of the list in the rich text by its new id in one
// pass, earlier pairs first. Replaced text is never searched again, so ids
// that are parts of other ids or of new ids cannot make the text grow
// without bound; an empty old id matches nothing.
QString replaceIds(const QString& text, const QHash<QStringView, qsizetype>& rank, const QList<qsizetype>& lengths,
                   const Replacements& replacements)
{
    QString result;
    const QStringView view(text);
    qsizetype copiedUpTo = 0;
    qsizetype pos = 0;
    while (pos < view.size()) {
        qsizetype best = -1;
        for (const qsizetype length : lengths) {
            if (length > view.size() - pos)
                break;
            const auto found = rank.constFind(view.mid(pos, length));
            if (found != rank.constEnd() && (best < 0 || *found < best))
                best = *found;
        }
        if (best < 0) {
            ++pos;
            continue;
        }
        result += view.mid(copiedUpTo, pos - copiedUpTo);
        result += replacements.at(best).second;
        pos += replacements.at(best).first.size();
        copiedUpTo = pos;
    }
    if (copiedUpTo == 0)
        return text;
    result += view.mid(copiedUpTo);
    return result;
}

void replaceIdsInRichText(const QDomDocument& document, const Replacements& replacements)
{
    // The first pair of an old id decides its new id, as a replacement in
    // list order would.
    QHash<QStringView, qsizetype> rank;
    QList<qsizetype> lengths;
    for (qsizetype i = 0; i < replacements.size(); ++i) {
        const QString& oldId = replacements.at(i).first;
        if (oldId.isEmpty() || rank.contains(oldId))
            continue;
        rank.insert(oldId, i);
        if (!lengths.contains(oldId.size()))
            lengths.append(oldId.size());
    }
    if (rank.isEmpty())
        return;
    std::sort(lengths.begin(), lengths.end());

    for (const QDomElement& rich : XMLDocImporter::elementsNamed(document, QStringLiteral("RTFText"))) {
        QDomNode first = rich.firstChild();
        if (!first.isCDATASection())
            continue;
        QDomCDATASection section = first.toCDATASection();
        const QString data = section.data();
        const QString changed = replaceIds(data, rank, lengths, replacements);
        if (changed.constData() != data.constData())
            section.setData(changed);
    }
}

} // namespace

QUuid XMLDocImporter::uuidFromLegacyId(const QString& text)
{
    // The fields as the old writer printed them: 8, 4 and 4 digits joined by
    // "-", then four bytes of 2 digits each. Reading stops at the first
    // character that does not fit; the fields not reached are 0.
    const QStringView view(text);
    qsizetype pos = 0;
    std::uint32_t data1 = 0;
    std::uint32_t data2 = 0;
    std::uint32_t data3 = 0;
    std::array<std::uint32_t, 4> bytes = { 0, 0, 0, 0 };

    const auto dash = [&view, &pos]() {
        if (pos >= view.size() || view.at(pos) != QLatin1Char('-'))
            return false;
        ++pos;
        return true;
    };
    [&]() {
        if (!readHexField(view, pos, 8, data1) || !dash())
            return;
        if (!readHexField(view, pos, 4, data2) || !dash())
            return;
        if (!readHexField(view, pos, 4, data3) || !dash())
            return;
        for (std::uint32_t& byte : bytes) {
            if (!readHexField(view, pos, 2, byte))
                return;
        }
    }();
    return QUuid(data1, ushort(data2), ushort(data3), uchar(bytes[0]), uchar(bytes[1]), uchar(bytes[2]),
                 uchar(bytes[3]), 0, 0, 0, 0);
}

Util::VersionId XMLDocImporter::Convert14to15(QDomDocument& document)
{
    const QString idAttribute = QStringLiteral("id");
    const QString imageIdAttribute = QStringLiteral("imagenodeid");
    const QString neighboursAttribute = QStringLiteral("neighbours");

    Replacements replacements;
    const QStringList tags = QStringLiteral("Node,Image,Text,Camera,Canvas,Link").split(QLatin1Char(','));
    for (const QString& tag : tags) {
        for (QDomElement& element : elementsNamed(document, tag)) {
            for (const QString& attribute : { idAttribute, imageIdAttribute }) {
                if (!element.hasAttribute(attribute))
                    continue;
                const QString oldId = element.attribute(attribute);
                const QString newId = newIdText(oldId);
                replacements.append({ oldId, newId });
                element.setAttribute(attribute, newId);
            }
            if (element.hasAttribute(neighboursAttribute)) {
                QStringList neighbours = element.attribute(neighboursAttribute).split(QLatin1Char(','), Qt::SkipEmptyParts);
                for (QString& neighbour : neighbours)
                    neighbour = newIdText(neighbour);
                element.setAttribute(neighboursAttribute, neighbours.join(QLatin1Char(',')));
            }
        }
    }
    replaceIdsInRichText(document, replacements);
    return Util::VersionId("1.5");
}

Util::VersionId XMLDocImporter::Convert17to18(QDomDocument& document)
{
    static const std::array<const char*, 6> shapeNames = { "circle", "ellipse", "rectangle", "square", "diamond", "image" };
    const QString shapeIdAttribute = QStringLiteral("shapeid");
    const QString imageIdAttribute = QStringLiteral("imagenodeid");
    const QString nameAttribute = QStringLiteral("name");

    for (QDomElement& text : elementsNamed(document, QStringLiteral("Text"))) {
        if (text.hasAttribute(shapeIdAttribute)) {
            const int number = text.attribute(shapeIdAttribute).toInt(nullptr, 10);
            const bool known = number >= 0 && number < int(shapeNames.size());
            text.setAttribute(shapeIdAttribute,
                              known ? QLatin1String(shapeNames.at(std::size_t(number))) : QLatin1String("text"));
        }
        if (text.attribute(shapeIdAttribute) == QLatin1String("image"))
            text.setAttribute(QStringLiteral("textlocation"), QStringLiteral("1"));
        else
            text.setAttribute(imageIdAttribute, QString());
        const QString shapeNodeId = text.attribute(imageIdAttribute);
        text.removeAttribute(imageIdAttribute);
        text.setAttribute(QStringLiteral("shapenodeid"), shapeNodeId);
    }

    // Outer images come first in document order; an inner one is converted
    // later, inside the outer one's new image element.
    for (QDomElement& image : elementsNamed(document, QStringLiteral("Image"))) {
        image.setTagName(QStringLiteral("Shape"));
        const QString name = image.attribute(nameAttribute);
        image.setAttribute(nameAttribute, QString());
        QDomElement shapeImage = document.createElement(QStringLiteral("ShapeImage"));
        shapeImage.setAttribute(nameAttribute, QStringLiteral("image - %1").arg(name));
        for (QDomNode child = image.lastChild(); !child.isNull(); child = image.lastChild())
            shapeImage.appendChild(child);
        image.appendChild(shapeImage);
    }
    return Util::VersionId("1.8");
}

} // namespace Orbel::Persistence
