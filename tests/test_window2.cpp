// The About and welcome window: its look, its two modes, its links and its
// version label.
#define QTEST_QPA_MOUSE_HANDLING // mouse events take the real path, enter and leave included

#include "app.h"
#include "canvas.h"
#include "checkedcall.h"
#include "maker.h"
#include "menubar1.h"
#include "modalrun.h"
#include "picture.h"
#include "resourcefolder.h"
#include "scriptedperson.h"
#include "window2.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimer>

using testsupport::ModalResult;
using testsupport::ModalStep;
using testsupport::runModal;

namespace {

// Clicks a point of the window (window coordinates).
void clickWindowAt(const QPoint& point) {
    // existing() only looks the window up and gives null when there is none, so a click meant for
    // a window that has already gone fails here and does not bring a new one into being. A failed
    // QVERIFY leaves this helper alone, not the test that called it.
    Window2* window = Window2::existing();
    QVERIFY(window);
    // The click goes to the native window, not to a widget, so Qt itself picks the control under
    // the point. That is what lets the tests tell a label that takes the click from one that
    // passes it on.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
}

// Clicks the middle of one of the window's controls.
void clickControl(const QString& name) {
    Window2* window = Window2::existing();
    QVERIFY(window);
    auto* control = window->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    // geometry() is relative to the parent, and the controls are direct children of the window, so
    // its centre is already a window coordinate. For StaticText2 at (225, 106), 183 by 16, the
    // click lands on (316, 113).
    TAMSA_CHECKED(clickWindowAt(control->geometry().center()));
}

void doubleClickControl(const QString& name) {
    Window2* window = Window2::existing();
    QVERIFY(window);
    auto* control = window->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    // This delivers two full presses to the same point, which is why the double-click row of the
    // link test expects two log entries.
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, control->geometry().center());
}

// A point of the white background that no control covers.
const QPoint kBackground(150, 100);

