/*
 * Keeps idea map settings as private members behind getters, setter slots and change signals.
 * Values come in through the constructor, the slots, readDom or copyFrom, and go out through the
 * getters and writeXmlAttributes. The three idea palettes are lists from which the ForLevel
 * functions pick an entry by index, so one palette edit can recolour many ideas. The static
 * functions stand apart from this: they hold values shared by the whole program, not by one style.
 * A change that listeners must hear of has to go through a slot, since the getters hand out
 * copies.
 */
#pragma once

#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "model/style/stylebase.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <utility>

namespace Orbel::Document {

// The look of a document's idea map as a whole: the automatic colour
// palettes and how an idea picks its entry, the marks drawn on ideas, the
// values new ideas and links take, the link width factors and the idea
// status markers. A passive value holder: canvas items and ideas follow its
// change signals by name, so every setter emits only on a real change.
//
// A few program-wide defaults (palettes, fonts, shape name, canvas colour
// and feature switches) are installed once at start-up; every style built
// afterwards starts from them.
class IdeaMapStyle : public StyleBase
{
    Q_OBJECT

public:
    using SubtreeLayout = Global::Enums::SubtreeLayout;
    using IdeaTitleLocation = Global::Enums::IdeaTitleLocation;
    using FitTitleOption = Global::Enums::FitTitleOption;
    using IdeaColorAlgorithm = Global::Enums::IdeaColorAlgorithm;
    using ArrowStyle = Global::Enums::ArrowStyle;
    using LinkTitleLocation = Global::Enums::LinkTitleLocation;
    using Direction = Global::Enums::Direction;
    using LineStyle = Global::Enums::LineStyle;
    using LineWidthStyle = Global::Enums::LineWidthStyle;
    using LinkLineColorAlgorithm = Global::Enums::LinkLineColorAlgorithm;
    using LinkTitleFillColorAlgorithm = Global::Enums::LinkTitleFillColorAlgorithm;
    using LinkTitleTextColorAlgorithm = Global::Enums::LinkTitleTextColorAlgorithm;
    using IdeaNodeType = IdeaNodeTypes::IdeaNodeType;
    using ColorPair = std::pair<QColor, QColor>;

    // Settings with a fixed start value have it beside their member below. The palettes, the age
    // and link colours and the fonts have none there, so whatever they start with, beyond the
    // default of their type, has to come from the constructor.
    explicit IdeaMapStyle(QObject* parent = nullptr);
    ~IdeaMapStyle() override;

    // A new setting needs a place here, in the reading code and in copyFrom; left out of one of
    // them, it is lost on saving, loading or copying. Unlike ImageStyle, this class overrides no
    // hook for child elements.
    void writeXmlAttributes(QXmlStreamWriter* writer) const override;
    bool readDom(const QDomNode& node) override;
    QString elementName() const override;
    Util::VersionId styleVersion() const override;

