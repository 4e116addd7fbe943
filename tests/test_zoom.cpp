// The command page's zoom: the keys, the mouse wheel, what it does to the
// page's styles, and that it lasts across runs.
#include "commandpageview.h"
#include "pageformat.h"
#include "pagezoom.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "scriptedperson.h"
#include "testsupport.h"
#include "windowcontrols.h"

#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>
#include <QWheelEvent>

using reference::PageZoom;
using testsupport::CommandFixture;

namespace {

// "制御\rGOTO\r飛ぶ。\r\r構文:\rGOTO label\r\r": the offsets of the runs.
const QList<CommandFixture> kCommands = {
    CommandFixture(QStringLiteral("GOTO"), QStringLiteral("制御"), QStringLiteral("飛ぶ。"), true,
                   true, QStringLiteral("GOTO label")),
    CommandFixture(QStringLiteral("END"), QStringLiteral("制御"), QStringLiteral("終わる。"))};
// Counted in the text above, where each \r takes one place: 制御 is 0 and 1, its \r is 2, so the
// name starts at 3. Changing the first fixture's texts moves every offset after the change.
constexpr int kClassifyAt = 0; // 10 pt
constexpr int kNameAt = 3;     // 18 pt
constexpr int kAbstractAt = 8; // 12 pt
constexpr int kKeywordAt = 17; // the structure's "GOTO", 11 pt and blue
constexpr int kColonAt = 15;   // the base style

qreal sizeAt(const QTextEdit* view, int position) {
    return testsupport::effectiveFormatAt(view, position).fontPointSize();
}

QRgb colourAt(const QTextEdit* view, int position) {
    return testsupport::effectiveFormatAt(view, position).foreground().color().rgb();
}

// Sends a wheel turn to the middle of the widget. The delta is in eighths of a degree, so 120 is
// one notch of an ordinary wheel, and a positive value turns away from the user.
void sendWheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &wheel);
}

} // namespace

// Each test has its own temporary home, database and window. A new run of the program is played by
// closing the window and opening another over the same home, so only what was stored carries over.
class TestZoom : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TempHome> m_home;
    std::unique_ptr<platform::ScriptedPersonGuard> m_person;
    QPointer<RbCmdRfcWin> m_window;

    // The close comes before the delete so that whatever the window does on closing takes place.
    // The QPointer is null afterwards, which makes a second call harmless.
    void closeWindow() {
        if (m_window) {
            m_window->close();
            delete m_window.data();
        }
    }
    // The window as a new run of the program opens it: the same settings,
    // the same database.
    void openWindow() {
        closeWindow();
        // Closing the window closed the database.
        if (!RbDB::gRbDB)
            QVERIFY(RbDB::Initialize());
        m_window = RbCmdRfcWin::instance();
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        // The first entry, GOTO, has to be on the page, because the offsets above were counted in
        // its text.
        QCOMPARE(m_window->selectedRow(), 0);
    }
    RbCmdRfcWin* window() const { return m_window; }
    QTextEdit* page() const { return CmdEF(window()); }

    // Every size on the page at `percent` of its composed size, the
    // colourings in place.
    void verifyPageAt(int percent) {
        // Sizes are compared with qFuzzyCompare because a factor such as 1.1 has no exact binary
        // form.
        const qreal factor = percent / 100.0;
        QCOMPARE(window()->pageZoom()->percent(), percent);
        QVERIFY(qFuzzyCompare(sizeAt(page(), kClassifyAt), 10 * factor));
        QVERIFY(qFuzzyCompare(sizeAt(page(), kNameAt), 18 * factor));
        QVERIFY(qFuzzyCompare(sizeAt(page(), kAbstractAt), 12 * factor));
        QVERIFY(qFuzzyCompare(sizeAt(page(), kKeywordAt), 11 * factor));
        // The base style takes its size from the document's default font. That font must keep its
        // unzoomed size, or the factor would count twice here.
        QVERIFY(qFuzzyCompare(sizeAt(page(), kColonAt),
                              page()->document()->defaultFont().pointSizeF() * factor));
        QCOMPARE(colourAt(page(), kKeywordAt), qRgb(0, 0, 0xFF));
        QCOMPARE(colourAt(page(), kNameAt), qRgb(0, 0, 0));
    }

