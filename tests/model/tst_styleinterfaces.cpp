/*
 * Compares the signals and slots that the style and settings classes expose through their
 * meta-objects with lists written out by hand. The data function fills one row per class, or per
 * class and method kind, with a static meta-object, a kind and the expected signatures. The test
 * function then reads the real signatures with the helpers at the top and compares the two lists
 * whole, so a method that is added, removed, renamed, moved or given other argument types fails
 * its row. Those rows need no style object; only the last test builds a DocumentSettings, to check
 * a cast by class name.
 */
#include "core/features/featuremanager.h"
#include "model/settings/documentprintsettings.h"
#include "model/settings/documentsettings.h"
#include "model/settings/documentsettingswatcher.h"
#include "model/style/ideamapstyle.h"
#include "model/style/imagestyle.h"
#include "model/style/presentationstyle.h"
#include "model/style/stylebase.h"
#include "model/style/tablestyle.h"
#include "model/style/textviewstyle.h"
#include "model/style/tocstyle.h"
#include "tests/support/testenvironment.h"

#include <QMetaMethod>
#include <QTest>

using namespace Orbel::Document;

namespace {

// The class's own methods of one kind in declaration order, as
// "name(Type,Type)".
QStringList ownMethods(const QMetaObject* meta, QMetaMethod::MethodType type)
{
    // Filtering keeps the relative order of the methods that match, but the position in this list
    // is no longer the method index. setIdeaFillColorPalette is entry 0 of the IdeaMapStyle slots
    // row, yet moc numbers signals ahead of slots, so it comes after the 54 signals and its index
    // is methodOffset() + 54.
    QStringList signatures;
    // Method indexes run on from base to derived class: methodCount() includes the inherited
    // methods, and methodOffset() is the first index that belongs to this class. Starting at 0
    // would put QObject's own signals and slots at the head of every list. A class that adds no
    // methods has equal offset and count, so the loop does not run and the list is empty.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // Other kinds are skipped without a trace, so a row that uses this overload can't tell
        // whether a method of another kind was added or moved.
        if (method.methodType() == type)
            signatures << QString::fromLatin1(method.methodSignature());
    }
    return signatures;
}

// Without a kind to filter by, signals, slots and invokable methods all appear, whatever their
// access, so a new private slot changes the result too. Here position i in the list is the method
// with index methodOffset() + i, which ties the expected lists directly to the indexes.
QStringList ownMethods(const QMetaObject* meta)
{
    QStringList signatures;
    // Must cover the same range as the filtering overload, or the two sorts of row would disagree
    // about which methods are a class's own.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        signatures << QString::fromLatin1(meta->method(i).methodSignature());
    return signatures;
}

// Lets a row give its expected list as plain literals in braces. Each literal has to be in Qt's
// normalized form, because the comparison is by text: no space after a comma, no parameter names,
// and a const reference written as the bare type, as in "stringChanged(int,QString)".
QStringList signatures(std::initializer_list<const char*> entries)
{
    QStringList list;
    // The order of the literals is kept, since it is half of what the rows check. Nothing is
    // sorted or freed of duplicates, so an entry written twice by mistake shows up as a
    // difference.
    for (const char* entry : entries)
        list << QString::fromLatin1(entry);
    return list;
}

} // namespace

// QtTest stores column values through the meta-type system, so this pointer type has to be
// declared before addColumn and QFETCH use it. The macro specializes a template of Qt's, which is
// why it stands outside the anonymous namespace.
Q_DECLARE_METATYPE(const QMetaObject*)

