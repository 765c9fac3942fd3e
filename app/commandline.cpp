#include "app/commandline.h"

#include <QDir>

namespace Orbel::OrbelApp {

namespace {

bool isNoSingleAppSwitch(const QString& lowerCase)
{
    return lowerCase == QLatin1String("/nosingleapp") || lowerCase == QLatin1String("--nosingleapp");
}

bool isRestartSwitch(const QString& lowerCase)
{
    return lowerCase == QLatin1String("/restart") || lowerCase == QLatin1String("--restart");
}

// Qt's own session switch: the platform restarts a program with
// "-session <id>_<key>"; Qt reads it, and neither word is a file.
bool isQtSessionSwitch(const QString& lowerCase)
{
    return lowerCase == QLatin1String("-session") || lowerCase == QLatin1String("--session");
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments, const QString& currentFolder)
{
    CommandLine result;
    result.arguments.reserve(arguments.size());
    for (const QString& argument : arguments)
        result.arguments.append(argument.toLower());

    const QDir current(currentFolder);
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString& lowerCase = result.arguments.at(index);
        if (isNoSingleAppSwitch(lowerCase)) {
            result.noSingleApp = true;
        } else if (isRestartSwitch(lowerCase)) {
            result.restart = true;
            if (index + 1 < arguments.size())
                result.sessionId = result.arguments.at(++index);
        } else if (isQtSessionSwitch(lowerCase)) {
            ++index;
        } else if (!arguments.at(index).isEmpty()) {
            // A name starting with ':' is a file in the current folder, never
            // one of the program's own resources, which QDir would take it for.
            const QString& name = arguments.at(index);
            const QString path = name.startsWith(QLatin1Char(':'))
                ? current.path() + QLatin1Char('/') + name
                : current.absoluteFilePath(name);
            result.files.append(QDir::cleanPath(path));
        }
    }
    return result;
}

} // namespace Orbel::OrbelApp
