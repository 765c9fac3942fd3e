#pragma once

#include "widgets/actions/action.h"

#include <QColor>
#include <QString>

namespace Orbel::OrbelWidgets {

// An action whose icon is the highlighter pen picture with its red turned
// into the action's colour (clear while it has none). Its text is the
// colour's display name until a title of its own is set.
class HighlighterPenAction : public Action
{
    Q_OBJECT

public:
    HighlighterPenAction(QObject* parent, int size);
    ~HighlighterPenAction() override;

    QColor color() const { return m_color; }
    int size() const { return m_size; }
    // Its own title, which fixes the action text once set.
    QString title() const { return m_title; }

public slots:
    void setColor(const QColor& color);
    void setTitle(const QString& title);
    void handleTriggered();

signals:
    void triggered(const QColor& color);

private:
    QIcon createIcon() const;
    void showColorName();

    QString m_title;
    QColor m_color;
    int m_size;
};

} // namespace Orbel::OrbelWidgets