    // The palettes are returned by value. QList shares its data until one side changes, so the
    // copy is cheap, and editing the returned list leaves the style as it was. To change the
    // style, pass the edited list to the matching palette setter.
    QList<QColor> ideaFillColorPalette() const { return m_ideaFillColorPalette; }
    QList<QColor> ideaLineColorPalette() const { return m_ideaLineColorPalette; }
    QList<QColor> ideaTextColorPalette() const { return m_ideaTextColorPalette; }
    // The two colours belong together: setAgeColors takes them as a pair, while ageColorsChanged
    // passes them on as two arguments.
    ColorPair ageColors() const { return m_ageColors; }
    int ageNoOfMins() const { return m_ageNoOfMins; }
    int selectedItemLineWidth() const { return m_selectedItemLineWidth; }
    int labelsSize() const { return m_labelsSize; }
    bool showLocks() const { return m_showLocks; }
    bool showNumberLabels() const { return m_showNumberLabels; }
    bool showIdeaPoints() const { return m_showIdeaPoints; }
    bool showWordCount() const { return m_showWordCount; }
    bool showModifiedAge() const { return m_showModifiedAge; }
    QFont defaultIdeaFont() const { return m_defaultIdeaFont; }
    IdeaColorAlgorithm ideaColorAlgorithm() const { return m_ideaColorAlgorithm; }
    SubtreeLayout defaultSubtreeLayout() const { return m_defaultSubtreeLayout; }
    // The shape is held as an id and as a name, in two separate members with their own setters and
    // signals. The id is returned just as stored; only the name has a fallback.
    QUuid defaultIdeaShapeUuid() const { return m_defaultIdeaShapeUuid; }
    // The stored name, else the program-wide default shape name, else "circle".
    QString defaultIdeaShapeName() const;
    // -1 leaves a new idea's own value.
    IdeaTitleLocation defaultIdeaTitleAlignment() const { return m_defaultIdeaTitleAlignment; }
    FitTitleOption defaultIdeaFitTitleOption() const { return m_defaultIdeaFitTitleOption; }
    // Fill, text and line colour are switched to automatic independently of each other.
    bool defaultIdeaUseAutomaticFillColor() const { return m_defaultIdeaUseAutomaticFillColor; }
    bool defaultIdeaUseAutomaticTextColor() const { return m_defaultIdeaUseAutomaticTextColor; }
    bool defaultIdeaUseAutomaticLineColor() const { return m_defaultIdeaUseAutomaticLineColor; }
    QColor defaultLinkFillColor() const { return m_defaultLinkFillColor; }
    QColor defaultLinkTextColor() const { return m_defaultLinkTextColor; }
    int defaultLinkLineWidth() const { return m_defaultLinkLineWidth; }
    QColor defaultLinkLineColor() const { return m_defaultLinkLineColor; }
    ArrowStyle defaultLinkArrowStyle() const { return m_defaultLinkArrowStyle; }
    LinkTitleLocation defaultLinkTitleLocation() const { return m_defaultLinkTitleLocation; }
    LinkTitleFillColorAlgorithm defaultLinkTitleFillColorAlgorithm() const
    {
        return m_defaultLinkTitleFillColorAlgorithm;
    }
    LinkTitleTextColorAlgorithm defaultLinkTitleTextColorAlgorithm() const
    {
        return m_defaultLinkTitleTextColorAlgorithm;
    }
    Direction defaultLinkDirection() const { return m_defaultLinkDirection; }
    // Not to be confused with the pen style below: this is the program's own LineStyle, organic at
    // first, while the other is Qt's dash pattern, solid at first. Each has its own member, setter
    // and signal.
    LineStyle defaultLinkLineStyle() const { return m_defaultLinkLineStyle; }
    Qt::PenStyle defaultLinkLinePenStyle() const { return m_defaultLinkLinePenStyle; }
    int defaultLinkArrowSize() const { return m_defaultLinkArrowSize; }
    QFont defaultLinkFont() const { return m_defaultLinkFont; }
    bool dottedReferenceLink() const { return m_dottedReferenceLink; }
    double constantLinkWidthFactor() const { return m_constantLinkWidthFactor; }
    double graduatedLinkWidthFactor() const { return m_graduatedLinkWidthFactor; }
    LinkLineColorAlgorithm defaultLinkLineColorAlgorithm() const { return m_defaultLinkLineColorAlgorithm; }
    LineWidthStyle defaultLinkLineWidthStyle() const { return m_defaultLinkLineWidthStyle; }

    // The palette entry an idea at the index takes (the level minus 1 or the
    // first heading number): the entries cycle through all but the last.
    // Fill falls back to white, text to black, line to transparent.
    QColor ideaFillColorForLevel(int index) const;
    // With five entries, four are in the cycle: indexes 0 to 3 take entries 0 to 3, index 4 takes
    // entry 0 again and index 6 takes entry 2. The transparent fallback means that a line without
    // a palette colour is not seen, where a fill or text still gets a visible colour.
    QColor ideaLineColorForLevel(int index) const;
    QColor ideaTextColorForLevel(int index) const;

    // The texts and file names come as two lists, though the style stores them as one list of
    // pairs.
    QStringList ideaStatusMarkerTextList() const;
    QStringList ideaStatusMarkerFileNameList() const;

    // A QObject cannot be copied or assigned, so this call is the way to carry the values of one
    // style over to another.
    void copyFrom(const IdeaMapStyle* other);

