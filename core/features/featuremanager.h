// The program-wide registry of features: which are enabled, which idea types
// may be created, and the defaults that new idea maps start from. Nearly every
// subsystem asks isEnabled() before it offers an action, a page, a view or a
// file format.
#pragma once

#include "core/features/features.h"
#include "core/util/singleton.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QString>

namespace Orbel::FeatureMan {

class FeatureManager : public QObject, public Orbel::Util::Singleton
{
    Q_OBJECT

public:
    ~FeatureManager() override;

    // Makes the registry once, with every feature of the table and every idea
    // type enabled; later calls return it.
    static FeatureManager* create();
    static FeatureManager* Instance();
    static bool hasInstance();

    // False for a number outside 0 to 253.
    static bool isEnabled(int id);
    // True for an empty list.
    static bool allEnabled(const QList<int>& ids);
    // False for an empty list.
    static bool anyEnabled(const QList<int>& ids);
    static bool isIdeaTypeEnabled(int ideaType);

    // Replaces the enabled features and idea types. featureEnabledChanged is
    // emitted for each changed feature, in ascending number, as soon as its
    // bit changes; idea types emit nothing.
    static void readjust(const QList<int>& enabledIds, const QList<int>& ideaTypes);

    // Translated; "unknown_<id>" and "unknown feature <id>" for a number
    // without a row.
    static QString featureName(int id);
    static QString featureTitle(int id);
    // 0 for a number without a row.
    static int platformMask(int id);

    // HTML tables of the enabled features and idea types, for the help menu.
    static QString enabledFeaturesReport();

    static QString defaultShapeName();
    static QColor defaultColor();
    static QFont defaultFont();
    static QList<QColor> ideaFillColorPalette();
    static QList<QColor> ideaLineColorPalette();
    // Entry n is the text colour that suits fill colour n.
    static QList<QColor> ideaTextColorPalette();

signals:
    void featureEnabledChanged(int id, bool enabled);

private:
    FeatureManager();

    Features m_features;
    QList<int> m_ideaTypes;
    QString m_defaultShapeName;
    QList<QColor> m_ideaFillColorPalette;
    QList<QColor> m_ideaTextColorPalette;
    QList<QColor> m_ideaLineColorPalette;
    QColor m_defaultColor;
    QFont m_defaultFont;
};

} // namespace Orbel::FeatureMan
