#pragma once

#include "widgets/actions/action.h"

#include <QColor>

namespace Orbel::OrbelWidgets {

// An action that carries a colour, shows it as a rounded swatch (or a thick
// outline) in its icon and reports it when triggered. Qt's transparent
// colour means no colour: the icon then shows "none" in a black outline.
class ColorAction : public Action
{
    Q_OBJECT

public:
    // The size is the icon size the creator asks for; it is kept, but the
    // icon is always drawn at 256 x 256.
    ColorAction(const QString& text, QObject* parent, int size, bool outline);
    ~ColorAction() override;

    QColor color() const { return m_color; }
    int size() const { return m_size; }
    bool outline() const { return m_outline; }

    static constexpr int IconSide = 256;

public slots:
    void setColor(const QColor& color);
    void handleTriggered();

signals:
    void triggered(const QColor& color);

private:
    QIcon createIcon() const;

    QColor m_color;
    int m_size;
    bool m_outline;
};

} // namespace Orbel::OrbelWidgets
