// How the speech library attaches itself to the program's text fields.
#pragma once

#include <functional>

class QLineEdit;
class QObject;
class QTextEdit;

namespace Orbel::OrbelWidgets {

// The speech library lives above the editors that read text aloud. At
// start-up it registers one maker for rich-text edits and one for one-line
// edits; an editor asks here and gets the adapter (the job the speech
// controller reads), or none while nothing is registered.
class SpeechAdapterRegistry
{
public:
    // edit, parent
    using TextEditMaker = std::function<QObject*(QTextEdit*, QObject*)>;
    using LineEditMaker = std::function<QObject*(QLineEdit*, QObject*)>;

    // An empty maker removes the one registered.
    static void setTextEditMaker(TextEditMaker maker);
    static void setLineEditMaker(LineEditMaker maker);
    static bool hasTextEditMaker();
    static bool hasLineEditMaker();

    static QObject* makeForTextEdit(QTextEdit* edit, QObject* parent);
    static QObject* makeForLineEdit(QLineEdit* edit, QObject* parent);
};

} // namespace Orbel::OrbelWidgets
