// Shows the widgets of the idea editors, dialogs and home page as a user
// sees them and saves a picture of each beside the test executable
// ("widget-screens-<platform>/"), for a person to look at. Run offscreen in the test
// run and once more on a real X server (Xvfb), where the pictures are taken
// from the screen.
#include "core/uiutil/resourcecontainer.h"
#include "media/markup/imgtag.h"
#include "tests/support/testenvironment.h"
#include "tests/widgets/helper_widgetservices.h"
#include "widgets/controls/flowlayout.h"
#include "widgets/controls/highlighterpentoolbuttonmenu.h"
#include "widgets/controls/liststyletoolbuttonmenu.h"
#include "widgets/controls/spellcheckertoolbuttonmenu.h"
#include "widgets/controls/thumbwheel.h"
#include "widgets/dialogs/filltextoutlinecolorpalettedialogimpl.h"
#include "widgets/dialogs/hyperlinkeditdialog.h"
#include "widgets/dialogs/hyperlinkeditdialogclient.h"
#include "widgets/dialogs/hyperlinkeditwidget.h"
#include "widgets/dialogs/imagelinkeditdialog.h"
#include "widgets/dialogs/imagelinkeditdialogclient.h"
#include "widgets/images/dropshadowpixmap.h"
#include "widgets/images/waitingspinnerimage.h"
#include "widgets/windows/mainwidget.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

using Orbel::Test::WidgetServices;

