#include "model/ops/allowednodeconnections.h"

#include <QString>
#include <QStringView>

namespace Orbel::Document {

namespace {

struct AllowedPair
{
    QLatin1String signal;
    QLatin1String method;
};

// Signal to slot, by name.
constexpr AllowedPair allowedPairs[] = {
    // A table of contents or bibliography idea follows its parent node.
    { QLatin1String("nodeChanged"), QLatin1String("handleParentNodeChanged") },
    // An idea follows the links it is joined to.
    { QLatin1String("moved"), QLatin1String("handleLinkNodeMoved") },
    { QLatin1String("isReferenceChanged"), QLatin1String("handleLinkNodeIsReferenceChanged") },
    // A link follows its two end ideas.
    { QLatin1String("visibilityChanged"), QLatin1String("handleVisibilityChanged") },
    { QLatin1String("collapsedChanged"), QLatin1String("handleCollapsedChanged") },
    { QLatin1String("movedTo"), QLatin1String("handleNeighbourMovedTo") },
    { QLatin1String("subtreeLayoutChanged"), QLatin1String("handleSubtreeLayoutChanged") },
    { QLatin1String("lastDownLinkNodeMoved"), QLatin1String("handleLastDownLinkNodeMoved") },
    { QLatin1String("firstDownLinkNodeMoved"), QLatin1String("handleFirstDownLinkNodeMoved") },
};

// The name of an encoded signature with the given code ('1' slot, '2'
// signal); empty when the text is not of that form.
QStringView memberName(const QString& signature, QChar code)
{
    if (signature.size() < 2 || signature.at(0) != code)
        return QStringView();
    const QStringView rest = QStringView(signature).mid(1);
    const qsizetype open = rest.indexOf(QLatin1Char('('));
    if (open <= 0 || !rest.endsWith(QLatin1Char(')')))
        return QStringView();
    return rest.left(open).trimmed();
}

} // namespace

bool isAllowedNodeConnection(const QString& signal, const QString& method)
{
    const QStringView signalName = memberName(signal, QLatin1Char('2'));
    const QStringView methodName = memberName(method, QLatin1Char('1'));
    if (signalName.isEmpty() || methodName.isEmpty())
        return false;
    for (const AllowedPair& pair : allowedPairs) {
        if (signalName == pair.signal && methodName == pair.method)
            return true;
    }
    return false;
}

} // namespace Orbel::Document