    // Program-wide defaults, installed once at start-up before any document.
    static void setProgramDefaultCanvasColor(const QColor& color);
    // The canvas colour exists here only as a program-wide value: the class has no member, setter
    // slot or signal for a canvas colour of a single style.
    static QColor programDefaultCanvasColor();
    static void setProgramDefaultIdeaFillColorPalette(const QList<QColor>& palette);
    static void setProgramDefaultIdeaLineColorPalette(const QList<QColor>& palette);
    static void setProgramDefaultIdeaTextColorPalette(const QList<QColor>& palette);
    static void setProgramDefaultIdeaShapeName(const QString& name);
    static void setProgramDefaultFont(const QFont& font);
    // These switches have no counterpart among the members, so a single style cannot hold its own
    // value for them, and no signal of this class reports a change.
    static void setIdeaEditorSubWindowsEnabled(bool enabled);
    static bool ideaEditorSubWindowsEnabled();
    static void setSimpleListLayoutEnabled(bool enabled);
    static bool simpleListLayoutEnabled();
    static void setTreeLayoutEnabled(bool enabled);
    static bool treeLayoutEnabled();
    static void setThreeDViewEnabled(bool enabled);
    static bool threeDViewEnabled();

signals:
    // Each palette has two signals of the same name, one with the new list and one without
    // arguments. A connection by function pointer has to choose between them, for instance with
    // qOverload, because the bare name is ambiguous. For connections made with the SIGNAL macro,
    // names and argument types are compared as text at run time, so renaming a signal still
    // compiles and the connection fails only when the program runs.
    void ideaFillColorPaletteChanged(const QList<QColor>& palette);
    void ideaTextColorPaletteChanged(const QList<QColor>& palette);
    void ideaLineColorPaletteChanged(const QList<QColor>& palette);
    void ideaFillColorPaletteChanged();
    void ideaLineColorPaletteChanged();
    void ideaTextColorPaletteChanged();
    void ageColorsChanged(const QColor& first, const QColor& second);
    void ageNoOfMinsChanged(int minutes);
    void selectedItemLineWidthChanged(int width);
    // These carry the index with the colour, so a receiver can update a single entry without
    // comparing whole palettes.
    void ideaFillColorChanged(int index, const QColor& color);
    void ideaTextColorChanged(int index, const QColor& color);
    void ideaLineColorChanged(int index, const QColor& color);
    // No member backs a single default idea colour; the idea colours stored in this class are the
    // three palettes.
    void defaultIdeaFillColorChanged(const QColor& color);
    void defaultIdeaTextColorChanged(const QColor& color);
    void defaultIdeaLineColorChanged(const QColor& color);
    void defaultIdeaUseAutomaticFillColorChanged(bool on);
    void defaultIdeaUseAutomaticTextColorChanged(bool on);
    void defaultIdeaUseAutomaticLineColorChanged(bool on);
    void defaultIdeaUseAutomaticNoLineColorChanged(bool on);
    void showNumberLabelsChanged(bool on);
    // Declared for connections; the style never emits it.
    void showIdeaTypeLabelChanged(IdeaNodeType type, bool on);
    void showLocksChanged(bool on);
    void showIdeaPointsChanged(bool on);
    void showWordCountChanged(bool on);
    void labelsSizeChanged(int size);
    void showModifiedAgeChanged(bool on);
    // The one signal for the idea font, always with the whole font. Size, weight, slant, underline
    // and family have setters of their own but no signals of their own.
    void defaultIdeaFontChanged(const QFont& font);
    void defaultSubtreeLayoutChanged(SubtreeLayout layout);
    // Some signals carry a plain int where the setter takes an enum. C++ does not turn an int into
    // an enum by itself, so a receiver has to cast before calling the setter, and a direct
    // connection to that slot by function pointer does not compile. Signals such as
    // defaultSubtreeLayoutChanged carry the enum type itself.
    void ideaColorAlgorithmChanged(int algorithm);
    // The three marker signals are declared for connections; the marker list
    // is fixed, so the style never emits them.
    void ideaStatusMarkerChanged(int index, const QString& text, const QString& fileName);
    void ideaStatusMarkerTextChanged(int index, const QString& text);
    void ideaStatusMarkerFileNameChanged(int index, const QString& fileName);
    void defaultIdeaShapeUuidChanged(const QUuid& id);
    void defaultIdeaShapeNameChanged(const QString& name);
    void defaultIdeaTitleAlignmentChanged(int location);
    void defaultIdeaFitTitleOptionChanged(int option);
    void defaultLinkFillColorChanged(const QColor& color);
    void defaultLinkTextColorChanged(const QColor& color);
    void defaultLinkLineWidthChanged(int width);
    void defaultLinkLineColorChanged(const QColor& color);
    void defaultLinkArrowStyleChanged(int style);
    void defaultLinkTitleLocationChanged(int location);
    void defaultLinkDirectionChanged(int direction);
    void defaultLinkLineStyleChanged(int style);
    void defaultLinkArrowSizeChanged(int size);
    void defaultLinkLinePenStyleChanged(Qt::PenStyle style);
    void defaultLinkFontChanged(const QFont& font);
    void dottedReferenceLinkChanged(bool on);
    void constantLinkWidthFactorChanged(double factor);
    void graduatedLinkWidthFactorChanged(double factor);
    // The signal of the link line colour algorithm; other code connects to
    // it by this name.
    void defaultLinkLineAlgorithmChanged(int algorithm);
    void defaultLinkLineWidthStyleChanged(LineWidthStyle style);
    void defaultLinkTitleFillColorAlgorithmChanged(int algorithm);
    void defaultLinkTitleTextColorAlgorithmChanged(int algorithm);

public slots:
    // As equal values are ignored, a style and an editor can be connected to each other in both
    // directions: the value that comes back is no change, and the exchange ends there.
    void setIdeaFillColorPalette(const QList<QColor>& palette);
    void setIdeaLineColorPalette(const QList<QColor>& palette);
    void setIdeaTextColorPalette(const QList<QColor>& palette);
    void setAgeColors(const std::pair<QColor, QColor>& colors);
    void setAgeNoOfMins(int minutes);
    void setSelectedItemLineWidth(int width);
    void setDefaultSubtreeLayout(SubtreeLayout layout);
    void setLabelsSize(int size);
    void setShowLocks(bool on);
    void setShowNumberLabels(bool on);
    void setShowIdeaPoints(bool on);
    void setShowWordCount(bool on);
    void setShowModifiedAge(bool on);
    void setDefaultIdeaFont(const QFont& font);
    // This and the next four setters each deal with one property of the stored font, so a caller
    // need not fetch the font, edit it and pass it back.
    void setDefaultIdeaFontSize(int pointSize);
    void setDefaultIdeaFontUnderline(bool on);
    void setDefaultIdeaFontBold(bool on);
    void setDefaultIdeaFontItalic(bool on);
    void setDefaultIdeaFontFamily(const QString& family);
    void adjustDefaultIdeaFontSize(double scale);
    void setDefaultIdeaTitleAlignment(IdeaTitleLocation location);
    void setDefaultIdeaFitTitleOption(FitTitleOption option);
    void setIdeaColorAlgorithm(IdeaColorAlgorithm algorithm);
    void setDefaultIdeaFillColor(const QColor& color);
    void setIdeaFillColor(int index, const QColor& color);
    void setDefaultIdeaUseAutomaticFillColor(bool on);
    void setDefaultIdeaTextColor(const QColor& color);
    void setIdeaTextColor(int index, const QColor& color);
    void setDefaultIdeaUseAutomaticTextColor(bool on);
    void setDefaultIdeaLineColor(const QColor& color);
    void setIdeaLineColor(int index, const QColor& color);
    void setDefaultIdeaUseAutomaticLineColor(bool on);
    void setDefaultIdeaUseAutomaticNoLineColor(bool on);
    // The marker list is fixed: these change nothing.
    void setIdeaStatusMarkerTextList(const QStringList& texts);
    void setIdeaStatusMarkerFileNameList(const QStringList& fileNames);
    void setIdeaStatusMarker(int index, const QString& text, const QString& fileName);
    void setIdeaStatusMarkerText(int index, const QString& text);
    void setIdeaStatusMarkerFileName(int index, const QString& fileName);
    void setDefaultIdeaShapeUuid(const QUuid& id);
    // Compared with the stored name, not the fallback.
    void setDefaultIdeaShapeName(const QString& name);
    void setDefaultLinkFillColor(const QColor& color);
    void setDefaultLinkTextColor(const QColor& color);
    void setDefaultLinkLineWidth(int width);
    void setDefaultLinkLineColor(const QColor& color);
    void setDefaultLinkArrowStyle(ArrowStyle style);
    void setDefaultLinkTitleLocation(LinkTitleLocation location);
    void setDefaultLinkDirection(Direction direction);
    void setDefaultLinkLineStyle(LineStyle style);
    void setDefaultLinkLinePenStyle(Qt::PenStyle style);
    void setDefaultLinkArrowSize(int size);
    void setDefaultLinkFont(const QFont& font);
    void setDottedReferenceLink(bool on);
    void setConstantLinkWidthFactor(double factor);
    void setGraduatedLinkWidthFactor(double factor);
    void setDefaultLinkLineColorAlgorithm(LinkLineColorAlgorithm algorithm);
    void setDefaultLinkLineWidthStyle(LineWidthStyle style);
    void setDefaultLinkTitleFillColorAlgorithm(LinkTitleFillColorAlgorithm algorithm);
    void setDefaultLinkTitleTextColorAlgorithm(LinkTitleTextColorAlgorithm algorithm);

private:
    bool readElement(const QDomNode& node);
    // The palette comes in by non-const reference so that the entry is changed in the member list
    // itself and not in a copy.
    void setIdeaColorEntry(QList<QColor>& palette, int index, const QColor& color, bool fill);
    // The caller supplies the fallback because it differs by palette, which lets one function
    // serve fill, line and text.
    QColor paletteEntry(const QList<QColor>& palette, int index, const QColor& fallback) const;