namespace {

// mkpath() also succeeds when the folder is already there, so saveScreen() can call this for each
// picture.
QString screensFolder()
{
    // One folder per platform: the two runs may go at once.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/widget-screens-")
        + QGuiApplication::platformName();
    QDir().mkpath(folder);
    return folder;
}

// "xcb" is the name of Qt's X11 platform plugin; a virtual X server such as Xvfb counts as a real
// screen here too.
bool onRealScreen()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The widget as the screen shows it (on X, the window's pixels; offscreen,
// the widget drawn), saved under the name. True when the picture shows
// more than one colour.
bool saveScreen(QWidget* widget, const QString& name)
{
    QImage image;
    // Only a top-level widget with a native window can be grabbed from the screen, and
    // windowHandle() is null until that window has been created. Other widgets leave the image
    // null and take the path below.
    if (onRealScreen() && widget->isWindow() && widget->windowHandle()) {
        QScreen* screen = widget->windowHandle()->screen();
        image = screen->grabWindow(widget->winId()).toImage();
    }
    // Reached offscreen, and also on X when the screen grab gave nothing. QWidget::grab() renders
    // the widget itself and needs no visible window.
    if (image.isNull())
        image = widget->grab().toImage();
    // Saved before the colours are compared, so the picture is there to look at even when the test
    // then fails.
    image.save(screensFolder() + QLatin1Char('/') + name + QStringLiteral(".png"));
    // The centre pixel is the reference and every third pixel in both directions is compared with
    // it. A 460 by 340 picture has its reference at (230, 170) and at most 154 by 114 samples; the
    // first different one ends the search.
    const QRgb first = image.pixel(image.width() / 2, image.height() / 2);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

// Call this before saveScreen(), so that the window is on the screen when its picture is taken. A
// failed QVERIFY marks the test as failed but returns only from this helper, so the caller goes on
// to its next line.
void showAndWait(QWidget* widget)
{
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    // Handles events still waiting after the window is exposed, such as layout and paint requests,
    // so the picture shows the settled widget.
    QApplication::processEvents();
}

// An edit widget that supplies its own data: the base class asks for title, text, picture and
// address through virtual functions, answered here with fixed samples. Only the address can
// change; the other setters drop what they are given.
class LinkOwner : public Orbel::OrbelUtil::HyperlinkEditWidget
{
public:
    LinkOwner()
        : HyperlinkEditWidget(true, true, true, true)
    {
    }
    QUrl link = QUrl("https://www.example.org/map?id=7");
    void setTitle(const QString&) override {}
    QString title() override { return QStringLiteral("Project web site"); }
    QImage image() override
    {
        QImage picture(120, 80, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 120, 80);
        gradient.setColorAt(0, QColor(0x2b, 0x78, 0xd0));
        gradient.setColorAt(1, QColor(0xf2, 0xbf, 0x16));
        // The gradient covers the whole picture, which matters because a new QImage of this kind
        // starts with undefined pixels.
        painter.fillRect(picture.rect(), gradient);
        return picture;
    }
    QString text() override
    {
        return QStringLiteral("<p>The <b>project</b> pages: plans, minutes and the <i>shared</i> files.</p>");
    }
    void setUrl(const QUrl& url) override
    {
        // Stored before the base class is told, so a call to url() made while it handles the
        // change already gets the new address.
        link = url;
        handleUrlChanged(url);
    }
    QUrl url() override { return link; }
    void setFileContained(bool) override {}
    bool fileContained() override { return false; }
    bool fileCanBeContained() override { return true; }
    bool isLocked() override { return false; }
    void setFileBlob(const QByteArray&) override {}
    QByteArray fileBlob() override { return {}; }
    QString defaultFolder() override { return QDir::homePath(); }
    QString documentPath() override { return QString(); }
    QMap<QUuid, QString> ideaTargets() override
    {
        // The ids are new at each call and QMap sorts by key, so the order of the two names can
        // differ from call to call, and an id kept from one call is not found in the next.
        return { { QUuid::createUuid(), QStringLiteral("Plans") }, { QUuid::createUuid(), QStringLiteral("Minutes") } };
    }
    void launch() override {}
};

// The counterpart for the dialog: a client that answers with a mail address instead of a web
// address and discards all edits.
class LinkClient : public Orbel::OrbelUtil::HyperlinkEditDialogClient
{
public:
    QString title() override { return QStringLiteral("Write to the editor"); }
    QUrl url() override { return QUrl("mailto:editor@example.org"); }
    bool fileContained() override { return false; }
    QByteArray fileBlob() override { return {}; }
    QMap<QUuid, QString> ideaTargets() override { return { { QUuid::createUuid(), QStringLiteral("Plans") } }; }
    bool isLocked() override { return false; }
    void setTitle(const QString&) override {}
    void setUrl(const QUrl&) override {}
    void setFileContained(bool) override {}
    void setFileBlob(const QByteArray&) override {}
    QString defaultFolder() override { return QDir::homePath(); }
    QString documentPath() override { return QString(); }
    QObject* changeNotifier() override { return nullptr; }
};

// Supplies an image tag that refers to its picture by name. The name must match the one under
// which imageLinkDialog() adds the picture to the resource container.
class ImageClient : public Orbel::OrbelUtil::ImageLinkEditDialogClient
{
public:
    Orbel::UIUtil::ImgTag imageTag(bool* contained) override
    {
        *contained = true;
        return Orbel::UIUtil::ImgTag(QStringLiteral("<img src=\"sunset\" align=\"left\">"));
    }
    void setImageTag(const Orbel::UIUtil::ImgTag&) override {}
    QString defaultFolder() override { return QDir::homePath(); }
    QString documentPath() override { return QString(); }
};

} // namespace

// The tests share one course: build a widget with sample content, show it, save its picture. The
// check only asks for more than one colour, which catches a blank window; whether the widget looks
// right is for the person viewing the pictures.
class TestWidgetScreens : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WidgetServices> m_services;

private slots:
    void init() { m_services = std::make_unique<WidgetServices>(Orbel::UIUtil::IconSizeEnum::Small); }
    // Runs after the test's local widgets are gone, and before the next init() builds its own
    // services, so two sets do not overlap.
    void cleanup() { m_services.reset(); }

    void hyperlinkWidget()
    {
        LinkOwner owner;
        // Called on the finished object, where virtual calls reach the answers of LinkOwner. Calls
        // made from the base constructor would not, because the derived part does not exist yet at
        // that point.
        owner.init();
        owner.resize(460, 340);
        showAndWait(&owner);
        QVERIFY(saveScreen(&owner, QStringLiteral("hyperlink-widget")));
    }

    void hyperlinkDialog()
    {
        QWidget parent;
        LinkClient client;
        // The call has to return while the dialog is still open, since the next lines show it and
        // take its picture through client.dialog().
        client.openHyperlinkEditDialog(true, true, true, &parent, false, Qt::Dialog);
        showAndWait(client.dialog());
        QVERIFY(saveScreen(client.dialog(), QStringLiteral("hyperlink-dialog")));
    }

    void imageLinkDialog()
    {
        // Declared before the client, so it is destroyed after it; the dialog is given only a
        // pointer to this container.
        Orbel::UIUtil::ResourceContainer resources;
        QImage sunset(320, 200, QImage::Format_RGB32);
        QPainter painter(&sunset);
        QLinearGradient sky(0, 0, 0, 200);
        sky.setColorAt(0, QColor(0x37, 0x43, 0x4f));
        // In a picture 200 pixels high this colour stop lies at y = 140. The sun is centred at y =
        // 150 with a radius of 40, so it spans 110 to 190 and covers the brightest band.
        sky.setColorAt(0.7, QColor(0xee, 0x8a, 0x17));
        sky.setColorAt(1, QColor(0xd6, 0x3b, 0x32));
        painter.fillRect(sunset.rect(), sky);
        painter.setBrush(QColor(0xf2, 0xbf, 0x16));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(160, 150), 40, 40);
        // Ends the painting before the image is handed on. The painter would otherwise stay active
        // on it until the end of the function, while the container takes the image.
        painter.end();
        resources.addImage(QStringLiteral("sunset"), sunset);
        QWidget parent;
        ImageClient client;
        client.openImageLinkEditDialog(true, true, true, &resources, &parent, false, Qt::Dialog);
        showAndWait(client.dialog());
        QVERIFY(saveScreen(client.dialog(), QStringLiteral("image-link-dialog")));
    }

