#pragma once

#include "widgets/actions/action.h"

#include <QColor>

namespace Orbel::OrbelWidgets {

// An action whose icon shows a letter "A" over a swatch of the current text
// colour ("none" in an empty box for Qt's transparent colour).
class TextColorAction : public Action
{
    Q_OBJECT

public:
    // The size is the side of the square icon in pixels.
    TextColorAction(const QString& text, const QKeySequence& shortcut, QObject* parent, const char* name,
                    int size);
    TextColorAction(const QString& text, QObject* parent, int size);
    ~TextColorAction() override;

    QColor textColor() const { return m_color; }
    int size() const { return m_size; }

public slots:
    void setTextColor(const QColor& color);

private:
    QIcon createIcon() const;

    QColor m_color = Qt::black;
    int m_size;
};

} // namespace Orbel::OrbelWidgets