QColor textColour(const QLabel* label) {
    // QLabel paints its text in the WindowText role, so the link highlight has to show up there.
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// All tests share the one window that Window2::instance() hands out. Each test, and each data row,
// starts without a window because cleanup() deletes the one left over. Tests of the modal modes
// drive the window from timed steps while showModal() or Welcome() blocks, and check the outcome
// after it returns.
class TestWindow2 : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any test, so the version is saved before versionLabel() starts to change
    // it.
    void initTestCase() {
        m_version = QCoreApplication::applicationVersion();
        platform::setResourceFolderOverride(QStringLiteral(TAMSA_BUILD_RESOURCES));
    }
    void cleanupTestCase() { platform::setResourceFolderOverride(QString()); }
    // Runs after every test and every data row, failed ones included. The version goes back first,
    // and deleting a null pointer does nothing, so tests whose window has already deleted itself
    // need no special case.
    void cleanup() {
        QCoreApplication::setApplicationVersion(m_version);
        delete Window2::existing();
    }

    void windowSettings() {
        Window2* window = Window2::instance();
        QCOMPARE(window->windowTitle(), QStringLiteral("TamsaReferences"));
        QCOMPARE(window->size(), QSize(420, 150));
        // The minimum and the maximum are both the size itself, so the user cannot resize the
        // window and the fixed places of the controls hold.
        QCOMPARE(window->minimumSize(), QSize(420, 150));
        QCOMPARE(window->maximumSize(), QSize(420, 150));
        // Asking for the instance does not show it; the tests below rely on this to look at the
        // controls without a window on screen.
        QVERIFY(!window->isVisible());
        QVERIFY(window->isModal());
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(window->autoFillBackground());
        QCOMPARE(window->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xFF));
        // About mode is the state a new window starts in: the timer is set up for one run of 1500
        // ms but stands still until Welcome() is called.
        QCOMPARE(window->mWelcome, false);
        QVERIFY(!window->Timer1->isActive());
        QVERIFY(window->Timer1->isSingleShot());
        QCOMPARE(window->Timer1->interval(), 1500);

        // Qt stacks siblings in the order of this list, later ones on top. StaticText4 (rows 62 to
        // 81) overlaps the bottom of Canvas2 (rows 5 to 64), so it has to come after it or the
        // logo would paint over the version. Children without a name are left out of the
        // comparison.
        QStringList order;
        for (QObject* child : window->children())
            if (!child->objectName().isEmpty())
                order << child->objectName();
        QCOMPARE(order, (QStringList{"Canvas1", "Canvas2", "StaticText1", "StaticText2",
                                     "StaticText3", "Timer1", "StaticText4"}));
    }

    void controls_data() {
        // One row per control. The size column also selects the kind of check: 0 stands for a
        // canvas, and anything else is the label's font size in pixels.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<int>("pointSize"); // 0: a canvas
        QTest::addColumn<QString>("text");
        QTest::newRow("Canvas1") << "Canvas1" << QRect(10, 8, 64, 64) << 0 << QString();
        QTest::newRow("Canvas2") << "Canvas2" << QRect(80, 5, 330, 60) << 0 << QString();
        QTest::newRow("StaticText1")
            << "StaticText1" << QRect(63, 128, 347, 20) << 10 << maker::kRightsNotice;
        QTest::newRow("StaticText2")
            << "StaticText2" << QRect(225, 106, 183, 16) << 11 << maker::kWebAddress;
        QTest::newRow("StaticText3")
            << "StaticText3" << QRect(225, 86, 183, 16) << 11 << maker::kMailAddress;
        QTest::newRow("StaticText4")
            << "StaticText4" << QRect(308, 62, 100, 20) << 14 << "v" + App::shortVersion();
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(int, pointSize);
        QFETCH(QString, text);
        Window2* window = Window2::instance();
        auto* control = window->findChild<QWidget*>(name);
        QVERIFY(control);
        // The click helpers take a control's geometry for window coordinates, which holds only
        // while the window is its direct parent.
        QCOMPARE(control->parentWidget(), window);
        QCOMPARE(control->geometry(), place);
        // The window is hidden here, so isVisible() would be false for every control.
        // isVisibleTo() asks whether the control would appear once the window does.
        QVERIFY(control->isVisibleTo(window));
        QVERIFY(control->isEnabled());
        QVERIFY(control->toolTip().isEmpty());
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
        // A canvas has no text or font to compare, so its row ends here.
        if (pointSize == 0) {
            QVERIFY(qobject_cast<Canvas*>(control));
            return;
        }
        auto* label = qobject_cast<QLabel*>(control);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->font().family(), QApplication::font().family());
        // Points taken as pixels: the window was drawn where one point is one
        // pixel, so the text keeps the size of the box it was drawn for.
        QCOMPARE(label->font().pixelSize(), pointSize);
        QVERIFY(label->font().bold());
        // The links look like the plain labels until the pointer reaches them: black and without
        // underline.
        QVERIFY(!label->font().underline());
        QCOMPARE(textColour(label), QColor(Qt::black));
        QVERIFY(label->alignment().testFlag(Qt::AlignRight));
        QVERIFY(!label->wordWrap());
    }

    // The canvases show their pictures, read from the resource folder, at
    // their top-left corners.
    void canvasesPaintTheirPictures_data() {
        QTest::addColumn<QString>("canvas");
        QTest::addColumn<QString>("picture");
        QTest::newRow("icon") << "Canvas1"
                              << "icn_TamsaReferences_064";
        QTest::newRow("logo") << "Canvas2"
                              << "Logo1";
    }
    void canvasesPaintTheirPictures() {
        QFETCH(QString, canvas);
        QFETCH(QString, picture);
        Window2* window = Window2::instance();
        auto* control = window->findChild<Canvas*>(canvas);
        // The pointer is tested before the backdrop, so a missing canvas fails the check and is
        // not dereferenced.
        QVERIFY(control && control->backdrop());
        QCOMPARE(control->backdrop()->name(), picture);

        // The expected image is built from the file with plain QImage calls, so that it does not
        // depend on the picture code being tested.
        const QImage file(QStringLiteral(TAMSA_BUILD_RESOURCES "/") + picture + ".png");
        QVERIFY(!file.isNull());
        // File and canvas have the same size, so the picture is compared pixel for pixel with no
        // scaling in between.
        QCOMPARE(file.size(), control->size());
        // White stands in for the window's background, which shows through wherever the picture is
        // transparent. RGB32 has no alpha, so both images are compared by colour alone.
        QImage expected(control->size(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so it has let go of the image
        // before the comparison reads it.
        QPainter(&expected).drawImage(0, 0, file);

        // The window is grabbed, not the canvas, so the background and any overlapping label are
        // part of the result. Text of StaticText4 reaching into rows 62 to 64 would make the logo
        // row fail. Grabbing works on a hidden window.
        const QImage shown =
            window->grab(control->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown, expected);
    }

    // High-density screens get the @2x files, drawn at the same size.
    void picturesForHighDensityScreens_data() {
        // The ratio is the screen's, the size is that of the image chosen for it. At 1.5 the
        // larger file is taken, since enlarging the small one would blur it.
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("normal") << 1.0 << QSize(330, 60);
        QTest::newRow("double") << 2.0 << QSize(660, 120);
        QTest::newRow("one and a half") << 1.5 << QSize(660, 120);
    }
    void picturesForHighDensityScreens() {
        QFETCH(qreal, ratio);
        QFETCH(QSize, pixels);
        const QImage image = pictures::Logo1().forDevicePixelRatio(ratio);
        QCOMPARE(image.size(), pixels);
        // The size in device-independent units is the pixels divided by the image's own ratio: 660
        // / 2 = 330. An image marked with the 1.5 that was asked for would give 440 and be drawn
        // too large.
        QCOMPARE(image.deviceIndependentSize(), QSizeF(330, 60));
        QCOMPARE(pictures::Logo1().size(), QSize(330, 60));
        QCOMPARE(pictures::icn_TamsaReferences_064().size(), QSize(64, 64));
    }

    void welcomeClosesByItselfAndIgnoresClicks() {
        // The steps only record what they see and the checks come after the run: a QVERIFY inside
        // a step would leave just that lambda, not the test.
        bool welcomeMode = false, timerRunning = false, openAfterClicks = false,
             goneWhileTiming = false;
        // The window deletes itself when it closes. A QPointer turns null at that moment, where a
        // plain pointer would be left dangling.
        QPointer<Window2> window = Window2::instance();
        const ModalResult run = runModal(
            [&] { window->Welcome(); },
            {{300,
              [&] {
                  welcomeMode = window->mWelcome;
                  timerRunning = window->Timer1->isActive();
                  TAMSA_CHECKED(clickWindowAt(kBackground));
                  // StaticText2 and StaticText3 are left out because they are links, and a click
                  // on them opens an address.
                  for (const char* control : {"Canvas1", "Canvas2", "StaticText1", "StaticText4"})
                      TAMSA_CHECKED(clickControl(QLatin1String(control)));
                  openAfterClicks = window && window->isVisible();
              }},
             // A busy machine may run this step late; whenever it runs, the
             // window is open for as long as its timer has not fired.
             {1200, [&] {
                  // True only if the window is hidden while its timer still runs. Once the timer
                  // has fired the pointer may be null, and the expression is then simply false.
                  goneWhileTiming = window && window->Timer1->isActive() && !window->isVisible();
              }}});
        QVERIFY(welcomeMode);
        QVERIFY(timerRunning);
        QVERIFY(openAfterClicks);
        QVERIFY(!goneWhileTiming);
        // Closed by the timer, not before it: a precise timer never fires
        // early, however slow the machine (a lower bound only).
        QVERIFY(run.elapsedMs >= 1500);
        QVERIFY(!run.closedByGuard);
        // Closing deletes the window and does not merely hide it, so the next instance() starts
        // afresh.
        QVERIFY(window.isNull());
        QVERIFY(!Window2::existing());
    }

    void welcomeCloseButtonEndsItEarly() {
        QPointer<Window2> window = Window2::instance();
        bool timerStillRunning = false;
        const ModalResult run = runModal([&] { window->Welcome(); },
                                         {{200, [&] {
                                               // Read before the close, because the timer is gone
                                               // together with the window afterwards.
                                               timerStillRunning = window->Timer1->isActive();
                                               window->close();
                                           }}});
        QVERIFY(!run.closedByGuard);
        // Closed before the timer ran out, told without measuring time.
        QVERIFY(timerStillRunning);
        QVERIFY(window.isNull());
        // The timer went with the window: nothing fires on a window that is gone.
        QTest::qWait(1500);
        // The wait is as long as the whole interval, and the timer had started before the close,
        // so it would have run out by now had it survived.
        QVERIFY(!Window2::existing());
    }

    void aboutModeStaysUntilClicked() {
        bool aboutMode = false, timerOff = false, openPastWelcomeTime = false;
        QPointer<Window2> window = Window2::instance();
        // 1800 ms is later than the 1500 ms of the welcome timer. A timer started by mistake in
        // About mode would have closed the window before this step looks at it.
        const ModalResult run =
            runModal([&] { window->showModal(); }, {{1800, [&] {
                                                         aboutMode = !window->mWelcome;
                                                         timerOff = !window->Timer1->isActive();
                                                         openPastWelcomeTime = window->isVisible();
                                                         TAMSA_CHECKED(clickWindowAt(kBackground));
                                                     }}});
        QVERIFY(aboutMode);
        QVERIFY(timerOff);
        QVERIFY(openPastWelcomeTime);
        QVERIFY(!run.closedByGuard);
        QVERIFY(window.isNull());
    }

    // The pictures and the plain labels leave clicks to the window.
    void aboutClickAnywhereCloses_data() {
        QTest::addColumn<QString>("control");
        // These are the same four controls that the welcome test clicks without effect; in About
        // mode each of them must close the window.
        for (const char* control : {"Canvas1", "Canvas2", "StaticText1", "StaticText4"})
            QTest::newRow(control) << control;
    }
    void aboutClickAnywhereCloses() {
        QFETCH(QString, control);
        // The guard's log collects the addresses the program asks to open, so the test can prove
        // that none was.
        platform::ScriptedPersonGuard person;
        const ModalResult run = runModal([] { Window2::instance()->showModal(); },
                                         {{100, [&] { clickControl(control); }}});
        QVERIFY(!run.closedByGuard);
        QVERIFY(!Window2::existing());
        QVERIFY(person->log.isEmpty());
    }

    // After the welcome at start-up, every About showing is a fresh window in
    // About mode: once through the application's handler, once through the
    // About item of the menu bar.
    void aboutShowingsAfterTheWelcomeAreAboutMode() {
        // No steps are given, so this welcome ends by its own timer. It leaves the state that the
        // first About showing has to start from.
        runModal([] { Window2::instance()->Welcome(); }, {});
        bool handled = false;
        const QList<std::function<void()>> showings = {
            [&] { handled = App::instance()->EditkAboutApplication_Action(); },
            [] {
                // Triggering the action takes the route of a user choosing the menu item, where
                // the first showing calls the handler directly.
                MenuBar1::instance()
                    ->findChild<QAction*>(QStringLiteral("EditkAboutApplication"))
                    ->trigger();
            }};
        // Each window seen is marked: a window shown again would carry the
        // mark (a pointer could not tell, as a new window may take the
        // address of the one deleted before it).
        const char* const seen = "seenByTheTest";
        QPointer<Window2> previous;
        for (const auto& show : showings) {
            bool fresh = false, aboutMode = false, open = false;
            const ModalResult run =
                runModal(show, {{1700, [&] {
                                     // existing() is used so that a showing that opened nothing is
                                     // seen as such; instance() would make a window and hide the
                                     // failure.
                                     Window2* window = Window2::existing();
                                     fresh = window && !window->property(seen).toBool();
                                     if (window)
                                         window->setProperty(seen, true);
                                     // The step runs at 1700 ms, past the welcome interval, so a
                                     // showing that had kept the welcome mode would already be
                                     // closed.
                                     aboutMode =
                                         window && !window->mWelcome && !window->Timer1->isActive();
                                     open = window && window->isVisible();
                                     previous = window;
                                     TAMSA_CHECKED(clickWindowAt(kBackground));
                                 }}});
            QVERIFY(fresh);
            QVERIFY(aboutMode);
            QVERIFY(open);
            QVERIFY(!run.closedByGuard);
            // The click has deleted this window, so the next turn of the loop cannot find it, or
            // its mark, again.
            QVERIFY(previous.isNull());
        }
        QVERIFY(handled);
    }

    void linksHighlightUnderThePointer() {
        Window2* window = Window2::instance();
        // show() returns at once, unlike showModal(), so the test can move the pointer itself
        // without timed steps.
        window->show();
        // Mouse events need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QWindow* handle = window->windowHandle();
        const QColor blue(0x00, 0x00, 0xFF);
        const QColor black(0x00, 0x00, 0x00);

        // The pointer enters over the background, at a point where no earlier
        // test left it (a move to where the pointer already is goes nowhere).
        QTest::mouseMove(handle, QPoint(5, 140));
        QTest::mouseMove(handle, window->StaticText2->geometry().center());
        QCOMPARE(textColour(window->StaticText2), blue);
        QVERIFY(window->StaticText2->font().underline());
        QCOMPARE(textColour(window->StaticText3), black);
        QVERIFY(!window->StaticText3->font().underline());

        // The pointer goes straight from one link to the other, so a single move has to undo the
        // first highlight and set the second.
        QTest::mouseMove(handle, window->StaticText3->geometry().center());
        QCOMPARE(textColour(window->StaticText2), black);
        QVERIFY(!window->StaticText2->font().underline());
        QCOMPARE(textColour(window->StaticText3), blue);
        QVERIFY(window->StaticText3->font().underline());

        // Leaving a link takes back the colour and the underline only. The bold face and the size
        // of 11 pixels must survive, which a highlight that replaced the whole font would lose.
        QTest::mouseMove(handle, kBackground);
        for (QLabel* label : {window->StaticText2, window->StaticText3}) {
            QCOMPARE(textColour(label), black);
            QVERIFY(!label->font().underline());
            QVERIFY(label->font().bold());
            QCOMPARE(label->font().pixelSize(), 11);
        }
        window->close();
    }

    void linkClicksOpenTheMakersAddresses_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("web page") << "StaticText2" << maker::kWebAddress << false;
        // The label shows the bare mail address, and the scheme is added for opening. The web
        // address is opened exactly as the label shows it.
        QTest::newRow("mail") << "StaticText3"
                              << "mailto:" + maker::kMailAddress << false;
        // Both presses of a double click belong to the link.
        QTest::newRow("double click") << "StaticText2" << maker::kWebAddress << true;
    }
    void linkClicksOpenTheMakersAddresses() {
        QFETCH(QString, label);
        QFETCH(QString, url);
        QFETCH(bool, doubleClick);
        // Checks the expected value itself: an address without a scheme could not be handed to the
        // system as a link.
        QVERIFY(url.startsWith("https://") || url.startsWith("mailto:"));
        platform::ScriptedPersonGuard person;
        bool stillOpen = false;
        // About mode: the link takes the click, the window stays.
        const ModalResult run =
            runModal([] { Window2::instance()->showModal(); },
                     {{100, [&] { doubleClick ? doubleClickControl(label) : clickControl(label); }},
                      {300, [&] {
                           stillOpen = Window2::existing() && Window2::existing()->isVisible();
                           // The link has left the window open, so this second click is what ends
                           // the modal run.
                           TAMSA_CHECKED(clickWindowAt(kBackground));
                       }}});
        QVERIFY(stillOpen);
        QVERIFY(!run.closedByGuard);
        // The whole log is compared, so an extra or a missing opening fails as well as a wrong
        // address.
        QStringList opened{"openUrl:" + url};
        if (doubleClick)
            opened << opened.front();
        QCOMPARE(person->log, opened);
    }

    void linkClickInWelcomeModeStillClosesOnTheTimer() {
        platform::ScriptedPersonGuard person;
        // The link is clicked at 300 ms and nothing closes the window afterwards, so the run can
        // end only if the timer is still going after the click.
        const ModalResult run = runModal([] { Window2::instance()->Welcome(); },
                                         {{300, [] { clickControl("StaticText3"); }}});
        QVERIFY(!run.closedByGuard);
        QVERIFY(!Window2::existing());
        QCOMPARE(person->log, QStringList{"openUrl:mailto:" + maker::kMailAddress});
    }

    void versionLabel_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        QTest::newRow("normal") << "1.0.0"
                                << "v1.0.0";
        QTest::newRow("pre-release") << "2.1b3"
                                     << "v2.1b3";
        // With no version the label keeps its prefix and shows a lone "v".
        QTest::newRow("empty") << ""
                               << "v";
    }
    void versionLabel() {
        QFETCH(QString, version);
        QFETCH(QString, shown);
        // The version has to be set before instance() builds the window. cleanup() has deleted the
        // window of the row before, so the label is made anew from this value.
        QCoreApplication::setApplicationVersion(version);
        QCOMPARE(App::shortVersion(), version);
        QCOMPARE(Window2::instance()->StaticText4->text(), shown);
    }

    // The program's version is the project's, three numbers.
    void programVersion() {
        // Tests the version saved at the start, not one of the values that versionLabel() sets.
        // "1.0.0" fits the pattern; "2.1b3" would not.
        QVERIFY(
            QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(m_version).hasMatch());
    }

private:
    QString m_version;
};

// The test needs App as its application object, because it calls App::instance(), so main() is
// written out in place of QTEST_MAIN. App is declared first and therefore outlives the test
// object.
int main(int argc, char** argv) {
    App app(argc, argv);
    TestWindow2 test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window2.moc"
