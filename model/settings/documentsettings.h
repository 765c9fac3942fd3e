#pragma once

#include "core/uiutil/settingscontainer.h"

#include <QFlags>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

class QDomNode;
class QXmlStreamWriter;

namespace Orbel::Document {

class BibStyle;
class DocumentObj;
class DocumentPrintSettings;
class IdeaMapStyle;
class ImageStyle;
class PresentationStyle;
class StyleBase;
class TableStyle;
class TestwrightStyle;
class TextViewStyle;
class TOCStyle;
class WebExportStyle;

// The settings of one document: it owns the nine document styles and the
// page set-up, keeps a title, a description and a preview picture, writes
// and reads them all as the "DocumentSettings" element, and turns every
// change of a style into an undoable step on the document's undo stack,
// re-emitting one signal per style kind so that views can refresh.
//
// Settings of a document track changes from the start, so that a change of a
// new, never read document is undone like any other; a read brings the
// styles as they were written and records nothing. Without a document
// nothing is recorded or re-emitted, which is how the settings import uses
// free-standing instances.
class DocumentSettings : public QObject, public UIUtil::SettingsContainer
{
    Q_OBJECT

public:
    // The style kinds; the values identify a style in undo records.
    enum StyleType : int {
        IdeaMapStyleType = 1,
        TextViewStyleType = 2,
        BibStyleType = 4,
        PresentationStyleType = 8,
        TOCStyleType = 16,
        ImageStyleType = 32,
        WebExportStyleType = 64,
        TestwrightStyleType = 128,
        TableStyleType = 256,
        AllStyleTypes = 511,
    };
    Q_DECLARE_FLAGS(StyleTypes, StyleType)

    // The store is the document's variables (none for a store of the
    // settings' own); the declarations are the application's table.
    DocumentSettings(DocumentObj* document, Util::VariableContainer* store,
                     UIUtil::VariableDeclarationTable* declarations);
    ~DocumentSettings() override;

    // Each logs "Fatal: DocumentSettings object has no ..." and answers none
    // when its style is gone.
    IdeaMapStyle* ideaMapStyle() const;
    TextViewStyle* textViewStyle() const;
    BibStyle* bibStyle() const;
    ImageStyle* imageStyle() const;
    TOCStyle* tocStyle() const;
    PresentationStyle* presentationStyle() const;
    WebExportStyle* webExportStyle() const;
    TestwrightStyle* testwrightStyle() const;
    TableStyle* tableStyle() const;
    QPointer<DocumentPrintSettings> printSettings() const;
    // The style of one kind, with its warning when it is gone; none without
    // a warning for a value that is not a single kind.
    StyleBase* style(StyleType type) const;

    QString title() const { return m_title; }
    QString description() const { return m_description; }
    QImage preview() const { return m_preview; }
    // Each emits its signal and documentSettingsChanged() on a change; none
    // is recorded for undo.
    void setTitle(const QString& title);
    void setDescription(const QString& description);
    void setPreview(const QImage& preview);

    // Reads the settings element at or below the node and the styles of the
    // requested kinds found below it, quietly, then takes what was read as
    // the state later changes start from. Answers the kinds read.
    StyleTypes readDom(const QDomNode& node, StyleTypes types);
    void writeXml(QXmlStreamWriter* writer, StyleTypes types) const;
    // Title, description, preview and every style but the Testwright one;
    // the page set-up stays.
    void copyFrom(const DocumentSettings* other);

    // Registers the settings' declared variables (there are none) with the
    // store; missing ones get their defaults.
    void addVariables();
    using SettingsContainer::addVariables;

    // The keys of the set kinds in flag order joined by ";".
    static QString styleTypesToString(StyleTypes types);
    // Every ";"-separated part that is a key, case-sensitive; others ignored.
    static StyleTypes styleTypesFromString(const QString& text);
    // The formatting tags macros may hold, for the help of the macro pages.
    static QString htmlTagsHelpText();

signals:
    void ideaMapStyleChanged();
    void imageStyleChanged();
    void textViewStyleChanged();
    void bibStyleChanged();
    void tocStyleChanged();
    void presentationStyleChanged();
    void webExportStyleChanged();
    void testwrightStyleChanged();
    void tableStyleChanged();
    void printSettingsChanged();
    void documentSettingsChanged();
    void titleChanged(const QString& title);
    void descriptionChanged(const QString& description);
    void previewChanged(const QImage& preview);

public slots:
    void onIdeaMapStyleChanged();
    void onImageStyleChanged();
    void onTextViewStyleChanged();
    void onBibStyleChanged();
    void onTocStyleChanged();
    void onPresentationStyleChanged();
    void onWebExportStyleChanged();
    void onTestwrightStyleChanged();
    void onPrintSettingsChanged();
    void onTableStyleChanged();

private:
    // The styles in flag order (idea map first, table last).
    static constexpr int StyleCount = 9;

    // Connects every change signal of the styles and the page set-up to the
    // kind's slot, once, and takes their current texts as the last state.
    void connectStyles();
    void handleStyleChange(StyleType type);
    // The name of the signal that reached the current slot; empty when the
    // slot was called directly.
    QString senderSignalName() const;
    // Whether the document's undo stack exists and is idle.
    bool canRecord() const;
    // Undo records of the last changes; the operations keep the text from
    // before the change.
    void recordStyleChange(StyleType type, const QString& text, const QString& previousStyle);
    void recordPrintSettingsChange(const QString& text, const QString& previousSettings);

    QPointer<IdeaMapStyle> m_ideaMapStyle;
    QPointer<TextViewStyle> m_textViewStyle;
    QPointer<BibStyle> m_bibStyle;
    QPointer<ImageStyle> m_imageStyle;
    QPointer<TOCStyle> m_tocStyle;
    QPointer<PresentationStyle> m_presentationStyle;
    QPointer<WebExportStyle> m_webExportStyle;
    QPointer<TestwrightStyle> m_testwrightStyle;
    QPointer<TableStyle> m_tableStyle;
    QPointer<DocumentPrintSettings> m_printSettings;
    // The last recorded state of each style, in flag order, and of the
    // page set-up: the "before" of the next undo record.
    std::array<QString, StyleCount> m_styleTexts;
    QString m_printSettingsText;
    // Set while readDom() reads: the styles' signals change nothing here.
    bool m_reading = false;
    QString m_title;
    QString m_description;
    QImage m_preview;
    QPointer<DocumentObj> m_document;
};

} // namespace Orbel::Document

Q_DECLARE_OPERATORS_FOR_FLAGS(Orbel::Document::DocumentSettings::StyleTypes)
