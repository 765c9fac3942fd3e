/*
 * Declares a bundle of presentation values that is read through plain getters and changed through
 * slots, each with a signal of the matching name. Most fields start from the initialisers below,
 * the highlight colour and the tilt from the constructor, so a new style is complete before
 * anything is read into it. A further field needs its getter, slot and signal here and matching
 * lines in the source for copying, writing and reading.
 */
#pragma once

#include "core/global/enums.h"
#include "core/uiutil/sizehelpers.h"
#include "model/style/stylebase.h"

#include <QColor>

namespace Orbel::Document {

// How a document is presented: full screen, fitting and rotating the map,
// highlighting the current idea, clicks and timing, automatic advance and
// looping, the control panel, the 3D tilt and the text view beside the map.
class PresentationStyle : public StyleBase
{
    Q_OBJECT

public:
    using ControlPanelPosition = Global::Enums::ControlPanelPosition;
    using SplitterLayout = Global::Enums::SplitterLayout;
    using IconSize = UIUtil::IconSizeEnum::IconSize;

    // explicit keeps a QObject pointer from turning silently into a style. A style with a parent
    // is deleted by it, as is usual for Qt objects.
    explicit PresentationStyle(QObject* parent = nullptr);
    ~PresentationStyle() override;

    void writeXmlAttributes(QXmlStreamWriter* writer) const override;
    // Searches the whole subtree and answers true even when no element of this style is found, so
    // the result does not tell whether anything was read.
    bool readDom(const QDomNode& node) override;
    QString elementName() const override;
    Util::VersionId styleVersion() const override;

    bool presentationUseFullScreen() const { return m_presentationUseFullScreen; }
    bool presentationFitMapIntoWindow() const { return m_presentationFitMapIntoWindow; }
    bool presentationAnimateRotation() const { return m_presentationAnimateRotation; }
    bool presentationUseRotation() const { return m_presentationUseRotation; }
    bool presentationHighlightCurrentIdea() const { return m_presentationHighlightCurrentIdea; }
    QColor presentationHighlightCurrentIdeaColor() const { return m_presentationHighlightCurrentIdeaColor; }
    int presentationHighlightCurrentIdeaLineWidth() const { return m_presentationHighlightCurrentIdeaLineWidth; }
    bool presentationGrabMouseControl() const { return m_presentationGrabMouseControl; }
    int presentationClickActionStyle() const { return m_presentationClickActionStyle; }
    int presentationAnimationTime() const { return m_presentationAnimationTime; }
    bool presentationAutomatic() const { return m_presentationAutomatic; }
    bool presentationLoop() const { return m_presentationLoop; }
    int presentationIdeaWait() const { return m_presentationIdeaWait; }
    int presentationActiveIdeaAngle() const { return m_presentationActiveIdeaAngle; }
    ControlPanelPosition presentationControlPanelPosition() const { return m_presentationControlPanelPosition; }
    bool presentationUse3DTilt() const { return m_presentationUse3DTilt; }
    SplitterLayout presentationSplitterLayout() const { return m_presentationSplitterLayout; }
    IconSize presentationIconSize() const { return m_presentationIconSize; }
    bool presentationShowTextView() const { return m_presentationShowTextView; }
    bool presentationShowCurrentIdeaInTextViewOnly() const { return m_presentationShowCurrentIdeaInTextViewOnly; }
    int presentationTextViewScalePercent() const { return m_presentationTextViewScalePercent; }

