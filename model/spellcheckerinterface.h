#pragma once

#include <QObject>
#include <QString>

namespace Orbel::Document {

// What the document model asks of the program's spell checker: whether a
// word is correct and whether misspelt words are marked as the user works.
// The spell checker lives above the model; it implements this and registers
// itself at start-up (setSpellChecker).
class SpellCheckerInterface : public QObject
{
    Q_OBJECT

public:
    explicit SpellCheckerInterface(QObject* parent = nullptr);
    ~SpellCheckerInterface() override;

    // True while no dictionary is loaded.
    virtual bool isCorrect(const QString& word) const = 0;
    // Continuous checking: misspelt words are marked as they appear.
    virtual bool isSyntaxHighlighterEnabled() const = 0;

signals:
    // The dictionary or its word lists changed; marked words may differ.
    void changed();
    void syntaxHighlighterEnabledToggled(bool enabled);
};

// The registered checker, or none. Without one every word counts as correct
// and continuous checking is off. The checker is not owned; one that is
// destroyed reads as none.
SpellCheckerInterface* spellChecker();
void setSpellChecker(SpellCheckerInterface* checker);

} // namespace Orbel::Document
