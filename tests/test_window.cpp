// The reference window's frame: controls, places, anchoring, modes, closing.
#include "app.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "referencefields.h"
#include "scriptedperson.h"
#include "testsupport.h"
#include "windowcontrols.h"

#include <QCheckBox>
#include <QChildEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

namespace {

struct ControlPlace {
    // The Qt object name, by which the tests find the control; kept as a C string so that it can
    // also serve as a failure message.
    const char* name;
    // Both rectangles are in the coordinates of the content area, also for the controls that sit
    // inside the group box.
    QRect atCreation;
    // The window grows by 81 x 30. BevelButton1 moves right from 585 to 666, CommandSearchFor
    // widens from 170 to 251, ExplanationEF grows from 120 to 150 high, and ExsampleEF below it
    // moves down from 395 to 425.
    QRect at700x600;
};

// Every control in creation order with its place at 619 x 570 and after the
// window has grown to 700 x 600.
const ControlPlace kPlaces[] = {
    {"ReferenceGroupBox", {172, 42, 439, 477}, {172, 42, 520, 507}},
    {"NameEF", {260, 54, 210, 22}, {260, 54, 291, 22}},
    {"ClassifyEF", {260, 82, 210, 22}, {260, 82, 291, 22}},
    {"AbstractEF", {260, 111, 340, 22}, {260, 111, 421, 22}},
    {"StructureEF", {180, 155, 420, 70}, {180, 155, 501, 70}},
    {"ExplanationEF", {180, 248, 420, 120}, {180, 248, 501, 150}},
    {"ExsampleEF", {180, 395, 420, 110}, {180, 425, 501, 110}},
    {"Mrc3000CB", {480, 55, 120, 20}, {561, 55, 120, 20}},
    {"Mrc2000CB", {480, 82, 120, 20}, {561, 82, 120, 20}},
    {"StaticText1", {180, 58, 75, 20}, {180, 58, 75, 20}},
    {"StaticText2", {186, 139, 75, 20}, {186, 139, 75, 20}},
    {"StaticText3", {186, 231, 89, 20}, {186, 231, 89, 20}},
    {"StaticText4", {186, 375, 89, 20}, {186, 405, 89, 20}},
    {"StaticText5", {186, -58, 75, 20}, {186, -58, 75, 20}},
    {"StatCommandNumber", {265, -58, 208, 20}, {265, -58, 289, 20}},
    {"CommandLB", {0, 0, 160, 524}, {0, 0, 160, 554}},
    {"DeleteCmd", {440, 536, 74, 20}, {521, 566, 74, 20}},
    {"SaveCmd", {526, 536, 74, 20}, {607, 566, 74, 20}},
    {"NewCmd", {20, 536, 69, 20}, {20, 566, 69, 20}},
    {"SearchOption", {287, 10, 106, 20}, {287, 10, 106, 20}},
    {"SearchBy", {172, 10, 103, 20}, {172, 10, 103, 20}},
    {"CommandSearchFor", {405, 9, 170, 22}, {405, 9, 251, 22}},
    {"BevelButton1", {585, 11, 18, 18}, {666, 11, 18, 18}},
    {"StaticText6", {180, 86, 75, 20}, {180, 86, 75, 20}},
    {"EditCmd", {180, 536, 69, 20}, {180, 566, 69, 20}},
    {"StaticText7", {180, 113, 75, 20}, {180, 113, 75, 20}},
    {"PushButton1", {273, 536, 60, 20}, {273, 566, 60, 20}},
    {"CmdEF", {172, 42, 439, 477}, {172, 42, 520, 507}},
};

// Every object that joins a parent, in that order.
class ChildRecorder : public QObject {
public:
    // Guarded pointers, as an object noted while the window is built may be gone again when the
    // list is read.
    QList<QPointer<QObject>> added;
    // Installed on the application object, this sees the events of the objects in its thread
    // before they do, so no parent has to be known in advance.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The event can arrive while the child is still being constructed and has no object name
        // yet. Just the pointer is kept here, and the names are read once the window is complete.
        if (event->type() == QEvent::ChildAdded)
            added << static_cast<QChildEvent*>(event)->child();
        // The base class returns false, so the event goes on to its receiver and the window is
        // built as usual.
        return QObject::eventFilter(watched, event);
    }
};

