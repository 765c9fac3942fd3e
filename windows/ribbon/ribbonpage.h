// The widget of one ribbon tab: a row of sections.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace Orbel::RibbonLib {

class RibbonSection;

class RibbonPage : public QWidget
{
    Q_OBJECT

public:
    // The title keeps its "&"; the tab label drops it.
    RibbonPage(const QString& name, const QString& title, bool contextual, QWidget* parent);
    ~RibbonPage() override;

    QString name() const { return m_name; }
    QString title() const { return m_title; }
    // A contextual page is a tab only while the ribbon shows it.
    bool isContextual() const { return m_contextual; }

    void addSection(RibbonSection* section);
    // Gone sections stay in the list as empty references.
    QList<QPointer<RibbonSection>> sections() const { return m_sections; }
    void updatePalette();

private:
    QString m_name;
    QString m_title;
    bool m_contextual;
    QList<QPointer<RibbonSection>> m_sections;
};

} // namespace Orbel::RibbonLib
