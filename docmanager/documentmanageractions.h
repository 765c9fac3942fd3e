// The File commands of one document window, as its document manager made
// them. Every pointer is guarded: it stays null while its command was never
// made (its feature was off) and turns null when the object goes, so every
// user tests it first.
#pragma once

#include <QAction>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QShortcut>

namespace Orbel::DocMan {

struct DocumentManagerActions
{
    // Save first: the pie and context menus insert it.
    QPointer<QAction> save;
    QPointer<QAction> fileNew;
    QPointer<QAction> fileNewToolBarBlank;
    QPointer<QAction> fileOpen;
    QPointer<QAction> fileDownload;
    QPointer<QAction> fileImport;
    QPointer<QMenu> recentFilesMenu;

    QPointer<QAction> saveSnapshot;
    QPointer<QAction> saveQuickToolBar;
    QPointer<QAction> saveSnapshotQuickToolBar;
    QPointer<QAction> autoSaveQuickToolBar;
    QPointer<QAction> saveAs;
    QPointer<QAction> saveAsText;
    QPointer<QAction> saveAsMap;
    QPointer<QAction> saveActionMenu;
    QPointer<QMenu> saveActionMenuMenu;
    QPointer<QAction> saveToCloud;
    // Ctrl+S: on the window, so that it acts for this window only.
    QPointer<QShortcut> saveShortcut;

    // The export commands; each exists only while its writer is registered.
    QPointer<QAction> exportTextDocx;
    QPointer<QAction> exportOutlineDocx;
    QPointer<QAction> exportTextPptx;
    QPointer<QAction> exportTextPdf;
    QPointer<QAction> exportMapPdf;
    QPointer<QAction> exportMapBmp;
    QPointer<QAction> exportMapJpg;
    QPointer<QAction> exportMapPng;
    QPointer<QAction> exportMapSvg;
    QPointer<QAction> exportTextHtml;
    QPointer<QAction> exportTextCsv;
    QPointer<QAction> exportBibliographyXml;
    QPointer<QAction> exportOutlineHtml;
    // Commands that only carry a menu; they and their menus have no parent
    // and go with the manager's other commands.
    QPointer<QAction> textExporterMenu;
    QPointer<QAction> outlineExporterMenu;
    QPointer<QAction> mapExporterMenu;
    QPointer<QAction> exporterMenu;

    QPointer<QAction> saveAsTemplate;
    QPointer<QAction> batchConvert;
    QPointer<QAction> fileProperties;
    QPointer<QAction> saveSettings;

    // The import commands, switched by what the focused view accepts.
    QPointer<QAction> importAnyFile;
    QPointer<QAction> importIdeamapFile;
    QPointer<QAction> importInspirationFile;
    QPointer<QAction> importMindGeniusFile;
    QPointer<QAction> importMindViewFile;
    QPointer<QAction> importMindManagerFile;
    QPointer<QAction> importHtmlFile;
    QPointer<QAction> importCsvFile;
    QPointer<QAction> importTextFile;
    QPointer<QAction> importImageFile;
    QPointer<QAction> importSvgFile;
    QPointer<QAction> importRisFile;
    QPointer<QAction> importPubMedXmlFile;
    QPointer<QAction> importEnwFile;
    QPointer<QAction> importMsXmlBibFile;
    QPointer<QAction> imageImporterMenu;
    QPointer<QAction> textImporterMenu;
    QPointer<QAction> mmFileImporterMenu;
    QPointer<QAction> biblioImporter;
    QPointer<QAction> importerMenu;
    // The menus of the grouping commands above.
    QList<QPointer<QMenu>> groupingMenus;

    // The getting-started switch, checkable.
    QPointer<QAction> loadGettingStarted;
};

} // namespace Orbel::DocMan