    // Takes the values through the setters, so listeners are told of those that differ; null is
    // ignored.
    void copyFrom(const PresentationStyle* other);

signals:
    // The signals go out after the field is stored and carry the new value, and only when it
    // differs from the old one.
    void presentationUseFullScreenChanged(bool value);
    void presentationFitMapIntoWindowChanged(bool value);
    void presentationUseRotationChanged(bool value);
    void presentationAnimateRotationChanged(bool value);
    void presentationHighlightCurrentIdeaChanged(bool value);
    void presentationHighlightCurrentIdeaColorChanged(const QColor& value);
    void presentationHighlightCurrentIdeaLineWidthChanged(int value);
    void presentationGrabMouseControlChanged(bool value);
    void presentationClickActionStyleChanged(int value);
    void presentationAnimationTimeChanged(int value);
    void presentationAutomaticChanged(bool value);
    void presentationLoopChanged(bool value);
    void presentationIdeaWaitChanged(int value);
    void presentationActiveIdeaAngleChanged(int value);
    // Carries the enum as an int, as the splitter layout and icon size signals do; a slot that
    // needs the enum has to cast it back.
    void presentationControlPanelPositionChanged(int value);
    void presentationUse3DTiltChanged(bool value);
    void presentationSplitterLayoutChanged(int value);
    void presentationIconSizeChanged(int value);
    void presentationShowTextViewChanged(bool value);
    void presentationShowCurrentIdeaInTextViewOnlyChanged(bool value);
    void presentationTextViewScalePercentChanged(int value);

public slots:
    void setPresentationUseFullScreen(bool value);
    void setPresentationFitMapIntoWindow(bool value);
    void setPresentationUseRotation(bool value);
    void setPresentationAnimateRotation(bool value);
    void setPresentationHighlightCurrentIdea(bool value);
    void setPresentationHighlightCurrentIdeaColor(const QColor& value);
    void setPresentationHighlightCurrentIdeaLineWidth(int value);
    void setPresentationGrabMouseControl(bool value);
    void setPresentationClickActionStyle(int value);
    void setPresentationAnimationTime(int value);
    void setPresentationAutomatic(bool value);
    void setPresentationLoop(bool value);
    void setPresentationIdeaWait(int value);
    void setPresentationActiveIdeaAngle(int value);
    // The enum is spelled out in full although the class has an alias: Qt's string-based
    // connections compare type names as text, so SLOT() has to name it the same way.
    void setPresentationControlPanelPosition(Global::Enums::ControlPanelPosition value);
    void setPresentationUse3DTilt(bool value);
    void setPresentationSplitterLayout(Global::Enums::SplitterLayout value);
    void setPresentationIconSize(UIUtil::IconSizeEnum::IconSize value);
    void setPresentationShowTextView(bool value);
    void setPresentationShowCurrentIdeaInTextViewOnly(bool value);
    void setPresentationTextViewScalePercent(int value);

private:
    // Answers true for any node, matching or not, so that the walk through the subtree goes on to
    // its end.
    bool readElement(const QDomNode& node);

    bool m_presentationUseFullScreen = true;
    bool m_presentationFitMapIntoWindow = true;
    bool m_presentationAnimateRotation = true;
    bool m_presentationUseRotation = true;
    bool m_presentationHighlightCurrentIdea = true;
    // A default QColor is invalid; with no initialiser here, it is the constructor that makes this
    // one black.
    QColor m_presentationHighlightCurrentIdeaColor;
    int m_presentationHighlightCurrentIdeaLineWidth = 3;
    bool m_presentationGrabMouseControl = false;
    int m_presentationClickActionStyle = 0;
    int m_presentationAnimationTime = 2;
    bool m_presentationAutomatic = false;
    bool m_presentationLoop = false;
    int m_presentationIdeaWait = 30;
    int m_presentationActiveIdeaAngle = 0;
    // The same corner that the setter puts in place of -1.
    ControlPanelPosition m_presentationControlPanelPosition = Global::Enums::PanelTopLeft;
    // Has no initialiser here, so a further constructor would have to set it as well: a bool left
    // alone has an indeterminate value.
    bool m_presentationUse3DTilt;
    SplitterLayout m_presentationSplitterLayout = Global::Enums::SplitterMapText;
    IconSize m_presentationIconSize = UIUtil::IconSizeEnum::Normal;
    bool m_presentationShowTextView = true;
    bool m_presentationShowCurrentIdeaInTextViewOnly = true;
    // A read leaves this value as it is when the element has no such attribute.
    int m_presentationTextViewScalePercent = 100;
};

} // namespace Orbel::Document
