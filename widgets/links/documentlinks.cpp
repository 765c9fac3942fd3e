/*
 * Puts a question between a document's link and the desktop. linkTarget() resolves the text, web
 * and mail schemes pass straight on, the rest must be confirmed, and openLink() does the opening.
 */
#include "widgets/links/documentlinks.h"

#include "widgets/links/linkopening.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>
#include <QUrl>

namespace Orbel::UIUtil {

namespace {

bool askWithMessageBox(QWidget* parent, const QString& target)
{
    const QString text = QCoreApplication::translate("Orbel::UIUtil::DocumentLinks",
                                                     "The link leads to\n%1\nOpen it?")
                             .arg(target);
    // No is the default button, so pressing Enter by reflex does not open the link.
    return QMessageBox::question(parent, QCoreApplication::translate("Orbel::UIUtil::DocumentLinks", "Open Link"),
                                 text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

// One question serves the whole process; while it is empty the message box is used.
LinkQuestion& question()
{
    static LinkQuestion current;
    return current;
}

} // namespace

bool openDocumentLink(const QString& text, QWidget* parent)
{
    const LinkTarget target = linkTarget(text);
    // Refused or unusable targets end here, before the user is asked anything.
    if (target.refused || !target.url.isValid() || target.url.isEmpty())
        return false;
    const QString scheme = target.url.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto");
    // A link without a scheme is not a web link either, so it is asked about too.
    if (!web) {
        const QString shown = target.url.isLocalFile() ? target.url.toLocalFile() : target.url.toDisplayString();
        const bool open = question() ? question()(parent, shown) : askWithMessageBox(parent, shown);
        if (!open)
            return false;
    }
    return openLink(text);
}

void setLinkQuestion(LinkQuestion asked)
{
    question() = std::move(asked);
}

} // namespace Orbel::UIUtil