    void paletteDialog()
    {
        Orbel::UIUtil::FillTextOutlineColorPaletteDialogImpl dialog(nullptr, Qt::Dialog);
        QList<QColor> fill, text, outline;
        // Builds three lists of twelve, in which equal positions belong to one hue. The hues are
        // 30 degrees apart, from 0 to 330; a thirteenth would be 360, outside the range fromHsv()
        // accepts. Text is black at positions 0, 3, 6 and 9 and a dark shade of the hue elsewhere.
        for (int i = 0; i < 12; ++i) {
            fill << QColor::fromHsv(i * 30, 90, 250);
            text << (i % 3 == 0 ? QColor(Qt::black) : QColor::fromHsv(i * 30, 255, 90));
            outline << QColor::fromHsv(i * 30, 200, 160);
        }
        QVERIFY(dialog.setPalettes(fill, text, outline, nullptr, QString(), QString(), QString()));
        dialog.setWindowTitle(QStringLiteral("Idea Color palette"));
        showAndWait(&dialog);
        QVERIFY(saveScreen(&dialog, QStringLiteral("palette-dialog")));
    }

    void thumbWheels()
    {
        QWidget panel;
        auto* layout = new QHBoxLayout(&panel);
        // Keeps the default orientation in a box 24 wide and 160 high. The second wheel is set to
        // horizontal, so its width and height are swapped.
        auto* tilt = new Orbel::UIUtil::ThumbWheel(&panel);
        tilt->setFixedSize(24, 160);
        tilt->setValue(30);
        auto* turn = new Orbel::UIUtil::ThumbWheel(&panel);
        turn->setWheelOrientation(Qt::Horizontal);
        turn->setWrapping(true);
        turn->setFixedSize(160, 24);
        turn->setValue(-45);
        layout->addWidget(tilt);
        layout->addWidget(turn, 0, Qt::AlignBottom);
        showAndWait(&panel);
        QVERIFY(saveScreen(&panel, QStringLiteral("thumb-wheels")));
    }

