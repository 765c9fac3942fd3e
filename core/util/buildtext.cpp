#include "core/util/buildtext.h"

#include "core/buildinfo.h"

#include <QDate>
#include <QDateTime>

namespace Orbel::Util {

QString buildText()
{
    // The stamp is noon UTC of the build day, so its local date is that day
    // in every time zone of up to twelve hours' offset.
    const QDateTime built = QDateTime::fromSecsSinceEpoch(ORBEL_BUILD_TIMESTAMP);
    return buildText(built.toLocalTime().date());
}

QString buildText(const QDate& buildDate)
{
    const qint64 days = buildDate.isValid() ? QDate(2002, 1, 1).daysTo(buildDate) : 0;
    return QStringLiteral("Build %1").arg(days);
}

QString platformKey()
{
    return QStringLiteral("linux");
}

QString operatingSystemName()
{
    return QStringLiteral("Linux");
}

} // namespace Orbel::Util