private slots:
    void init() {
        // The home comes first, since the database template is written into it, and the window
        // last, since it needs the database.
        m_home = std::make_unique<testsupport::TempHome>();
        testsupport::createCommandDatabase(m_home->templateFile(), kCommands);
        m_person = std::make_unique<platform::ScriptedPersonGuard>();
        openWindow();
    }
    void cleanup() {
        // Taken down in the reverse order: the window before the database it shows, and the home
        // only when nothing uses it any more.
        closeWindow();
        RbDB::gRbDB.reset();
        m_person.reset();
        m_home.reset();
    }

    void firstRunShowsComposedSizes() {
        verifyPageAt(100);
        // Opening at 100 percent stores nothing; the key appears only once the zoom has been
        // changed.
        QVERIFY(!QSettings().contains(QLatin1String(PageZoom::kSettingsKey)));
    }

    void keysStepThroughTheLevels_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("expected");
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl +") << int(Qt::Key_Plus) << ctrl << 100 << 110;
        // On many keyboards plus is Shift with the equals key, so Ctrl with the bare key counts as
        // plus too.
        QTest::newRow("Ctrl =") << int(Qt::Key_Equal) << ctrl << 100 << 110;
        QTest::newRow("Ctrl + on the keypad")
            << int(Qt::Key_Plus) << int(ctrl | Qt::KeypadModifier) << 125 << 150;
        QTest::newRow("Ctrl -") << int(Qt::Key_Minus) << ctrl << 100 << 90;
        QTest::newRow("Ctrl 0") << int(Qt::Key_0) << ctrl << 175 << 100;
        QTest::newRow("Ctrl + at the largest") << int(Qt::Key_Plus) << ctrl << 300 << 300;
        QTest::newRow("Ctrl - at the smallest") << int(Qt::Key_Minus) << ctrl << 50 << 50;
        // 113 is not a level of its own. A step goes to the next level in its direction, 125
        // upwards or 110 downwards, and does not add a fixed amount.
        QTest::newRow("Ctrl + between levels") << int(Qt::Key_Plus) << ctrl << 113 << 125;
        QTest::newRow("Ctrl - between levels") << int(Qt::Key_Minus) << ctrl << 113 << 110;
        QTest::newRow("plus alone types nothing here")
            << int(Qt::Key_Plus) << int(Qt::NoModifier) << 100 << 100;
    }
    void keysStepThroughTheLevels() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, from);
        QFETCH(int, expected);
        window()->pageZoom()->setPercent(from);
        verifyPageAt(from);
        // The keys work wherever the focus is in the window.
        for (QWidget* focus :
             {static_cast<QWidget*>(CmdEF(window())), static_cast<QWidget*>(CommandLB(window()))}) {
            // Set again for each focus, or the second widget would start from the level that the
            // first key press had reached.
            window()->pageZoom()->setPercent(from);
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            verifyPageAt(expected);
        }
    }

    void ctrlWheelZoomsThePage() {
        QWidget* viewport = page()->viewport();
        sendWheel(viewport, 120, Qt::ControlModifier);
        verifyPageAt(110);
        // Two notches in one event make two steps: 110 to 100 to 90.
        sendWheel(viewport, -240, Qt::ControlModifier);
        verifyPageAt(90);
        // A fine-grained wheel: half notches add up to one step.
        sendWheel(viewport, 60, Qt::ControlModifier);
        // Half a notch changes nothing yet but is kept; the next 60 completes 120 and brings the
        // one step to 100.
        verifyPageAt(90);
        sendWheel(viewport, 60, Qt::ControlModifier);
        verifyPageAt(100);
        // Without Ctrl the wheel scrolls and leaves the size alone.
        sendWheel(viewport, 120, Qt::NoModifier);
        verifyPageAt(100);
    }

    void nextPageComesAtTheZoom() {
        window()->pageZoom()->setPercent(150);
        // A page composed after the zoom was set has to come out enlarged as well, not only the
        // page that was showing then.
        window()->selectRow(1);
        // "制御\rEND\r終わる。\r": the name is at 3 again.
        QVERIFY(qFuzzyCompare(sizeAt(page(), kNameAt), 18 * 1.5));
        QVERIFY(qFuzzyCompare(sizeAt(page(), 0), 10 * 1.5));
        // The caret, at the top of the page, takes the zoomed size too.
        QVERIFY(qFuzzyCompare(page()->currentCharFormat().fontPointSize(), 10 * 1.5));
        // Back to the first entry, whose offsets verifyPageAt() uses. The old page returns at the
        // zoom, not at its composed sizes.
        window()->selectRow(0);
        verifyPageAt(150);
    }

    void zoomLastsAcrossRuns() {
        QTest::keyClick(page(), Qt::Key_Plus, Qt::ControlModifier);
        QTest::keyClick(page(), Qt::Key_Plus, Qt::ControlModifier);
        verifyPageAt(125);
        // The level, 125 after the steps 110 and 125, is stored while the window is still open,
        // not only when it closes.
        QCOMPARE(QSettings().value(QLatin1String(PageZoom::kSettingsKey)).toInt(), 125);
        openWindow();
        verifyPageAt(125);
        // Going back to 100 must be stored too, or the next run would open at the old 125.
        QTest::keyClick(page(), Qt::Key_0, Qt::ControlModifier);
        openWindow();
        verifyPageAt(100);
    }

    void unusableRememberedZoomIsClamped_data() {
        QTest::addColumn<QVariant>("remembered");
        QTest::addColumn<int>("expected");
        QTest::newRow("too small") << QVariant(5) << 50;
        QTest::newRow("too large") << QVariant(100000) << 300;
        // QVariant turns such a text into 0, which clamping alone would raise to 50. The expected
        // 100 shows that a value that is no number counts as none at all.
        QTest::newRow("not a number") << QVariant(QStringLiteral("big")) << 100;
    }
    void unusableRememberedZoomIsClamped() {
        QFETCH(QVariant, remembered);
        QFETCH(int, expected);
        QSettings().setValue(QLatin1String(PageZoom::kSettingsKey), remembered);
        // The window that init() opened is closed first, and that close must not write its own
        // zoom over the value just planted.
        openWindow();
        verifyPageAt(expected);
    }
};

QTEST_MAIN(TestZoom)
#include "test_zoom.moc"
