#pragma once

#include "core/global/ideanodetypes.h"
#include "model/style/stylebase.h"

#include <QList>
#include <QMap>
#include <QString>

#include <utility>

namespace Orbel::Document {

// Tables of contents: which idea kinds are listed and which carry label
// numbers (the latter decides for the whole document whether ideas of a kind
// are numbered at all), how deep the table goes, indentation, label number
// form, the three column widths and the deepest level showing word counts.
class TOCStyle : public StyleBase
{
    Q_OBJECT

public:
    using IdeaNodeType = IdeaNodeTypes::IdeaNodeType;
    using IdeaTypeFlags = QList<std::pair<IdeaNodeType, bool>>;

    explicit TOCStyle(QObject* parent = nullptr);
    ~TOCStyle() override;

    void writeXmlAttributes(QXmlStreamWriter* writer) const override;
    bool readDom(const QDomNode& node) override;
    QString elementName() const override;
    Util::VersionId styleVersion() const override;

    // False for a kind not in the map.
    bool includeIdeaTypeInTOC(IdeaNodeType type) const;
    bool ideaTypeUsesLabel(IdeaNodeType type) const;
    // The map in ascending kind order.
    IdeaTypeFlags includeIdeaTypeInTOCList() const;
    IdeaTypeFlags ideaTypeUsesLabelList() const;
    int maxTOCLevel() const { return m_maxTOCLevel; }
    bool indentTOCLevel() const { return m_indentTOCLevel; }
    bool dropTrailingDotInTOC() const { return m_dropTrailingDotInTOC; }
    bool useFullLabelNumberInTOC() const { return m_useFullLabelNumberInTOC; }
    int labelNumberColumnWidthInTOC() const { return m_labelNumberColumnWidthInTOC; }
    int titleColumnWidthInTOC() const { return m_titleColumnWidthInTOC; }
    int pageNumberColumnWidthInTOC() const { return m_pageNumberColumnWidthInTOC; }
    int showWordCountMaxLevel() const { return m_showWordCountMaxLevel; }

    void copyFrom(const TOCStyle* other);

    // "key:true;key:false" pairs ordered by the kinds' keys; a number that
    // names no kind has the empty key.
    static QString ideaTypeFlagsToString(const QMap<int, bool>& flags);
    // Keys that name no kind are skipped; a text without ";" is one entry
    // named "default", so it sets nothing.
    static IdeaTypeFlags stringToIdeaTypeFlags(const QString& text);

    // Whether the table-of-contents views show word counts at all; set once
    // at start-up.
    static void setShowWordCountEnabled(bool enabled);
    static bool showWordCountEnabled();

signals:
    void includeIdeaTypeInTOCChanged(int type, bool on);
    void ideaTypeUsesLabelChanged(int type, bool on);
    void maxTOCLevelChanged(int level);
    void indentTOCLevelChanged(bool on);
    void dropTrailingDotInTOCChanged(bool on);
    // The names below are spelt as other code connects to them.
    void useFullLableNumberInTOCChanged(bool on);
    void labelNumberColumWidthInTOCChanged(int percent);
    void titleColumWidthInTOCChanged(int percent);
    void pageNumberColumWidthInTOCChanged(int percent);
    void showWordCountMaxLevelChanged(int level);

public slots:
    // A kind missing from the map is entered as false first, silently.
    void setIncludeIdeaTypeInTOC(IdeaNodeType type, bool on);
    // Pairs applied in order, each as the single setter; a later pair of the
    // same kind wins.
    void setIncludeIdeaTypeInTOCList(const QList<std::pair<IdeaNodeType, bool>>& flags);
    void setIdeaTypeUsesLabel(IdeaNodeType type, bool on);
    void setIdeaTypeUsesLabelList(const QList<std::pair<IdeaNodeType, bool>>& flags);
    void setMaxTOCLevel(int level);
    void setIndentTOCLevel(bool on);
    void setDropTrailingDotInTOC(bool on);
    void setUseFullLabelNumberInTOC(bool on);
    void setLabelNumberColumnWidthInTOC(int percent);
    void setTitleColumnWidthInTOC(int percent);
    void setPageNumberColumnWidthInTOC(int percent);
    void setShowWordCountMaxLevel(int level);

private:
    bool readElement(const QDomNode& node);

    QMap<int, bool> m_includeIdeaTypeInTOC;
    QMap<int, bool> m_ideaTypeUsesLabel;
    int m_maxTOCLevel = 3;
    bool m_indentTOCLevel = false;
    bool m_dropTrailingDotInTOC = true;
    bool m_useFullLabelNumberInTOC = true;
    int m_labelNumberColumnWidthInTOC = 10;
    int m_titleColumnWidthInTOC = 80;
    int m_pageNumberColumnWidthInTOC = 10;
    int m_showWordCountMaxLevel = 1;
};

} // namespace Orbel::Document