// Others connect to these classes by name and index: the order and the
// argument types are a contract.
class TestStyleInterfaces : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test function, so the create call has run by the
    // time the last test constructs its DocumentSettings. The rows of declarationOrder read only
    // static meta-objects.
    void initTestCase() { Orbel::FeatureMan::FeatureManager::create(); }

    // QtTest pairs this with declarationOrder by the _data suffix and runs that function once for
    // each row. To change an interface on purpose, change the class and its row together, and look
    // for callers that connect by the old signature or index.
    void declarationOrder_data()
    {
        // Each row streams its values in the order of these columns, and QtTest checks their types
        // against them as it goes. The column names are repeated in the QFETCH calls below and
        // must stay equal to them.
        QTest::addColumn<const QMetaObject*>("meta");
        // -1 can stand for no filter because the QMetaMethod::MethodType values start at 0. Rows
        // that do filter cast the enum to int, since the streamed type has to be exactly that of
        // the column.
        QTest::addColumn<int>("kind"); // -1 every method, else a QMetaMethod::MethodType
        QTest::addColumn<QStringList>("expected");

        // The smallest example of the contract: setName(QString) is entry 2, so its index is
        // methodOffset() + 2. A third signal in StyleBase would push it to 3, and would also move
        // every method of the classes derived from it, although their own rows would still pass.
        QTest::newRow("StyleBase") << &StyleBase::staticMetaObject << -1
                                   << signatures({ "nameChanged(QString)", "descriptionChanged(QString)",
                                                   "setName(QString)", "setDescription(QString)" });

        // The handlers do not follow the order of the signals throughout. tableStyleChanged() is
        // entry 8 and printSettingsChanged() entry 9, but onPrintSettingsChanged() is entry 22 and
        // onTableStyleChanged() entry 23. An index for a handler therefore can't be worked out by
        // adding a fixed distance to that of its signal.
        QTest::newRow("DocumentSettings")
            << &DocumentSettings::staticMetaObject << -1
            << signatures({ "ideaMapStyleChanged()", "imageStyleChanged()", "textViewStyleChanged()",
                            "bibStyleChanged()", "tocStyleChanged()", "presentationStyleChanged()",
                            "webExportStyleChanged()", "testwrightStyleChanged()", "tableStyleChanged()",
                            "printSettingsChanged()", "documentSettingsChanged()", "titleChanged(QString)",
                            "descriptionChanged(QString)", "previewChanged(QImage)", "onIdeaMapStyleChanged()",
                            "onImageStyleChanged()", "onTextViewStyleChanged()", "onBibStyleChanged()",
                            "onTocStyleChanged()", "onPresentationStyleChanged()", "onWebExportStyleChanged()",
                            "onTestwrightStyleChanged()", "onPrintSettingsChanged()", "onTableStyleChanged()" });

        // With a single entry expected, any further signal, slot or invokable method in this class
        // fails the row.
        QTest::newRow("DocumentSettingsWatcher") << &DocumentSettingsWatcher::staticMetaObject << -1
                                                 << signatures({ "handleVariableChanged(int,QString)" });

        // The signals carry int where the setters take enums: numberStyleChanged(int) against
        // setNumberStyle(Util::NumberStyle). A connection made with the SIGNAL and SLOT strings
        // can't join those two, because the argument types have to match.
        QTest::newRow("ImageStyle")
            << &ImageStyle::staticMetaObject << -1
            << signatures({ "sameNumberStylesChanged(bool)", "numberStyleChanged(int)", "imageSetChanged(int)",
                            "stringChanged(int,QString)", "defaultImageSetNameChanged(QString)",
                            "setSameNumberStyles(bool)", "setNumberStyle(Util::NumberStyle)",
                            "setImageSets(QList<ImageSet>)", "setString(ImageStyleStringId,QString)",
                            "setStrings(QStringList)", "setDefaultImageSetName(QString)" });

        // Close to the ImageStyle list but not index for index: setTableSet(TableSet) has no
        // counterpart there, so setString is entry 9 here and entry 8 in ImageStyle. The entries
        // before it line up, those after it are one apart.
        QTest::newRow("TableStyle")
            << &TableStyle::staticMetaObject << -1
            << signatures({ "sameNumberStylesChanged(bool)", "numberStyleChanged(int)", "tableSetChanged(int)",
                            "stringChanged(int,QString)", "defaultTableSetNameChanged(QString)",
                            "setSameNumberStyles(bool)", "setNumberStyle(Util::NumberStyle)",
                            "setTableSets(QList<TableSet>)", "setTableSet(TableSet)",
                            "setString(TableStyleStringId,QString)", "setStrings(QStringList)",
                            "setDefaultTableSetName(QString)" });

        // The 21 signals and 21 setters run in the same order, so the setter for signal i is entry
        // i + 21: presentationLoopChanged is 11 and setPresentationLoop is 32. A new property
        // needs an entry in both halves, and even a signal added last among the signals moves all
        // the setters by one.
        QTest::newRow("PresentationStyle")
            << &PresentationStyle::staticMetaObject << -1
            << signatures({ "presentationUseFullScreenChanged(bool)",
                            "presentationFitMapIntoWindowChanged(bool)",
                            "presentationUseRotationChanged(bool)",
                            "presentationAnimateRotationChanged(bool)",
                            "presentationHighlightCurrentIdeaChanged(bool)",
                            "presentationHighlightCurrentIdeaColorChanged(QColor)",
                            "presentationHighlightCurrentIdeaLineWidthChanged(int)",
                            "presentationGrabMouseControlChanged(bool)",
                            "presentationClickActionStyleChanged(int)",
                            "presentationAnimationTimeChanged(int)",
                            "presentationAutomaticChanged(bool)",
                            "presentationLoopChanged(bool)",
                            "presentationIdeaWaitChanged(int)",
                            "presentationActiveIdeaAngleChanged(int)",
                            "presentationControlPanelPositionChanged(int)",
                            "presentationUse3DTiltChanged(bool)",
                            "presentationSplitterLayoutChanged(int)",
                            "presentationIconSizeChanged(int)",
                            "presentationShowTextViewChanged(bool)",
                            "presentationShowCurrentIdeaInTextViewOnlyChanged(bool)",
                            "presentationTextViewScalePercentChanged(int)",
                            "setPresentationUseFullScreen(bool)",
                            "setPresentationFitMapIntoWindow(bool)",
                            "setPresentationUseRotation(bool)",
                            "setPresentationAnimateRotation(bool)",
                            "setPresentationHighlightCurrentIdea(bool)",
                            "setPresentationHighlightCurrentIdeaColor(QColor)",
                            "setPresentationHighlightCurrentIdeaLineWidth(int)",
                            "setPresentationGrabMouseControl(bool)",
                            "setPresentationClickActionStyle(int)",
                            "setPresentationAnimationTime(int)",
                            "setPresentationAutomatic(bool)",
                            "setPresentationLoop(bool)",
                            "setPresentationIdeaWait(int)",
                            "setPresentationActiveIdeaAngle(int)",
                            "setPresentationControlPanelPosition(Global::Enums::ControlPanelPosition)",
                            "setPresentationUse3DTilt(bool)",
                            "setPresentationSplitterLayout(Global::Enums::SplitterLayout)",
                            "setPresentationIconSize(UIUtil::IconSizeEnum::IconSize)",
                            "setPresentationShowTextView(bool)",
                            "setPresentationShowCurrentIdeaInTextViewOnly(bool)",
                            "setPresentationTextViewScalePercent(int)" });

        // Overloads are separate methods with their own indexes. The palette signals with a list
        // come as fill, text, line in entries 0 to 2, while those without arguments come as fill,
        // line, text in entries 3 to 5. Swapping them to match would change the indexes.
        QTest::newRow("IdeaMapStyle signals")
            << &IdeaMapStyle::staticMetaObject << int(QMetaMethod::Signal)
            << signatures({ "ideaFillColorPaletteChanged(QList<QColor>)",
                            "ideaTextColorPaletteChanged(QList<QColor>)",
                            "ideaLineColorPaletteChanged(QList<QColor>)",
                            "ideaFillColorPaletteChanged()",
                            "ideaLineColorPaletteChanged()",
                            "ideaTextColorPaletteChanged()",
                            "ageColorsChanged(QColor,QColor)",
                            "ageNoOfMinsChanged(int)",
                            "selectedItemLineWidthChanged(int)",
                            "ideaFillColorChanged(int,QColor)",
                            "ideaTextColorChanged(int,QColor)",
                            "ideaLineColorChanged(int,QColor)",
                            "defaultIdeaFillColorChanged(QColor)",
                            "defaultIdeaTextColorChanged(QColor)",
                            "defaultIdeaLineColorChanged(QColor)",
                            "defaultIdeaUseAutomaticFillColorChanged(bool)",
                            "defaultIdeaUseAutomaticTextColorChanged(bool)",
                            "defaultIdeaUseAutomaticLineColorChanged(bool)",
                            "defaultIdeaUseAutomaticNoLineColorChanged(bool)",
                            "showNumberLabelsChanged(bool)",
                            "showIdeaTypeLabelChanged(IdeaNodeType,bool)",
                            "showLocksChanged(bool)",
                            "showIdeaPointsChanged(bool)",
                            "showWordCountChanged(bool)",
                            "labelsSizeChanged(int)",
                            "showModifiedAgeChanged(bool)",
                            "defaultIdeaFontChanged(QFont)",
                            "defaultSubtreeLayoutChanged(SubtreeLayout)",
                            "ideaColorAlgorithmChanged(int)",
                            "ideaStatusMarkerChanged(int,QString,QString)",
                            "ideaStatusMarkerTextChanged(int,QString)",
                            "ideaStatusMarkerFileNameChanged(int,QString)",
                            "defaultIdeaShapeUuidChanged(QUuid)",
                            "defaultIdeaShapeNameChanged(QString)",
                            "defaultIdeaTitleAlignmentChanged(int)",
                            "defaultIdeaFitTitleOptionChanged(int)",
                            "defaultLinkFillColorChanged(QColor)",
                            "defaultLinkTextColorChanged(QColor)",
                            "defaultLinkLineWidthChanged(int)",
                            "defaultLinkLineColorChanged(QColor)",
                            "defaultLinkArrowStyleChanged(int)",
                            "defaultLinkTitleLocationChanged(int)",
                            "defaultLinkDirectionChanged(int)",
                            "defaultLinkLineStyleChanged(int)",
                            "defaultLinkArrowSizeChanged(int)",
                            "defaultLinkLinePenStyleChanged(Qt::PenStyle)",
                            "defaultLinkFontChanged(QFont)",
                            "dottedReferenceLinkChanged(bool)",
                            "constantLinkWidthFactorChanged(double)",
                            "graduatedLinkWidthFactorChanged(double)",
                            "defaultLinkLineAlgorithmChanged(int)",
                            "defaultLinkLineWidthStyleChanged(LineWidthStyle)",
                            "defaultLinkTitleFillColorAlgorithmChanged(int)",
                            "defaultLinkTitleTextColorAlgorithmChanged(int)" });

        // Slots do not pair with signals by position or by count: the size, underline, bold,
        // italic and family setters have no signals of their own in the row above, which has one
        // defaultIdeaFontChanged(QFont). setAgeColors takes a single std::pair, so the comma
        // inside it does not separate arguments, whereas ageColorsChanged carries two colors.
        QTest::newRow("IdeaMapStyle slots")
            << &IdeaMapStyle::staticMetaObject << int(QMetaMethod::Slot)
            << signatures({ "setIdeaFillColorPalette(QList<QColor>)",
                            "setIdeaLineColorPalette(QList<QColor>)",
                            "setIdeaTextColorPalette(QList<QColor>)",
                            "setAgeColors(std::pair<QColor,QColor>)",
                            "setAgeNoOfMins(int)",
                            "setSelectedItemLineWidth(int)",
                            "setDefaultSubtreeLayout(SubtreeLayout)",
                            "setLabelsSize(int)",
                            "setShowLocks(bool)",
                            "setShowNumberLabels(bool)",
                            "setShowIdeaPoints(bool)",
                            "setShowWordCount(bool)",
                            "setShowModifiedAge(bool)",
                            "setDefaultIdeaFont(QFont)",
                            "setDefaultIdeaFontSize(int)",
                            "setDefaultIdeaFontUnderline(bool)",
                            "setDefaultIdeaFontBold(bool)",
                            "setDefaultIdeaFontItalic(bool)",
                            "setDefaultIdeaFontFamily(QString)",
                            "adjustDefaultIdeaFontSize(double)",
                            "setDefaultIdeaTitleAlignment(IdeaTitleLocation)",
                            "setDefaultIdeaFitTitleOption(FitTitleOption)",
                            "setIdeaColorAlgorithm(IdeaColorAlgorithm)",
                            "setDefaultIdeaFillColor(QColor)",
                            "setIdeaFillColor(int,QColor)",
                            "setDefaultIdeaUseAutomaticFillColor(bool)",
                            "setDefaultIdeaTextColor(QColor)",
                            "setIdeaTextColor(int,QColor)",
                            "setDefaultIdeaUseAutomaticTextColor(bool)",
                            "setDefaultIdeaLineColor(QColor)",
                            "setIdeaLineColor(int,QColor)",
                            "setDefaultIdeaUseAutomaticLineColor(bool)",
                            "setDefaultIdeaUseAutomaticNoLineColor(bool)",
                            "setIdeaStatusMarkerTextList(QStringList)",
                            "setIdeaStatusMarkerFileNameList(QStringList)",
                            "setIdeaStatusMarker(int,QString,QString)",
                            "setIdeaStatusMarkerText(int,QString)",
                            "setIdeaStatusMarkerFileName(int,QString)",
                            "setDefaultIdeaShapeUuid(QUuid)",
                            "setDefaultIdeaShapeName(QString)",
                            "setDefaultLinkFillColor(QColor)",
                            "setDefaultLinkTextColor(QColor)",
                            "setDefaultLinkLineWidth(int)",
                            "setDefaultLinkLineColor(QColor)",
                            "setDefaultLinkArrowStyle(ArrowStyle)",
                            "setDefaultLinkTitleLocation(LinkTitleLocation)",
                            "setDefaultLinkDirection(Direction)",
                            "setDefaultLinkLineStyle(LineStyle)",
                            "setDefaultLinkLinePenStyle(Qt::PenStyle)",
                            "setDefaultLinkArrowSize(int)",
                            "setDefaultLinkFont(QFont)",
                            "setDottedReferenceLink(bool)",
                            "setConstantLinkWidthFactor(double)",
                            "setGraduatedLinkWidthFactor(double)",
                            "setDefaultLinkLineColorAlgorithm(LinkLineColorAlgorithm)",
                            "setDefaultLinkLineWidthStyle(LineWidthStyle)",
                            "setDefaultLinkTitleFillColorAlgorithm(LinkTitleFillColorAlgorithm)",
                            "setDefaultLinkTitleTextColorAlgorithm(LinkTitleTextColorAlgorithm)" });

        // Only signals are compared in this row. levelTypeChanged(int,QString) and
        // levelTypesChanged(QStringList) differ by one letter in name but are two entries, and the
        // header and footer groups keep the order left, centre, right, start page.
        QTest::newRow("TextViewStyle signals")
            << &TextViewStyle::staticMetaObject << int(QMetaMethod::Signal)
            << signatures({ "includeLabelNumbersInTextChanged(bool)",
                            "includeIdeaTitlesInTextChanged(bool)",
                            "ideaTitlesMaxLevelChanged(int)",
                            "labelNumbersMaxLevelChanged(int)",
                            "ideaTitlesUseColorChanged(bool)",
                            "ideaTitlesUseTextColorChanged(bool)",
                            "ideaTitlesUseFillColorChanged(bool)",
                            "textViewTextFontChanged(QFont)",
                            "textViewTextColorChanged(QColor)",
                            "textViewPastedTextFontChanged(QFont)",
                            "textViewPastedTextColorChanged(QColor)",
                            "textViewHeadingFontChanged(int,QFont)",
                            "textViewHeadingColorChanged(int,QColor)",
                            "textViewHeadingStyleChanged(QString)",
                            "textViewBackgroundColorChanged(QColor)",
                            "textViewFindBackgroundColorChanged(QColor)",
                            "textViewFindTextColorChanged(QColor)",
                            "textViewSelectionBackgroundColorChanged(QColor)",
                            "textViewSelectionTextColorChanged(QColor)",
                            "brokenLinkColorChanged(QColor)",
                            "textViewParagraphIndentChanged(int)",
                            "textViewLineHeightChanged(int)",
                            "showParagraphStructureChanged(bool)",
                            "paragraphStructureStyleChanged(int)",
                            "paragraphStructureElementColorChanged(int,QColor)",
                            "insertPageBreakChanged(bool)",
                            "insertPageBreakLevelChanged(int)",
                            "levelTypeChanged(int,QString)",
                            "levelTypesChanged(QStringList)",
                            "inTextDirectRefMacroChanged(QString)",
                            "inTextIndirectRefMacroChanged(QString)",
                            "headerLeftChanged(QString)",
                            "headerCentreChanged(QString)",
                            "headerRightChanged(QString)",
                            "headerStartPageChanged(int)",
                            "footerLeftChanged(QString)",
                            "footerCentreChanged(QString)",
                            "footerRightChanged(QString)",
                            "footerStartPageChanged(int)",
                            "swapHeaderFooterLeftRightChanged(bool)",
                            "headerFontChanged(QFont)",
                            "headerColorChanged(QColor)",
                            "footerFontChanged(QFont)",
                            "footerColorChanged(QColor)",
                            "headerAddHorizontalLineChanged(bool)",
                            "footerAddHorizontalLineChanged(bool)" });

        // Spelling counts letter for letter: the signals say Lable and Colum where the setters say
        // Label and Column. Code that connects by string has to use the same spellings, so a
        // rename reaches beyond the class and this row.
        QTest::newRow("TOCStyle")
            << &TOCStyle::staticMetaObject << -1
            << signatures({ "includeIdeaTypeInTOCChanged(int,bool)",
                            "ideaTypeUsesLabelChanged(int,bool)",
                            "maxTOCLevelChanged(int)",
                            "indentTOCLevelChanged(bool)",
                            "dropTrailingDotInTOCChanged(bool)",
                            "useFullLableNumberInTOCChanged(bool)",
                            "labelNumberColumWidthInTOCChanged(int)",
                            "titleColumWidthInTOCChanged(int)",
                            "pageNumberColumWidthInTOCChanged(int)",
                            "showWordCountMaxLevelChanged(int)",
                            "setIncludeIdeaTypeInTOC(IdeaNodeType,bool)",
                            "setIncludeIdeaTypeInTOCList(QList<std::pair<IdeaNodeType,bool>>)",
                            "setIdeaTypeUsesLabel(IdeaNodeType,bool)",
                            "setIdeaTypeUsesLabelList(QList<std::pair<IdeaNodeType,bool>>)",
                            "setMaxTOCLevel(int)",
                            "setIndentTOCLevel(bool)",
                            "setDropTrailingDotInTOC(bool)",
                            "setUseFullLabelNumberInTOC(bool)",
                            "setLabelNumberColumnWidthInTOC(int)",
                            "setTitleColumnWidthInTOC(int)",
                            "setPageNumberColumnWidthInTOC(int)",
                            "setShowWordCountMaxLevel(int)" });

        // Types appear as the class declaration spells them, so UnitsEnums::UnitMeasure has no
        // Orbel prefix. Qualifying the type differently in the header changes the signature text
        // and fails the row, even though the C++ type stays the same.
        QTest::newRow("PrintSettings")
            << &Orbel::UIUtil::PrintSettings::staticMetaObject << -1
            << signatures({ "dirtyChanged(bool)", "marginRightChanged(double)", "marginLeftChanged(double)",
                            "marginTopChanged(double)", "marginBottomChanged(double)",
                            "printUnitMeasureChanged(UnitsEnums::UnitMeasure)",
                            "paperSizeChanged(QPageSize::PageSizeId)",
                            "pageOrientationChanged(PrinterEnums::PageOrientation)", "setIsDirty(bool)",
                            "setDirty()", "setMarginRight(double)", "setMarginLeft(double)", "setMarginTop(double)",
                            "setMarginBottom(double)", "setPrintUnitMeasure(UnitsEnums::UnitMeasure)",
                            "setPaperSize(QPageSize::PageSizeId)",
                            "setPageOrientation(PrinterEnums::PageOrientation)" });

        // The document's print settings add nothing to the interface.
        QTest::newRow("DocumentPrintSettings") << &DocumentPrintSettings::staticMetaObject << -1 << QStringList();
    }

    // Runs once per row and stops at that row's first failure; the other rows still run, so one
    // pass shows every class whose interface has changed.
    void declarationOrder()
    {
        QFETCH(const QMetaObject*, meta);
        QFETCH(int, kind);
        QFETCH(QStringList, expected);
        const QStringList actual =
            kind < 0 ? ownMethods(meta) : ownMethods(meta, QMetaMethod::MethodType(kind));
        // The whole lists are compared, order included. On failure QtTest reports either that the
        // sizes differ or the first index at which the entries do, which points to where a method
        // was moved or retyped.
        QCOMPARE(actual, expected);
    }

    // Settings dialogs reach the container part through the meta-object.
    void documentSettingsCastsToItsContainer()
    {
        // Null is passed for all three arguments because the test looks only at the type of the
        // object and the address of its base part, not at any settings.
        DocumentSettings settings(nullptr, nullptr, nullptr);
        // The lookup compares class names as text and gives null for a name it does not know. The
        // string has no Orbel prefix, so it is not interchangeable with the qualified C++ name
        // used in the next line.
        void* container = settings.qt_metacast("UIUtil::SettingsContainer");
        // The inner cast has to come first. A base part may lie at another address than the object
        // itself, and static_cast to the base applies that shift; going straight from &settings to
        // void* would lose it. A null result from the lookup fails here as well.
        QCOMPARE(container, static_cast<void*>(static_cast<Orbel::UIUtil::SettingsContainer*>(&settings)));
    }
};

// Since the Q_OBJECT class is defined in a .cpp file, its moc output is included after it, where
// the class is complete.
ORBEL_TEST_GUILESS_MAIN(TestStyleInterfaces)
#include "tst_styleinterfaces.moc"
