#pragma once

namespace Orbel::OrbelApp {

class MainStartup;
struct CommandLine;

// The whole life of the program: reads the command line, keeps one instance
// per user and display (a later start hands its files to the running one
// and ends), makes the application object and the first services, shows the
// start-up window and runs its steps in the event loop, then destroys every
// service and the application object. Returns the event loop's result: 0
// after a normal end or a hand-over, -1 when the start-up was aborted, 1
// when files could not be handed to a running instance that does not
// answer. SIGTERM and SIGINT end it without a question, unsaved changes
// kept in their autosave copies: 0, or 1 when one could not be written.
int runProgram(int argc, char** argv);

// The services the start-up window stands on, in the order the program
// makes them (the settings store first, the last one destroyed): the stores,
// the declaration catalogue, the feature manager, the libraries'
// registrations, the picture database and the log-window holder. Needs the
// application object and the program's names.
void makeFirstServices();
// Makes the window the application log window (unless there is one) in its
// start-up look, and hands it the command line and the file types.
void prepareStartupWindow(MainStartup* startup, const CommandLine& commandLine);

} // namespace Orbel::OrbelApp