// Controls in the group box have positions relative to the group. NameEF, for instance, lies at
// (88, 12) in a group at (172, 42), which gives (260, 54) here. The control has to be a descendant
// of the content, as mapTo() requires.
QRect placeInContent(RbCmdRfcWin* window, QWidget* control) {
    return QRect(control->mapTo(window->content(), QPoint(0, 0)), control->size());
}

} // namespace

// Each test gets a fresh window over a one-command database in a temporary home, built by init()
// and taken down by cleanup(). Most of the checks compare the controls with kPlaces or with
// literal values, and the window stays hidden unless a test shows it, which is why visibility is
// often asked relative to the window.
class TestWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TempHome> m_home;
    // Held by pointer, so that init() and cleanup() decide when the scripted person comes and
    // goes, rather than the life of the test object.
    std::unique_ptr<platform::ScriptedPersonGuard> m_person;
    // Not owned here. A closed window deletes itself, so this can dangle at the end of a test;
    // cleanup() therefore does not use it.
    RbCmdRfcWin* m_window = nullptr;

private slots:
    // The order matters: the database file has to exist before Initialize() is called, and the
    // scripted person and the database have to be ready before instance() builds the window.
    void init() {
        m_home = std::make_unique<testsupport::TempHome>();
        testsupport::createCommandDatabase(
            m_home->templateFile(),
            {{QStringLiteral("GOTO"), QStringLiteral("制御"), QStringLiteral("飛ぶ。")}});
        m_person = std::make_unique<platform::ScriptedPersonGuard>();
        QVERIFY(RbDB::Initialize());
        m_window = RbCmdRfcWin::instance();
    }
    void cleanup() {
        // Asks for the current window instead of using m_window: the closing test leaves a
        // different one behind, and a test may have left none.
        if (RbCmdRfcWin* window = RbCmdRfcWin::existing())
            delete window;
        // The database goes after the window that uses it and before the temporary home that holds
        // its files.
        RbDB::gRbDB.reset();
        m_person.reset();
        m_home.reset();
    }

    void windowProperties() {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("ROBOBASIC_COMMAND"));
        QCOMPARE(m_window->content()->size(), QSize(619, 570));
        // Building the window does not show it; that is left to the caller.
        QVERIFY(!m_window->isVisible());
        const Qt::WindowFlags flags = m_window->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(m_window->content()->palette().color(QPalette::Window), QColor(0xE8, 0xE8, 0xE8));
        // At least the documented 500 x 400, and no more than the size at
        // creation: the edit form needs more than the documented minimum.
        const QSize minimum = m_window->content()->minimumSize();
        QVERIFY(minimum.width() >= 500 && minimum.height() >= 400);
        QVERIFY(minimum.width() <= 619 && minimum.height() <= 570);
        QCOMPARE(m_window->content()->maximumSize(), QSize(32000, 32000));
        QVERIFY(m_window->menuBar() != nullptr);
        QCOMPARE(m_window->menuBar()->objectName(), QStringLiteral("MenuBar1"));
    }

    void controlsInCreationOrder() {
        // Build the window afresh, noting every object as it joins a parent:
        // that is the order of creation across the content and the group.
        delete m_window;
        ChildRecorder recorder;
        qApp->installEventFilter(&recorder);
        m_window = RbCmdRfcWin::instance();
        // Removed at once, so that objects joining a parent later do not get into the list, and
        // the recorder is out of use before it goes out of scope.
        qApp->removeEventFilter(&recorder);

        QStringList expected;
        for (const ControlPlace& place : kPlaces) {
            QWidget* control = m_window->findChild<QWidget*>(QLatin1String(place.name));
            QVERIFY2(control, place.name);
            expected << control->objectName();
        }
        // Guards the table itself: an entry lost from kPlaces would otherwise go unnoticed, since
        // both lists are limited to its names.
        QCOMPARE(expected.size(), 28);
        QStringList created;
        for (const QPointer<QObject>& child : std::as_const(recorder.added)) {
            // Skips objects already gone and those that are not in the table, such as the inner
            // parts of Qt's widgets. A control that joins a parent twice counts where it came
            // first.
            if (child && expected.contains(child->objectName()) &&
                !created.contains(child->objectName()))
                created << child->objectName();
        }
        QCOMPARE(created, expected);
        // Later controls lie above earlier ones: the page covers the group.
        QWidget* content = m_window->content();
        // Qt keeps sibling widgets in stacking order in children(), with the topmost last. The
        // comparison works because both are direct children of the content.
        QVERIFY(content->children().indexOf(CmdEF(m_window)) >
                content->children().indexOf(ReferenceGroupBox(m_window)));
        QCOMPARE(NameEF(m_window)->parentWidget(), ReferenceGroupBox(m_window));
        QCOMPARE(StaticText5(m_window)->parentWidget(), content);
    }

    void placesAtCreationAndAfterResizing() {
        for (const ControlPlace& place : kPlaces) {
            auto* control = m_window->findChild<QWidget*>(QLatin1String(place.name));
            QCOMPARE(placeInContent(m_window, control), place.atCreation);
        }
        m_window->resizeContent(QSize(700, 600));
        QCOMPARE(m_window->content()->size(), QSize(700, 600));
        for (const ControlPlace& place : kPlaces) {
            auto* control = m_window->findChild<QWidget*>(QLatin1String(place.name));
            QCOMPARE(placeInContent(m_window, control), place.at700x600);
        }
        // Going back has to give the first places exactly. Were each resize to round or add to the
        // last result, the controls would drift.
        m_window->resizeContent(QSize(619, 570));
        for (const ControlPlace& place : kPlaces) {
            auto* control = m_window->findChild<QWidget*>(QLatin1String(place.name));
            QCOMPARE(placeInContent(m_window, control), place.atCreation);
        }
    }

    void shownWindowFollowsTheUsersResizing() {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // What the window needs around the content, such as the menu bar; added below so that the
        // content, not the whole window, becomes 700 x 600.
        const QSize frame = m_window->size() - m_window->content()->size();
        m_window->resize(QSize(700, 600) + frame);
        // A shown window may get its new size only after events have run, so this waits instead of
        // comparing at once.
        QTRY_COMPARE(m_window->content()->size(), QSize(700, 600));
        for (const ControlPlace& place : kPlaces) {
            auto* control = m_window->findChild<QWidget*>(QLatin1String(place.name));
            QCOMPARE(placeInContent(m_window, control), place.at700x600);
        }
    }

    void pageCoversTheGroupThroughResizes_data() {
        QTest::addColumn<QSize>("size");
        // resizeContent() does not go below the minimum, so the size reached may be larger than
        // the one asked for.
        QTest::newRow("below the minimum") << QSize(500, 400);
        QTest::newRow("tall") << QSize(520, 900);
        QTest::newRow("wide") << QSize(1400, 450);
        QTest::newRow("creation") << QSize(619, 570);
    }
    void pageCoversTheGroupThroughResizes() {
        QFETCH(QSize, size);
        m_window->resizeContent(size);
        // Raises width and height separately: a size may be too narrow and still tall enough, and
        // then just its width changes.
        const QSize content = size.expandedTo(m_window->content()->minimumSize());
        QCOMPARE(m_window->content()->size(), content);
        QCOMPARE(CmdEF(m_window)->geometry(), ReferenceGroupBox(m_window)->geometry());
        // These two controls lie above the top edge of the content, out of sight, and no change of
        // height may bring them into view.
        QCOMPARE(StaticText5(m_window)->y(), -58);
        QCOMPARE(StatCommandNumber(m_window)->y(), -58);
        // The width follows the window: at a content width of 1400 it is 208 + 781 = 989.
        QCOMPARE(StatCommandNumber(m_window)->width(), 208 + content.width() - 619);
    }

    void sizeLimits() {
        // Smaller than the minimum can be, so the content has to stop at its minimum size.
        m_window->resizeContent(QSize(300, 200));
        const QSize minimum = m_window->content()->minimumSize();
        QCOMPARE(m_window->content()->size(), minimum);
        // At the minimum height the explanation keeps room for its text, and
        // the example and its label stay below it.
        const int dh = minimum.height() - 570;
        QVERIFY(ExplanationEF(m_window)->height() > 0);
        // The explanation takes up the whole loss of height. With a minimum of 500, say, dh would
        // be -70 and 50 pixels would remain. Together with the check above, this means that the
        // minimum height has to stay over 450.
        QCOMPARE(ExplanationEF(m_window)->height(), 120 + dh);
        QCOMPARE(placeInContent(m_window, ExsampleEF(m_window)).top(), 395 + dh);
        QCOMPARE(placeInContent(m_window, StaticText4(m_window)).top(), 375 + dh);
        // The label starts at 375 + dh and the explanation ends at 248 + 120 + dh - 1 = 367 + dh,
        // so the gap does not depend on the height. QRect::bottom() is the last row inside, hence
        // the 1.
        QVERIFY(placeInContent(m_window, StaticText4(m_window)).top() >
                placeInContent(m_window, ExplanationEF(m_window)).bottom());
    }

    void anchoringIsAPureFunction_data() {
        QTest::addColumn<QRect>("base");
        QTest::addColumn<int>("anchors");
        QTest::addColumn<QRect>("expected");
        // anchors: bit 0 left, 1 top, 2 right, 3 bottom; window 619x570 -> 700x600.
        QTest::newRow("none") << QRect(287, 10, 106, 20) << 0 << QRect(287, 10, 106, 20);
        // Held on the left, the rectangle neither moves nor grows, the same as with no anchor at
        // all.
        QTest::newRow("left only") << QRect(180, 58, 75, 20) << 1 << QRect(180, 58, 75, 20);
        // Right without left moves the rectangle by the growth in width, 585 + 81 = 666, and keeps
        // its size.
        QTest::newRow("right only") << QRect(585, 11, 18, 18) << 4 << QRect(666, 11, 18, 18);
        // Bottom without top does the same downwards: 536 + 30 = 566.
        QTest::newRow("bottom only") << QRect(20, 536, 69, 20) << 8 << QRect(20, 566, 69, 20);
        // 5 is left and right (1 + 4): the left edge stays and the width takes the growth, 170 +
        // 81 = 251.
        QTest::newRow("left right") << QRect(405, 9, 170, 22) << 5 << QRect(405, 9, 251, 22);
        // 15 sets all four bits, so both dimensions grow: 439 + 81 = 520 and 477 + 30 = 507.
        QTest::newRow("all") << QRect(172, 42, 439, 477) << 15 << QRect(172, 42, 520, 507);
        // 12 is right and bottom (4 + 8): the rectangle moves by (81, 30) and keeps its size.
        QTest::newRow("right bottom") << QRect(440, 536, 74, 20) << 12 << QRect(521, 566, 74, 20);
    }
    void anchoringIsAPureFunction() {
        QFETCH(QRect, base);
        QFETCH(int, anchors);
        QFETCH(QRect, expected);
        // The flags are given in the order left, top, right, bottom, matching bits 0 to 3.
        const platform::Anchors a{bool(anchors & 1), bool(anchors & 2), bool(anchors & 4),
                                  bool(anchors & 8)};
        QCOMPARE(platform::anchoredGeometry(base, a, QSize(619, 570), QSize(700, 600)), expected);
        // Shrinking below the base size goes the other way.
        const QRect back =
            platform::anchoredGeometry(expected, a, QSize(700, 600), QSize(619, 570));
        // Swapping the two sizes has to undo the change exactly, for instance 666 - 81 = 585.
        QCOMPARE(back, base);
    }

    void textsAfterOpening() {
        QCOMPARE(StaticText1(m_window)->text(), QStringLiteral("Name: "));
        QCOMPARE(StaticText6(m_window)->text(), QStringLiteral("Classify: "));
        QCOMPARE(StaticText7(m_window)->text(), QStringLiteral("Abstract: "));
        QCOMPARE(StaticText2(m_window)->text(), QStringLiteral("Structure: "));
        QCOMPARE(StaticText3(m_window)->text(), QStringLiteral("Explanation: "));
        QCOMPARE(StaticText4(m_window)->text(), QStringLiteral("Exsample: "));
        QCOMPARE(StaticText5(m_window)->text(), QStringLiteral("Number: "));
        QCOMPARE(Mrc3000CB(m_window)->text(), QStringLiteral("MR-C3000 系"));
        QCOMPARE(Mrc2000CB(m_window)->text(), QStringLiteral("MR-C2000 系"));
        QCOMPARE(NewCmd(m_window)->text(), QStringLiteral("新規"));
        QCOMPARE(EditCmd(m_window)->text(), QStringLiteral("編集"));
        QCOMPARE(SaveCmd(m_window)->text(), QStringLiteral("保存"));
        QCOMPARE(DeleteCmd(m_window)->text(), QStringLiteral("削除"));
        QCOMPARE(BevelButton1(m_window)->text(), QStringLiteral("X"));
        QCOMPARE(PushButton1(m_window)->text(), QStringLiteral("Load"));
        // The window is not shown here, so isVisible() would be false for every control;
        // isVisibleTo() tells whether this button would appear with the window.
        QVERIFY(!PushButton1(m_window)->isVisibleTo(m_window));
        // A click on it leaves the keyboard focus where it was.
        QCOMPARE(BevelButton1(m_window)->focusPolicy(), Qt::NoFocus);
        QStringList fields, modes;
        for (int i = 0; i < SearchBy(m_window)->count(); ++i)
            fields << SearchBy(m_window)->itemText(i);
        for (int i = 0; i < SearchOption(m_window)->count(); ++i)
            modes << SearchOption(m_window)->itemText(i);
        // The order matters as much as the texts, because the selection is handled by index: 0 is
        // "名称", the initial choice, and 6 is "すべて".
        QCOMPARE(fields, (QStringList{"名称", "分類", "要約", "構文", "説明", "例", "すべて"}));
        QCOMPARE(modes, (QStringList{"含む", "一致", "先頭が", "末尾が"}));
        QCOMPARE(SearchBy(m_window)->currentIndex(), 0);
        QCOMPARE(SearchOption(m_window)->currentIndex(), 0);
        // Qt lets Enter press a default or auto-default button in a dialog. With both off, Enter
        // in a field cannot set off a save or a delete that way.
        for (QPushButton* button : {NewCmd(m_window), EditCmd(m_window), SaveCmd(m_window),
                                    DeleteCmd(m_window), PushButton1(m_window)})
            QVERIFY(!button->autoDefault() && !button->isDefault());
    }

    void fontsOfTheFields_data() {
        QTest::addColumn<QString>("name");
        // Sizes are points taken as pixels: the layout was drawn where one
        // point is one pixel, so each text keeps the size of its box.
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<bool>("bold");
        QTest::newRow("NameEF") << "NameEF" << 14 << true;
        QTest::newRow("ClassifyEF") << "ClassifyEF" << 12 << true;
        QTest::newRow("AbstractEF") << "AbstractEF" << 12 << true;
        QTest::newRow("StructureEF") << "StructureEF" << 10 << false;
        QTest::newRow("ExplanationEF") << "ExplanationEF" << 10 << false;
        QTest::newRow("ExsampleEF") << "ExsampleEF" << 11 << false;
        QTest::newRow("CommandLB") << "CommandLB" << 12 << false;
        QTest::newRow("SearchBy") << "SearchBy" << 11 << false;
        QTest::newRow("DeleteCmd") << "DeleteCmd" << 12 << false;
        QTest::newRow("Mrc3000CB") << "Mrc3000CB" << 11 << false;
        QTest::newRow("StaticText5") << "StaticText5" << 11 << false;
    }
    void fontsOfTheFields() {
        QFETCH(QString, name);
        QFETCH(int, pointSize);
        QFETCH(bool, bold);
        auto* control = m_window->findChild<QWidget*>(name);
        QVERIFY(control);
        // pixelSize() is -1 for a font whose size was set in points, so this also checks that the
        // size was set in pixels.
        QCOMPARE(control->font().pixelSize(), pointSize);
        QCOMPARE(control->font().bold(), bold);
    }

    void codeFieldsAreFixedWidth() {
        // The syntax and the example are edited in the fixed-width type the
        // page shows them in: every Latin letter, digit and sign takes one
        // width, so the columns of an example's comments line up. (A CJK
        // mono font, which a Japanese desktop may resolve "monospace" to,
        // counts: its Latin letters share one width and its kana take two.)
        // The prose fields keep the layout's type.
        auto widths = [](const QFont& font) {
            const QFontMetricsF metrics(font);
            QSet<int> seen;
            for (char c = ' '; c <= '~'; ++c)
                seen.insert(qRound(metrics.horizontalAdvance(QLatin1Char(c)) * 64));
            return seen.size();
        };
        for (QPlainTextEdit* code : {StructureEF(m_window), ExsampleEF(m_window)}) {
            QVERIFY2(widths(code->font()) == 1, qPrintable(code->objectName() + QLatin1Char(' ') +
                                                           QFontInfo(code->font()).family()));
        }
        // The prose keeps the layout's type, whatever its advances (a
        // Japanese desktop's sans-serif may have even-width Latin letters).
        QCOMPARE(ExplanationEF(m_window)->font().family(), AbstractEF(m_window)->font().family());
        QVERIFY(ExplanationEF(m_window)->font().family() != StructureEF(m_window)->font().family());
        // The one-line summary never wraps a second line into view.
        QCOMPARE(AbstractEF(m_window)->lineWrapMode(), QPlainTextEdit::NoWrap);
    }

    // Browse mode shows the page CmdEF, edit mode the group with its fields, and the two are never
    // visible together. The test goes into edit mode by the button and out again by leaving the
    // row.
    void editModeAndBrowseMode() {
        QVERIFY(EditCmd(m_window)->isEnabled());
        QTest::mouseClick(EditCmd(m_window), Qt::LeftButton);
        const QList<QWidget*> fields = {NameEF(m_window),        ClassifyEF(m_window),
                                        AbstractEF(m_window),    StructureEF(m_window),
                                        ExplanationEF(m_window), ExsampleEF(m_window)};
        // Works for the two kinds of field in the list above. Any other widget would make the
        // second cast null, so a new kind of field needs its own branch here.
        auto readOnly = [](QWidget* w) {
            if (auto* line = qobject_cast<QLineEdit*>(w))
                return line->isReadOnly();
            return qobject_cast<QPlainTextEdit*>(w)->isReadOnly();
        };
        for (QWidget* field : fields)
            QVERIFY(!readOnly(field));
        QVERIFY(ReferenceGroupBox(m_window)->isVisibleTo(m_window));
        QVERIFY(!CmdEF(m_window)->isVisibleTo(m_window));
        QVERIFY(Mrc3000CB(m_window)->isEnabled() && Mrc2000CB(m_window)->isEnabled());

        // Nothing changed: leaving the row goes back to browse mode unasked.
        m_window->selectRow(-1);
        QCOMPARE((*m_person)->log, QStringList());
        for (QWidget* field : fields)
            QVERIFY(readOnly(field));
        QVERIFY(!ReferenceGroupBox(m_window)->isVisibleTo(m_window));
        QVERIFY(CmdEF(m_window)->isVisibleTo(m_window));
        // Unlike the text fields, the check boxes are enabled in browse mode as well.
        QVERIFY(Mrc3000CB(m_window)->isEnabled() && Mrc2000CB(m_window)->isEnabled());
        QVERIFY(CommandSearchFor(m_window)->isEnabled() &&
                !CommandSearchFor(m_window)->isReadOnly());
    }

    void clearReferenceFields() {
        NameEF(m_window)->setText(QStringLiteral("x"));
        // QPlainTextEdit hands out its line breaks as "\n". The text goes in and comes back with
        // "\r", so it has to pass through this pair of functions and not through the widget's own
        // calls.
        reference::setFieldText(ExsampleEF(m_window), QStringLiteral("a\rb"));
        QCOMPARE(reference::fieldText(ExsampleEF(m_window)), QStringLiteral("a\rb"));
        StatCommandNumber(m_window)->setText(QStringLiteral("7"));
        // Unchecked first, because a new command starts with both boxes checked; left alone, they
        // could pass the last check without having been set.
        Mrc3000CB(m_window)->setChecked(false);
        Mrc2000CB(m_window)->setChecked(false);
        // A new command starts from empty fields.
        QTest::mouseClick(NewCmd(m_window), Qt::LeftButton);
        QCOMPARE(NameEF(m_window)->text(), QString());
        QCOMPARE(reference::fieldText(ExsampleEF(m_window)), QString());
        QCOMPARE(StatCommandNumber(m_window)->text(), QString());
        QVERIFY(Mrc3000CB(m_window)->isChecked() && Mrc2000CB(m_window)->isChecked());
    }

    // The three cases separate what ends the program from how the window is closed: mCloseAndQuit
    // decides on quitting, and the menu command has to lead to the same result as the close box.
    void closingClosesTheDatabase_data() {
        QTest::addColumn<bool>("closeAndQuit");
        QTest::addColumn<bool>("byMenuCommand");
        QTest::newRow("close box, quits") << true << false;
        QTest::newRow("close box, stays") << false << false;
        QTest::newRow("FileClose command") << true << true;
    }
    void closingClosesTheDatabase() {
        QFETCH(bool, closeAndQuit);
        QFETCH(bool, byMenuCommand);
        // Lets the test see when the window has really been deleted, which m_window cannot show.
        QPointer<RbCmdRfcWin> window = m_window;
        window->mCloseAndQuit = closeAndQuit;
        window->show();
        if (byMenuCommand)
            QVERIFY(window->menuHandlers().handle(QStringLiteral("FileClose")));
        else
            QVERIFY(window->close());
        // The database is closed during the close itself, before any further events have run.
        QVERIFY(!RbDB::gRbDB);
        QCOMPARE((*m_person)->log.contains(QStringLiteral("quit:0")), closeAndQuit);
        // A closed window is gone: the next request builds a fresh one.
        QVERIFY(RbCmdRfcWin::existing() == nullptr);
        // The object lives on until events run, although existing() has already stopped returning
        // it.
        QTRY_VERIFY(window.isNull());
        // Closing released the database, so it has to be opened again before another window is
        // built.
        QVERIFY(RbDB::Initialize());
        RbCmdRfcWin* fresh = RbCmdRfcWin::instance();
        // The flag set above belonged to the closed window and must not carry over to the next.
        QVERIFY(!fresh->mCloseAndQuit);
    }
};

// Written out instead of QTEST_MAIN because the tests run under the program's own App object,
// which has to exist before any widget is created. qExec() returns the number of failed tests, so
// the exit code is 0 when they pass.
int main(int argc, char** argv) {
    App app(argc, argv);
    TestWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_window.moc"
