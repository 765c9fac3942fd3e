#pragma once

// Saved documents compared across reads: a read gives its nodes new ids, so
// each id is written as the order in which it first appears ("id0", "id1",
// ...).
#include <QHash>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QRegularExpressionMatchIterator>
#include <QString>
#include <QStringView>

namespace Orbel::Test {

inline QString numberedIds(const QString& text)
{
    static const QRegularExpression uuid(
        QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}"));
    QHash<QString, int> order;
    QString numbered;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = uuid.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch found = it.next();
        const int number = int(order.size());
        const int id = *order.insert(found.captured(), order.value(found.captured(), number));
        numbered += QStringView(text).mid(from, found.capturedStart() - from);
        numbered += QStringLiteral("id%1").arg(id);
        from = found.capturedEnd();
    }
    numbered += QStringView(text).mid(from);
    return numbered;
}

} // namespace Orbel::Test
