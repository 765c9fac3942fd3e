/*
 * Holds two replaceable makers, one for each kind of text field, and calls the fitting one when an
 * editor asks for an adapter. A new registration affects later requests alone; adapters already
 * made are not touched.
 */
#include "widgets/textadapters/speechadapterregistry.h"

namespace Orbel::OrbelWidgets {

namespace {

SpeechAdapterRegistry::TextEditMaker& textEditMaker()
{
    // Made on first use, so that registering works even from another file's static initialisation.
    static SpeechAdapterRegistry::TextEditMaker maker;
    return maker;
}

SpeechAdapterRegistry::LineEditMaker& lineEditMaker()
{
    static SpeechAdapterRegistry::LineEditMaker maker;
    return maker;
}

} // namespace

void SpeechAdapterRegistry::setTextEditMaker(TextEditMaker maker)
{
    textEditMaker() = std::move(maker);
}

void SpeechAdapterRegistry::setLineEditMaker(LineEditMaker maker)
{
    lineEditMaker() = std::move(maker);
}

bool SpeechAdapterRegistry::hasTextEditMaker()
{
    return static_cast<bool>(textEditMaker());
}

bool SpeechAdapterRegistry::hasLineEditMaker()
{
    return static_cast<bool>(lineEditMaker());
}

QObject* SpeechAdapterRegistry::makeForTextEdit(QTextEdit* edit, QObject* parent)
{
    // Calling an empty std::function throws, so the maker is tested first.
    if (!edit || !textEditMaker())
        return nullptr;
    return textEditMaker()(edit, parent);
}

QObject* SpeechAdapterRegistry::makeForLineEdit(QLineEdit* edit, QObject* parent)
{
    if (!edit || !lineEditMaker())
        return nullptr;
    return lineEditMaker()(edit, parent);
}

} // namespace Orbel::OrbelWidgets
