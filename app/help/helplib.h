// The two information dialogs of the Help commands, made only through these
// functions, and the texts they share.
#pragma once

#include <QString>

class QPicture;
class QUrl;
class QWidget;

namespace Orbel::HelpLib {

class HelpSupportDialogImpl;

// The program's identification as HTML: product title, version and build,
// the toolkit's build and run-time versions and, when the network layer has
// one, the SSL library.
QString aboutInfoText();

// Opens a link clicked in a help dialog's text with the desktop, under a
// wait cursor. Only web and mail addresses are opened: the texts may come
// from a file or a download, and a click must never start a local file.
// False for anything else and for an address the desktop refused.
bool openHelpLink(const QUrl& url);

// Deletes itself when closed; given the picture unless it is null.
QWidget* createAboutDialog(const QPicture& picture, QWidget* parent, bool modal, bool downloadCopyright,
                           bool showHomepage, const QString& extraText);
// Only hidden when closed; deleted with its parent.
HelpSupportDialogImpl* createSupportDialog(QWidget* parent, bool modal);

} // namespace Orbel::HelpLib