    // The last entry of a palette lies outside the cycle, so appending a colour brings the former
    // last one in. With four entries three are cycled; after adding a fifth, the fourth is used
    // too and the new one is left out.
    QList<QColor> m_ideaFillColorPalette;
    QList<QColor> m_ideaLineColorPalette;
    QList<QColor> m_ideaTextColorPalette;
    ColorPair m_ageColors;
    // One week: 7 days of 24 hours of 60 minutes make 10080.
    int m_ageNoOfMins = 10080;
    int m_selectedItemLineWidth = 2;
    int m_labelsSize = 30;
    bool m_showLocks = true;
    bool m_showNumberLabels = false;
    bool m_showIdeaPoints = false;
    bool m_showWordCount = false;
    bool m_showModifiedAge = false;
    QFont m_defaultIdeaFont;
    IdeaColorAlgorithm m_ideaColorAlgorithm = Global::Enums::IdeaColorLevel;
    QList<std::pair<QString, QString>> m_statusMarkers;
    SubtreeLayout m_defaultSubtreeLayout = Global::Enums::Star;
    QUuid m_defaultIdeaShapeUuid;
    QString m_defaultIdeaShapeName;
    // Starts as the -1 marker, not as a real location, so code that switches over the enum has to
    // allow for it.
    IdeaTitleLocation m_defaultIdeaTitleAlignment = IdeaTitleLocation(-1);
    FitTitleOption m_defaultIdeaFitTitleOption = Global::Enums::AdjustShape;
    bool m_defaultIdeaUseAutomaticFillColor = true;
    bool m_defaultIdeaUseAutomaticTextColor = true;
    bool m_defaultIdeaUseAutomaticLineColor = true;
    bool m_defaultIdeaUseAutomaticNoLineColor = true;
    // A QColor without a value is invalid, which is not the same as black or transparent; isValid
    // tells them apart.
    QColor m_defaultLinkFillColor;
    QColor m_defaultLinkTextColor;
    int m_defaultLinkLineWidth = 4;
    QColor m_defaultLinkLineColor;
    ArrowStyle m_defaultLinkArrowStyle = Global::Enums::NoArrowStyle;
    LinkTitleLocation m_defaultLinkTitleLocation = Global::Enums::LinkTitleCenter;
    LinkTitleFillColorAlgorithm m_defaultLinkTitleFillColorAlgorithm = Global::Enums::LinkTitleFillCanvasColor;
    LinkTitleTextColorAlgorithm m_defaultLinkTitleTextColorAlgorithm = Global::Enums::LinkTitleTextOppositeFillColor;
    Direction m_defaultLinkDirection = Global::Enums::NoDirection;
    LineStyle m_defaultLinkLineStyle = Global::Enums::LineOrganic;
    Qt::PenStyle m_defaultLinkLinePenStyle = Qt::SolidLine;
    int m_defaultLinkArrowSize = 20;
    QFont m_defaultLinkFont;
    bool m_dottedReferenceLink = true;
    // Both factors are kept whichever width style is chosen, so changing the width style loses
    // neither.
    double m_constantLinkWidthFactor = 2.0;
    double m_graduatedLinkWidthFactor = 1.0;
    LinkLineColorAlgorithm m_defaultLinkLineColorAlgorithm = Global::Enums::LinkLineColorGradient;
    LineWidthStyle m_defaultLinkLineWidthStyle = Global::Enums::LineWidthConstant;
};

} // namespace Orbel::Document
