/*
 * Translates the store's general change notice, which names only a group and a key, into a typed
 * signal for the option concerned. The slot drops notices of other groups, looks the key up in a
 * table, reads the current value from the store and hands it to a small emitter function. The
 * emitter converts the value and sends the signal. An option missing from the table changes
 * without any signal.
 */
#include "core/options/mmviewoptionssignaller.h"

#include "core/global/enums.h"
#include "core/options/mmviewvariables.h"
#include "core/util/variablecontainer.h"
#include "core/util/variabledef.h"

#include <QHash>
#include <QVariant>

namespace Orbel::MMViewOptionsUI {

namespace {

using Emitter = void (*)(MMViewOptionsSignaller*, const QVariant&);

// Joins an option to the function that announces it. The definition supplies both the lookup key
// and the means to read the value.
struct SignalRow
{
    const Orbel::Util::VariableDef* definition;
    Emitter emitter;
};

// The signal is a template argument, so each instance is an ordinary function of type Emitter.
// That lets signals with different parameter types share one table.
template <auto Signal>
void emitBool(MMViewOptionsSignaller* signaller, const QVariant& value)
{
    emit (signaller->*Signal)(value.toBool());
}

template <auto Signal>
void emitInt(MMViewOptionsSignaller* signaller, const QVariant& value)
{
    emit (signaller->*Signal)(value.toInt());
}

template <auto Signal>
void emitReal(MMViewOptionsSignaller* signaller, const QVariant& value)
{
    emit (signaller->*Signal)(value.toDouble());
}

void emitOffset(MMViewOptionsSignaller* signaller, const QVariant& value)
{
    emit signaller->dropShadowOffsetChanged(value.toPointF());
}

// The store holds the corner as text, while the signal carries the same number that
// miniCanvasViewCorner() returns.
void emitCorner(MMViewOptionsSignaller* signaller, const QVariant& value)
{
    emit signaller->miniCanvasViewCornerChanged(Orbel::Global::Enums::stringToCorner(value.toString()));
}

void emitRelativeSize(MMViewOptionsSignaller* signaller, const QVariant& value)
{
    emit signaller->miniCanvasViewRelativeSizeChanged(Orbel::Global::Enums::stringToRelativeSize(value.toString()));
}

// Signal by option key, built on first use.
const QHash<QString, SignalRow>& signalRows()
{
    using namespace MMViewVariables;
    using S = MMViewOptionsSignaller;
    static const SignalRow rows[] = {
        { &maxIdeaIconSize, &emitInt<&S::ideaMaxIconSizeChanged> },
        { &restrictIdeaIconSize, &emitBool<&S::restrictIdeaIconSizeChanged> },
        { &ideaIconInBackground, &emitBool<&S::ideaIconInBackgroundChanged> },
        { &ideaIconBrightness, &emitReal<&S::ideaIconBrightnessChanged> },
        { &autoTransparencyIdeaIcon, &emitBool<&S::autoTransparencyIdeaIconChanged> },
        { &linkHoverTime, &emitInt<&S::linkByHoverTimeChanged> },
        { &minZoomFactor, &emitReal<&S::minZoomFactorChanged> },
        { &maxZoomFactor, &emitReal<&S::maxZoomFactorChanged> },
        { &animateOpacityOfSelectedItems, &emitBool<&S::animateOpacityOfSelectedItemsChanged> },
        { &useDropShadowEffect, &emitBool<&S::useDropShadowEffectChanged> },
        { &dropShadowBlurRadius, &emitReal<&S::dropShadowBlurRadiusChanged> },
        { &dropShadowOffset, &emitOffset },
        { &highlightCentralIdea, &emitBool<&S::highlightCentralIdeaChanged> },
        { &miniCanvasViewEnabled, &emitBool<&S::miniCanvasViewEnabledChanged> },
        { &miniCanvasViewAlwaysVisible, &emitBool<&S::miniCanvasViewAlwaysVisibleChanged> },
        { &miniCanvasViewCorner, &emitCorner },
        { &miniCanvasViewRelativeSize, &emitRelativeSize },
        { &miniCanvasViewVisibleSeconds, &emitInt<&S::miniCanvasViewVisibleSecondsChanged> },
    };
    // Built once, on the first notice for this group. By then the definitions, which live in
    // another source file, have been constructed, so name() can be read; a table filled during
    // static initialisation would have no such guarantee.
    static const QHash<QString, SignalRow> byKey = [] {
        QHash<QString, SignalRow> table;
        for (const SignalRow& row : rows)
            table.insert(row.definition->name(), row);
        return table;
    }();
    return byKey;
}

} // namespace

// The parent owns the signaller and deletes it along with itself. The connection is made by
// signature text, which is checked only at run time: if the signal or slot changes its parameters,
// the code still compiles but the connection fails. Without a parent nothing is connected.
MMViewOptionsSignaller::MMViewOptionsSignaller(Orbel::Util::VariableContainer* store, QObject* parent,
                                               const char* name)
    : QObject(parent)
    , m_store(store)
{
    setObjectName(QLatin1String(name));
    // The store lives in a lower layer and is reached as a plain QObject.
    if (parent)
        connect(parent, SIGNAL(variableChanged(int, const QString&)), this,
                SLOT(handleVariableChanged(int, const QString&)));
}

MMViewOptionsSignaller::~MMViewOptionsSignaller() = default;

void MMViewOptionsSignaller::handleVariableChanged(int group, const QString& key)
{
    if (group != mmViewOptionsGroup || !m_store)
        return;
    const auto& rows = signalRows();
    // Keys are matched exactly, and an unknown key in this group is ignored.
    const auto found = rows.constFind(key);
    if (found == rows.constEnd())
        return;
    // The notice carries no value, so listeners get what the store holds at this moment. For
    // "minicanvasviewcorner" the text is read here and emitCorner() turns it into a number.
    found->emitter(this, m_store->variable(*found->definition));
}

} // namespace Orbel::MMViewOptionsUI