    // Shows three tool bars in a frame too narrow to hold them side by side, with a text editor in
    // the middle and a status bar below.
    void editorFrameWithThreeRows()
    {
        Orbel::OrbelWidgets::MainWidget editor(nullptr, true, false, true);
        editor.setToolBarIconSize(22);
        auto* text = new QTextEdit(&editor);
        text->setHtml(QStringLiteral("<h3>Idea text</h3><p>The tool bars wrap to the editor's width.</p>"));
        editor.setCentralWidget(text);
        QToolBar* file = editor.createToolBar(QStringLiteral("File Actions"));
        for (const char* name : { "open", "save", "close" })
            file->addAction(Orbel::IconDB::IconDatabase::Instance()->icon(QString::fromLatin1(name)), QString::fromLatin1(name));
        QToolBar* font = editor.createToolBar(QStringLiteral("Font Actions"));
        for (const char* name : { "bold", "italic", "underline", "alignleft", "aligncenter", "alignright" })
            font->addAction(Orbel::IconDB::IconDatabase::Instance()->icon(QString::fromLatin1(name)), QString::fromLatin1(name));
        QToolBar* style = editor.createToolBar(QStringLiteral("Style Actions"));
        style->addWidget(new Orbel::OrbelWidgets::ListStyleToolButtonMenu(style));
        // The same 22 as the tool bar icon size set above; change both together to keep this
        // button in step with its neighbours.
        style->addWidget(new Orbel::OrbelWidgets::HighlighterPenToolButtonMenu(style, 22));
        style->addWidget(new Orbel::OrbelWidgets::SpellCheckerToolButtonMenu(style, true, true));
        editor.statusBar()->showMessage(QStringLiteral("Ready"));
        // The three file and six font icons alone take 9 x 22 = 198 of the 200 pixels, which
        // leaves 2 for all button margins, so these two bars cannot share a row. A wider frame
        // would no longer show the wrapping.
        editor.resize(200, 260);
        showAndWait(&editor);
        QVERIFY(saveScreen(&editor, QStringLiteral("editor-frame")));
    }

    void spinnerAndShadows()
    {
        Orbel::UIUtil::WaitingSpinnerImage spinner(QSize(128, 128));
        spinner.setColor(QColor(0x2b, 0x78, 0xd0));
        QWidget panel;
        // With no selector the rule also reaches the child labels. The dark background is what
        // lets the white shadows of the icons stand out.
        panel.setStyleSheet(QStringLiteral("background: #37434f"));
        auto* layout = new QHBoxLayout(&panel);
        auto* spin = new QLabel(&panel);
        // The label gets a copy of one frame, so the spinner stands still in the picture.
        spin->setPixmap(QPixmap::fromImage(spinner.image()));
        layout->addWidget(spin);
        for (const char* name : { "hyperlink", "filelink", "weblink", "maillink", "mindmap", "launch" }) {
            auto* label = new QLabel(&panel);
            label->setPixmap(Orbel::UIUtil::dropShadowPixmap(
                Orbel::IconDB::IconDatabase::Instance()->icon(QString::fromLatin1(name)).pixmap(32, 32), Qt::white,
                4, QPointF(1.5, 1.5)));
            layout->addWidget(label);
        }
        showAndWait(&panel);
        QVERIFY(saveScreen(&panel, QStringLiteral("spinner-and-shadows")));
    }

    // The direction travels as an int, and the test casts it back to Qt::LayoutDirection.
    void flowLayoutBothWays_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("left-to-right") << int(Qt::LeftToRight);
        QTest::newRow("right-to-left") << int(Qt::RightToLeft);
    }

    void flowLayoutBothWays()
    {
        QFETCH(int, direction);
        QWidget panel;
        panel.setLayoutDirection(Qt::LayoutDirection(direction));
        // Margins of 8 on both sides leave 314 of the panel's 330 pixels for a row of buttons.
        auto* layout = new Orbel::UIUtil::FlowLayout(&panel, QMargins(8, 8, 8, 8), 6);
        const QStringList names = { "Recent", "Templates", "Examples", "A longer document name", "Map",
                                    "Essay outline", "Notes", "Reading list" };
        for (const QString& name : names)
            layout->addWidget(new QPushButton(name, &panel));
        panel.resize(330, 160);
        showAndWait(&panel);
        // The row's tag becomes part of the file name, as in "flow-layout-left-to-right.png". Tags
        // must therefore be distinct and usable in a file name, or one row would overwrite the
        // picture of another.
        QVERIFY(saveScreen(&panel, QStringLiteral("flow-layout-") + QString::fromLatin1(QTest::currentDataTag())));
    }
};

ORBEL_TEST_MAIN(TestWidgetScreens)
#include "tst_widgetscreens.moc"
