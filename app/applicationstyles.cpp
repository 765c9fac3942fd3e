/*
 * Lists the selectable styles and applies one by name, either as a style sheet on the running
 * application or as its widget style.
 */
#include "app/applicationstyles.h"

#include <QApplication>
#include <QStyleFactory>

namespace Orbel::OrbelUtil {

QStringList availableStyles()
{
    QStringList styles = QStyleFactory::keys();
    styles << QStringLiteral("Kids") << QStringLiteral("CalmBlue") << QStringLiteral("PinkSky");
    return styles;
}

void applyStyle(const QString& name)
{
    // Null without a QApplication, for instance before it is created; then nothing changes.
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    // Cleared first, or switching from PinkSky to a widget style would keep its background images.
    application->setStyleSheet(QString());
    // Names match case-sensitively: "calmblue" would end up in setStyle below.
    if (name == QLatin1String("CalmBlue")) {
        application->setStyleSheet(QStringLiteral(
            "QToolBar, QDialog { background-image: url(:/Images/Bluehills.png); background-repeat: repeat-xy; "
            "background-origin: border; } QPushButton { background-color: rgb(222,250,251); }"));
    } else if (name == QLatin1String("PinkSky")) {
        application->setStyleSheet(QStringLiteral(
            "QToolBar, QDialog, QSplitter { background-image: url(:/Images/PinkSky.png); background-repeat: "
            "repeat-xy; background-origin: border; } QPushButton { background-color: rgb(222,250,251); }"));
    } else {
        QApplication::setStyle(name);
    }
}

} // namespace Orbel::OrbelUtil
