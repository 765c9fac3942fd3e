// Canvas: which idea kinds may be linked, and what the user is told when a
// link is refused. Reference ideas belong under a reference list, and a
// reference list under a text idea: most rules keep that order.
#include "mapview/canvas/canvas.h"

#include "core/global/ideanodetypes.h"
#include "mapview/items/canvasideanode.h"
#include "model/idea/ideanode.h"
#include "widgets/dialogs/messagebox.h"
#include "widgets/windows/mainwindow.h"

#include <QMessageBox>
#include <QStringList>

namespace Orbel::MMView {

namespace {

using Document::IdeaNodeTypes::Bib;
using Document::IdeaNodeTypes::BibRef;
using Document::IdeaNodeTypes::Text;

// The level at which the map view shows a message in its status line.
constexpr int StatusLevel = 2048;

QString kindName(int kind)
{
    return Document::IdeaNodeTypes::ideaTypeTitle(kind);
}

// "%1 and %2" of the two kinds' display names, in the order given.
QString pairText(int first, int second)
{
    // Both names go into a single arg call, which replaces the markers in one pass. With chained
    // calls, a title that itself held a marker such as %2 would be filled in by the second call.
    return Canvas::tr("%1 and %2").arg(kindName(first), kindName(second));
}

} // namespace

// Works in two passes: locks first, then kinds. False means the link is refused. A missing source
// item or a lock refuses silently, while a refusal by kind has always been shown to the user by
// the time this returns.
bool Canvas::canLinkIdeas(CanvasIdeaNode* fromItem, const QList<CanvasIdeaNode*>& toItems)
{
    if (!fromItem || fromItem->isLocked())
        return false;
    // Every target is checked for a lock before any rule runs, because the rules open dialogs. A
    // locked third target therefore refuses the whole request before the first two can raise a
    // message.
    for (const CanvasIdeaNode* to : toItems) {
        if (to && to->isLocked())
            return false;
    }
    // Without an idea there is no kind to test, so the item passes. Targets without an idea are
    // likewise skipped below and don't block the others.
    const Document::IdeaNode* fromIdea = fromItem->ideaNode();
    if (!fromIdea)
        return true;
    const int layer = currentLayer();
    const int fromKind = fromIdea->ideaType();
    // Attached means having a parent idea on the current layer. The same idea can count as
    // attached on one layer and unattached on another.
    const bool fromAttached = fromIdea->constParentIdea(layer) != nullptr;
    QStringList refused;
    for (const CanvasIdeaNode* to : toItems) {
        const Document::IdeaNode* toIdea = to ? to->ideaNode() : nullptr;
        if (!toIdea)
            continue;
        const int toKind = toIdea->ideaType();
        const bool toAttached = toIdea->constParentIdea(layer) != nullptr;
        bool handled = false;
        // The three rule sets take the target's kind first and the source's second, the reverse of
        // canLinkIdeaTypes below. All are plain ints, so the compiler won't notice a swap.
        if (fromAttached && toAttached)
            handled = linkRulesBothAttached(toKind, fromKind);
        else if (fromAttached || toAttached)
            handled = linkRulesOneAttached(toKind, fromKind);
        else
            handled = linkRulesUnattached(toKind, fromKind);
        // A handled pair has already had its own message, so the loop ends here. Pairs collected
        // in refused from earlier targets are then not reported, which keeps it to one dialog per
        // request.
        if (handled)
            return false;
        // Only pairs that no special rule claimed get here. They are collected rather than
        // reported at once, so two refused targets give one warning with both pairs, separated by
        // a comma.
        if (!Document::IdeaNodeTypes::canLinkIdeaTypes(fromKind, toKind))
            refused.append(pairText(fromKind, toKind));
    }
    if (refused.isEmpty())
        return true;
    linkWarning(tr("Linking of %1 not allowed.").arg(refused.join(QLatin1Char(','))));
    return false;
}

// Returns true when the pair is refused and the user has been told, false when the general kind
// table should decide. A Bib with a BibRef, for instance, matches nothing here and goes on to that
// table.
bool Canvas::linkRulesUnattached(int toKind, int fromKind)
{
    const QString pair = pairText(toKind, fromKind);
    if ((toKind == Text && fromKind == BibRef) || (toKind == BibRef && fromKind == Text)) {
        // The link is refused whatever the user answers, since the answer is not returned here.
        // Yes is only tied to the slot that is offered as a remedy.
        linkQuestion(tr("You are trying to connect %1. \n Please connect them to a %2. \n Would you like to create a "
                        "%2 now?")
                         .arg(pair, kindName(Bib)),
                     SLOT(createNewLOR()));
        return true;
    }
    if (toKind == Bib && fromKind == Bib) {
        linkWarning(
            tr("You are trying to connect %1. \n This is not allowed. \n Please connect it to a %2").arg(pair, kindName(Text)));
        return true;
    }
    if (toKind == BibRef && fromKind == BibRef) {
        linkQuestion(tr("Cannot link %1 directly.\nA %2 can only be connected do a %3.\nWould you like to create a %3 "
                        "now?")
                         .arg(pair, kindName(BibRef), kindName(Bib)),
                     SLOT(createNewLOR()));
        return true;
    }
    return false;
}

// Which side is attached is not passed in, so the texts can only speak of "one of these". Unlike
// the unattached rules, Text with BibRef is worded differently for each direction, and nothing
// here offers a remedy.
bool Canvas::linkRulesOneAttached(int toKind, int fromKind)
{
    const QString pair = pairText(toKind, fromKind);
    if (toKind == Text && fromKind == BibRef) {
        linkWarning(tr("You are trying to connect %1. \n One of these is already connected to a %2\n Please connect "
                       "other to the %2")
                        .arg(pair, kindName(Bib)));
        return true;
    }
    if (toKind == Bib && fromKind == Bib) {
        linkWarning(
            tr("You are trying to connect %1. \n This is not allowed. \n Please connect it to a %2").arg(pair, kindName(Text)));
        return true;
    }
    if (toKind == BibRef && fromKind == BibRef) {
        linkWarning(tr("You are trying to connect %1. \n One of these is already connected to a %2. \n Please "
                       "connect it to the %2")
                        .arg(pair, kindName(Bib)));
        return true;
    }
    if (toKind == BibRef && fromKind == Text) {
        linkWarning(tr("Cannot link %1.\n Please link your %2 to a %3.\n %3 can be linked to %4.")
                        .arg(pair, kindName(BibRef), kindName(Bib), kindName(Text)));
        return true;
    }
    return false;
}

// Direction matters here: dropping a Bib onto an attached BibRef offers a copy, while a BibRef
// onto an attached Bib only warns.
bool Canvas::linkRulesBothAttached(int toKind, int fromKind)
{
    const QString pair = pairText(toKind, fromKind);
    if (toKind == Text && fromKind == BibRef) {
        linkWarning(tr("Cannot link %1.\n Please link your %2 to a %3.\n %3 can be linked to %4.")
                        .arg(pair, kindName(BibRef), kindName(Bib), kindName(Text)));
        return true;
    }
    if (toKind == Bib && fromKind == Bib) {
        linkWarning(
            tr("You are trying to connect %1. \n This is not allowed. \n Please connect it to a %2").arg(pair, kindName(Text)));
        return true;
    }
    if (toKind == Bib && fromKind == BibRef) {
        linkWarning(tr("You are trying to connect %1. \n This is not allowed as one of these is already connected")
                        .arg(pair));
        return true;
    }
    if (toKind == BibRef && (fromKind == Bib || fromKind == Text)) {
        linkQuestion(tr("Your %1 is already connected to a %2\n Would you like to create a copy of it?")
                         .arg(kindName(BibRef), kindName(Bib)),
                     SLOT(createCopyOfBibRefCopy()));
        return true;
    }
    if (toKind == BibRef && fromKind == BibRef) {
        linkWarning(tr("You are trying to connect %1. \n One of these is already connected to a %2.")
                        .arg(pair, kindName(Bib)));
        return true;
    }
    return false;
}

// The same text goes to the dialog and then to the log signal, so it is emitted only after the
// warning call returns.
void Canvas::linkWarning(const QString& text)
{
    UIUtil::MessageBox::warning(mainWindow(), tr("Failed to Link Ideas"), text);
    emit logMessage(StatusLevel, text);
}

// The remedy must come from the SLOT macro. It is a string resolved at run time, so renaming the
// slot still compiles but breaks the connection. No carries no action and is the default button.
void Canvas::linkQuestion(const QString& text, const char* remedy)
{
    UIUtil::MessageBox::question(mainWindow(), tr("Failed to Link Ideas"), text,
                                 { UIUtil::ButtonAction{ QMessageBox::Yes, {}, this, remedy },
                                   UIUtil::ButtonAction{ QMessageBox::No } },
                                 QMessageBox::No);
}

} // namespace Orbel::MMView
