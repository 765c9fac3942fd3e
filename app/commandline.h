// What the program's command line asks for.
#pragma once

#include <QString>
#include <QStringList>

namespace Orbel::OrbelApp {

struct CommandLine
{
    // The files to open, in command-line order, as absolute paths.
    QStringList files;
    // Every argument in lower case, the program path first: the start-up
    // steps look switches up here.
    QStringList arguments;
    // "/nosingleapp" or "--nosingleapp": start even when an instance runs.
    bool noSingleApp = false;
    // "/restart" or "--restart" followed by a session id.
    bool restart = false;
    QString sessionId;
};

// Reads the arguments as the process got them (the program path first).
// Switches are exactly "/nosingleapp", "--nosingleapp", "/restart" and
// "--restart", in any letter case; the argument after a restart switch is its
// session id. Qt's "-session" (or "--session") and the argument after it
// belong to the toolkit and are skipped. Every other non-empty argument is a file, made absolute against
// currentFolder (paths on this system begin with "/", so a leading "/" does
// not make a switch).
CommandLine readCommandLine(const QStringList& arguments, const QString& currentFolder);

} // namespace Orbel::OrbelApp
