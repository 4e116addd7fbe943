// What a new user meets in the reference window: the edit form at the
// smallest window, the window on a screen too small for it, the focus after
// a click, nameless and doubled commands, the page after a deletion and an
// empty search, code in a fixed-width font, the menus' access keys, Escape
// in edit mode, and the list's smaller manners.
#include "app.h"
#include "checkedcall.h"
#include "commandlistmodel.h"
#include "commandpage.h"
#include "pagenavigation.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "referencefields.h"
#include "referencewindow.h"
#include "scriptedperson.h"
#include "testsupport.h"
#include "windowcontrols.h"
#include "windowfit.h"

#include <QApplication>
#include <QDataStream>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using testsupport::CommandFixture;
using testsupport::ReferenceWindow;

namespace {

// A control's rectangle in the content area's coordinates.
QRect inContent(const RbCmdRfcWin* w, const QWidget* control) {
    // mapTo() needs the content area to be an ancestor of the control. Mapping every control to
    // that one origin makes rectangles comparable even when the controls sit in different parents.
    return QRect(control->mapTo(w->content(), QPoint(0, 0)), control->size());
}

// The window place that Qt's saveGeometry() writes, made up: a frame and a
// normal geometry at `place`, on screen 0 as it is now (Qt does not take a
// place remembered on a screen of another width).
QByteArray madeUpPlace(const QRect& place) {
    // QDataStream writes as many bytes as the type has, so the casts are part of the format: a
    // plain int in place of a quint16 would shift everything after it. The fixed stream version
    // keeps the encoding the same under later Qt releases.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_0);
    stream << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << place << place << qint32(0)
           << quint8(0) << quint8(0) << qint32(QGuiApplication::primaryScreen()->geometry().width())
           << place;
    return bytes;
}

// Tests refer to these by row: GOTO is 0, DIM...AS is 1 and PRINT() is 2. Only GOTO has structure,
// explanation and example text, and it is the command that a newly opened window has selected, so
// changing the order or the texts affects many expectations.
QList<CommandFixture> threeCommands() {
    return {CommandFixture(QStringLiteral("GOTO"), QStringLiteral("分岐"), QString(), true, true,
                           QStringLiteral("GOTO label"), QStringLiteral("Jumps."),
                           QStringLiteral("GOTO MAIN   ' back")),
            CommandFixture(QStringLiteral("DIM...AS"), QStringLiteral("宣言")),
            CommandFixture(QStringLiteral("PRINT()"), QStringLiteral("LCD表示"))};
}

} // namespace

// Each test builds its own ReferenceWindow or bare model and gets a fresh scripted person.
// Questions are answered from a queue that must be filled before the click or key that asks, and
// the person's log then shows what was asked.
class TestNewUser : public QObject {
    Q_OBJECT

    QScopedPointer<platform::ScriptedPersonGuard> m_person;

    // The first star takes the guard out of the scoped pointer, the second takes the scripted
    // person out of the guard. Valid only between init() and cleanup().
    platform::ScriptedPerson& person() { return **m_person; }

    // Most tests need keyboard focus, which requires an active window and not just a visible one.
    // A failure here returns only from this helper, so callers wrap it in TAMSA_CHECKED.
    static void showActive(const ReferenceWindow& w) {
        w->show();
        QApplication::setActiveWindow(w.window());
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
    }

private slots:
    // QTest calls this before every test and before every data row, so no logged question or
    // unused answer passes from one row to the next.
    void init() { m_person.reset(new platform::ScriptedPersonGuard); }
    // Runs after the test function has returned, so a window local to the test is destroyed while
    // the scripted person can still answer it.
    void cleanup() { m_person.reset(); }

    // --- The window's size and place --------------------------------------

    // New program windows on a 1280 x 1024 screen with a panel at the
    // top: beside the reference window where there is room, else at the
    // screen's right edge; later ones after the last, a step lower, back at
    // the top once the steps reach the bottom; never off the screen.
    void placeNewWindows_data() {
        // A null "previous" stands for no earlier program window. The room used below spans x from
        // 0 up to 1280 and y from 24 up to 1024.
        QTest::addColumn<QRect>("reference");
        QTest::addColumn<QRect>("previous");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");
        const QSize program(640, 624);
        // The reference ends at x 500, and 500 + 640 = 1140 is within 1280.
        QTest::newRow("room beside the reference")
            << QRect(0, 24, 500, 600) << QRect() << program << QRect(500, 24, 640, 624);
        // 667 + 640 = 1307 is too wide, so the window goes to 1280 - 640 = 640 and overlaps the
        // reference.
        QTest::newRow("no room beside it: at the right edge")
            << QRect(0, 24, 667, 600) << QRect() << program << QRect(640, 24, 640, 624);
        // The previous window already ends at 1280, so x stays at 640 and y goes down one step of
        // 24, from 24 to 48.
        QTest::newRow("after one at the right edge: a step lower, still on it")
            << QRect(0, 24, 667, 600) << QRect(640, 24, 640, 624) << program
            << QRect(640, 48, 640, 624);
        // The place is counted from the previous window, not from the reference: 300 + 400 = 700,
        // and 700 + 400 = 1100 still fits.
        QTest::newRow("room after the last") << QRect(0, 24, 300, 600) << QRect(300, 24, 400, 500)
                                             << QSize(400, 500) << QRect(700, 24, 400, 500);
        // One more step would give y = 404 and a bottom at 1028, past 1024, so y starts again at
        // 24.
        QTest::newRow("steps at the bottom: back at the top")
            << QRect(0, 24, 667, 600) << QRect(640, 380, 640, 624) << program
            << QRect(640, 24, 640, 624);
        // The new window would take the reference's y of 900, but 624 pixels of height allow 1024
        // - 624 = 400 at most.
        QTest::newRow("reference low on the screen: moved up onto it")
            << QRect(700, 900, 400, 600) << QRect() << program << QRect(640, 400, 640, 624);
        QTest::newRow("larger than the screen: cut to it")
            << QRect(0, 24, 667, 600) << QRect() << QSize(2000, 2000) << QRect(0, 24, 1280, 1000);
    }
    void placeNewWindows() {
        QFETCH(QRect, reference);
        QFETCH(QRect, previous);
        QFETCH(QSize, size);
        QFETCH(QRect, expected);
        const QRect room(0, 24, 1280, 1000);
        // The data column can only carry a QRect, so the null one is turned into an empty optional
        // here.
        const QRect placed = reference::placeNewWindow(
            reference, previous.isNull() ? std::nullopt : std::optional(previous), size, room);
        QCOMPARE(placed, expected);
        // Asked of every row apart from the exact place, so a mistaken expectation that lies off
        // the screen is caught too.
        QVERIFY(room.contains(placed));
    }

    void fitOnScreens_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 1280, 1024);
        QTest::newRow("fits: unchanged") << QRect(40, 30, 640, 600) << QRect(40, 30, 640, 600);
        // Only the side that is too long is cut: 1186 becomes 1024, while the width of 1238 fits
        // and stays.
        QTest::newRow("twice the scale: cut to the screen")
            << QRect(0, 0, 1238, 1186) << QRect(0, 0, 1238, 1024);
        QTest::newRow("absurd size") << QRect(0, 0, 40000, 40000) << screen;
        // Each axis is pulled in separately: x comes down to 1280 - 640 = 640, and y comes up from
        // -3000 to 0.
        QTest::newRow("off every screen: back onto the first")
            << QRect(5000, -3000, 640, 600) << QRect(640, 0, 640, 600);
        QTest::newRow("half off the right edge: moved in")
            << QRect(700, 100, 640, 600) << QRect(640, 100, 640, 600);
        // The second screen covers x from 1280 up to 2304. The frame ends at 2040, so it is not
        // drawn back to the first.
        QTest::newRow("on the second screen: stays there")
            << QRect(1400, 50, 640, 600) << QRect(1400, 50, 640, 600);
        // Both the size and the place follow the second screen: 2000 x 2000 becomes 1024 x 768,
        // and x moves from 1300 to 1280.
        QTest::newRow("larger than the second screen: cut to it")
            << QRect(1300, 0, 2000, 2000) << QRect(1280, 0, 1024, 768);
        // The minimum of 600 x 500 passed in the test raises a smaller frame.
        QTest::newRow("never below the minimum") << QRect(0, 0, 400, 300) << QRect(0, 0, 600, 500);
    }
    void fitOnScreens() {
        QFETCH(QRect, frame);
        QFETCH(QRect, expected);
        // Two screens side by side and of different heights, so a frame cut to the wrong one shows
        // in the result.
        const QVector<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1024, 768)};
        QCOMPARE(reference::fitOnScreens(frame, QSize(600, 500), screens), expected);
    }

    void rememberedPlaceFitsTheScreen_data() {
        QTest::addColumn<QRect>("remembered");
        QTest::newRow("40000 x 40000") << QRect(0, 0, 40000, 40000);
        QTest::newRow("off every screen") << QRect(90000, 90000, 640, 560);
        QTest::newRow("above and left of every screen") << QRect(-9000, -9000, 640, 560);
    }
    void rememberedPlaceFitsTheScreen() {
        QFETCH(QRect, remembered);
        testsupport::TempHome home;
        testsupport::createCommandDatabase(home.templateFile(), threeCommands());
        QVERIFY(RbDB::Initialize());
        // The place has to be stored before instance() creates the window, because the frame is
        // checked without the window ever being shown.
        QSettings().setValue(QLatin1String(RbCmdRfcWin::kPlaceSettingsKey),
                             madeUpPlace(remembered));
        QPointer<RbCmdRfcWin> w = RbCmdRfcWin::instance();
        // Cut before it is ever shown.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(available.contains(w->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(w->frameGeometry().x())
                                .arg(w->frameGeometry().y())
                                .arg(w->frameGeometry().width())
                                .arg(w->frameGeometry().height())));
        // The cut must not squeeze the content below its own minimum width.
        QVERIFY(w->content()->width() >= w->content()->minimumWidth());
        delete w.data();
        RbDB::gRbDB.reset();
    }

    // --- The edit form at the smallest window -----------------------------

    void editFormKeepsItsControlsAtTheMinimum_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("edit") << QStringLiteral("edit");
        QTest::newRow("new") << QStringLiteral("new");
        QTest::newRow("browse") << QStringLiteral("browse");
    }
    void editFormKeepsItsControlsAtTheMinimum() {
        QFETCH(QString, mode);
        ReferenceWindow w(threeCommands());
        TAMSA_CHECKED(showActive(w));
        // Where the controls stand as drawn: a label that meets its field
        // there (by a few pixels) may meet it at any size.
        QHash<QString, QRect> drawn;
        // Recorded before the resize, while the controls still stand as they were created. The map
        // is keyed by object name, so controls without a name fall together under one key; the
        // later filter leaves those out.
        for (QWidget* control : w->content()->findChildren<QWidget*>())
            drawn.insert(control->objectName(), inContent(w.window(), control));
        auto overlapAsDrawn = [&](const QWidget* a, const QWidget* b) {
            return drawn.value(a->objectName()).intersects(drawn.value(b->objectName()));
        };
        // Asks for far less than the form allows. The comparison below shows that the request was
        // raised to exactly the content's minimum size.
        w->resizeContent(QSize(100, 100));
        const QSize minimum = w->content()->size();
        QCOMPARE(minimum, w->content()->minimumSize());
        // The sizes at creation remain as drawn.
        QVERIFY(minimum.width() <= 619 && minimum.height() <= 570);
        // The mode is entered after shrinking, so the form has to open at the small size. For
        // "browse" neither button is clicked.
        if (mode == QLatin1String("edit"))
            EditCmd(w)->click();
        else if (mode == QLatin1String("new"))
            NewCmd(w)->click();

        QList<QWidget*> shown;
        for (QWidget* control :
             w->content()->findChildren<QWidget*>(QString(), Qt::FindChildrenRecursively)) {
            // Leaves out what would overlap by design or is not the form's own: unnamed and hidden
            // widgets, the group box that surrounds the fields, Qt's internal children, direct
            // children of the list and the page, the note laid over the list, and whatever lies
            // wholly above the content area.
            if (control->objectName().isEmpty() || !control->isVisible() ||
                control == ReferenceGroupBox(w) || control->objectName().startsWith("qt_") ||
                control->parentWidget() == CommandLB(w) || control->parentWidget() == CmdEF(w) ||
                control->objectName() == QLatin1String("EmptyListNote") ||
                inContent(w.window(), control).bottom() < 0)
                continue;
            shown << control;
        }
        // Without this a filter that dropped everything would let the loops below pass without
        // checking a single control.
        QVERIFY(shown.size() >= 8);
        for (QWidget* control : shown) {
            const QRect r = inContent(w.window(), control);
            QVERIFY2(r.width() >= 18 && r.height() >= 18, qPrintable(control->objectName()));
            QVERIFY2(QRect(QPoint(0, 0), minimum).contains(r), qPrintable(control->objectName()));
        }
        // Starting j at i + 1 takes each pair once and never compares a control with itself.
        for (qsizetype i = 0; i < shown.size(); ++i) {
            for (qsizetype j = i + 1; j < shown.size(); ++j) {
                // A pair that already met at the original size is excused at the minimum; any
                // other overlap is a failure.
                if (overlapAsDrawn(shown[i], shown[j]))
                    continue;
                QVERIFY2(
                    !inContent(w.window(), shown[i]).intersects(inContent(w.window(), shown[j])),
                    qPrintable(shown[i]->objectName() + QLatin1String(" over ") +
                               shown[j]->objectName()));
            }
        }
        // The remaining checks concern the entry fields, which are used only when editing.
        if (mode == QLatin1String("browse"))
            return;
        for (QPlainTextEdit* field : {StructureEF(w), ExplanationEF(w), ExsampleEF(w)}) {
            // Measured on the viewport, since the frame and scroll bars take part of the field's
            // own height. At least two lines of text must show.
            QVERIFY2(field->viewport()->height() >= 2 * field->fontMetrics().lineSpacing(),
                     qPrintable(field->objectName()));
        }
        QVERIFY(NameEF(w)->width() >= 10 * NameEF(w)->fontMetrics().averageCharWidth());
    }

    // --- Saving: no nameless, no doubled command unasked ------------------

    void aNamelessCommandIsRefused_data() {
        // A name of spaces only must be treated like an empty one.
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces") << QStringLiteral("   ");
    }
    void aNamelessCommandIsRefused() {
        QFETCH(QString, name);
        ReferenceWindow w(threeCommands());
        TAMSA_CHECKED(showActive(w));
        NewCmd(w)->click();
        NameEF(w)->setText(name);
        // A marker typed into another field, to show later that the refusal threw no input away.
        ClassifyEF(w)->setText(QStringLiteral("typed"));
        SaveCmd(w)->click();
        // Exactly one entry, and a message instead of a question: the user gets no choice to save
        // anyway.
        QCOMPARE(person().log.size(), 1);
        QVERIFY(person().log.first().startsWith(QLatin1String("message:")));
        QVERIFY(person().log.first().contains(QLatin1String("Name")));
        // Counted in the database file itself, so a row written in spite of the message would be
        // found.
        QCOMPARE(testsupport::queryRows(w.databaseFile(),
                                        QStringLiteral("SELECT count(*) FROM ROBOBASIC_COMMAND")),
                 QList<QStringList>{{QStringLiteral("3")}});
        QVERIFY(ReferenceGroupBox(w)->isVisible());
        QVERIFY(SaveCmd(w)->isEnabled());
        QCOMPARE(ClassifyEF(w)->text(), QStringLiteral("typed"));
        QCOMPARE(NameEF(w)->text(), name);
        // The focus lands on the field to be corrected. The cast is needed because QCOMPARE wants
        // both sides to have the same type.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(NameEF(w)));
    }

    void aDoubledNameAsksFirst_data() {
        QTest::addColumn<bool>("newCommand");
        QTest::addColumn<QString>("name");
        // 0 queues the action answer, which saves, and 1 queues Cancel. The "stored" column is the
        // number of commands afterwards, out of three at the start.
        QTest::addColumn<int>("answer"); // -1: not asked
        QTest::addColumn<int>("stored");
        QTest::newRow("new, saved anyway") << true << QStringLiteral("GOTO") << 0 << 4;
        QTest::newRow("new, cancelled") << true << QStringLiteral("GOTO") << 1 << 3;
        // The comparison ignores case, so "goto" counts as a double of "GOTO".
        QTest::newRow("new, other case") << true << QStringLiteral("goto") << 1 << 3;
        QTest::newRow("new, a name of its own") << true << QStringLiteral("SOUND") << -1 << 4;
        // The command being edited is not a double of itself: saving it under its own name asks
        // nothing and leaves three rows.
        QTest::newRow("edited, its own name kept") << false << QStringLiteral("GOTO") << -1 << 3;
        QTest::newRow("edited, another's name") << false << QStringLiteral("PRINT()") << 1 << 3;
    }
    void aDoubledNameAsksFirst() {
        QFETCH(bool, newCommand);
        QFETCH(QString, name);
        QFETCH(int, answer);
        QFETCH(int, stored);
        ReferenceWindow w(threeCommands());
        TAMSA_CHECKED(showActive(w));
        (newCommand ? NewCmd(w) : EditCmd(w))->click();
        NameEF(w)->setText(name);
        ClassifyEF(w)->setText(QStringLiteral("typed"));
        // Queued before the click, because the question is asked and answered while Save is being
        // handled.
        if (answer >= 0)
            person().confirmAnswers.enqueue(answer == 0 ? platform::Answer::Action
                                                        : platform::Answer::Cancel);
        SaveCmd(w)->click();
        if (answer < 0) {
            QVERIFY(person().log.isEmpty());
        } else {
            QCOMPARE(person().log,
                     QStringList{QStringLiteral(
                         "confirm:同じ名称のコマンドがあります。このまま保存しますか？")});
            QCOMPARE(person().confirmations.last().actionCaption, QStringLiteral("保存"));
            QCOMPARE(person().confirmations.last().cancelCaption, QStringLiteral("キャンセル"));
        }
        QCOMPARE(testsupport::queryRows(w.databaseFile(),
                                        QStringLiteral("SELECT count(*) FROM ROBOBASIC_COMMAND")),
                 QList<QStringList>{{QString::number(stored)}});
        // Both -1, not asked, and 0, confirmed, end in a save; only 1 leaves the form open.
        const bool saved = answer <= 0;
        QCOMPARE(ReferenceGroupBox(w)->isVisible(), !saved);
        // After Cancel the typed values are still in the fields, so the name can be changed and
        // saved again.
        if (!saved) {
            QCOMPARE(NameEF(w)->text(), name);
            QCOMPARE(ClassifyEF(w)->text(), QStringLiteral("typed"));
        }
    }

    // --- The page after a deletion and an empty search --------------------

    void deletionShowsTheCommandTheListNowSelects_data() {
        QTest::addColumn<int>("commands");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("shown");
        // The selection keeps its row number: with row 0 gone, the old row 1 moves up to 0, so
        // DIM...AS is shown.
        QTest::newRow("first: the next") << 3 << 0 << 0 << QStringLiteral("DIM...AS");
        QTest::newRow("middle: the next") << 3 << 1 << 1 << QStringLiteral("PRINT()");
        // No row follows the last one, so the selection steps back from 2 to 1.
        QTest::newRow("last: the previous") << 3 << 2 << 1 << QStringLiteral("DIM...AS");
        // -1 means that no row is selected, and the empty name tells the test to expect an empty
        // page.
        QTest::newRow("the only one: nothing") << 1 << 0 << -1 << QString();
    }
    void deletionShowsTheCommandTheListNowSelects() {
        QFETCH(int, commands);
        QFETCH(int, deleted);
        QFETCH(int, selected);
        QFETCH(QString, shown);
        ReferenceWindow w(threeCommands().mid(0, commands));
        TAMSA_CHECKED(showActive(w));
        // Selected before editing starts, since Delete acts on the command that is open in the
        // form.
        w->selectRow(deleted);
        EditCmd(w)->click();
        person().confirmAnswers.enqueue(platform::Answer::Action);
        DeleteCmd(w)->click();
        QCOMPARE(w->rowCount(), commands - 1);
        QCOMPARE(w->selectedRow(), selected);
        QVERIFY(CmdEF(w)->isVisible());
        if (shown.isEmpty()) {
            QCOMPARE(CmdEF(w)->toPlainText(), QString());
            QVERIFY(!EditCmd(w)->isEnabled());
        } else {
            // The name is in the page's second text block, hence begin().next(). The hidden Name
            // field is compared as well, so that page and form cannot show different commands.
            QCOMPARE(CmdEF(w)->document()->begin().next().text(), shown);
            QCOMPARE(NameEF(w)->text(), shown);
            QVERIFY(EditCmd(w)->isEnabled());
        }
    }

    void anEmptyResultSaysSo() {
        ReferenceWindow w(threeCommands());
        TAMSA_CHECKED(showActive(w));
        // The note is a child of the list's viewport, so it can be found by name while it is still
        // hidden.
        auto* note = CommandLB(w)->viewport()->findChild<QLabel*>(QStringLiteral("EmptyListNote"));
        QVERIFY(note);
        QVERIFY(note->isHidden());
        // Setting the text is enough to search; the row count is compared at once, without a key
        // press or a wait.
        CommandSearchFor(w)->setText(QStringLiteral("no such command"));
        QCOMPARE(w->rowCount(), 0);
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("該当するコマンドはありません"));
        QVERIFY(CommandLB(w)->viewport()->rect().contains(note->geometry()));
        // The page says so too, instead of the command it showed; 編集 does
        // not offer it.
        QCOMPARE(CmdEF(w)->toPlainText(), QStringLiteral("該当するコマンドはありません"));
        QVERIFY(!EditCmd(w)->isEnabled());
        // Only GOTO contains "GO", so one row returns and the note has to go away again.
        CommandSearchFor(w)->setText(QStringLiteral("GO"));
        QCOMPARE(w->rowCount(), 1);
        QVERIFY(note->isHidden());
    }

    // --- Code in a fixed-width font ---------------------------------------

    void syntaxAndExampleInTheFixedFont() {
        ReferenceWindow w(threeCommands());
        // Composed from the same command that the window shows, to learn where each part of the
        // page begins and ends.
        const reference::CommandPage page = reference::composeCommandPage(threeCommands().first());
        const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
        auto formatAt = [&](int position) {
            QTextCursor cursor(CmdEF(w)->document());
            // A cursor without a selection reports the format of the character before it, so
            // position + 1 is needed to read the character at position.
            cursor.setPosition(position + 1);
            return cursor.charFormat();
        };
        // The ranges are offsets into page.text; equal lengths make it sound to use them in the
        // document.
        QCOMPARE(CmdEF(w)->toPlainText().size(), page.text.size());
        struct Stretch {
            reference::TextRange range;
            bool code;
            qreal size;
        };
        // Structure is fixed-width at 11 points, example fixed-width at 10, and the explanation
        // between them stays in the page's font at 10.
        const QList<Stretch> stretches{{page.structureText, true, 11},
                                       {page.explanationText, false, 10},
                                       {page.exampleText, true, 10}};
        for (const Stretch& stretch : stretches) {
            // An empty range would let the inner loop pass without looking at a character.
            QVERIFY(stretch.range.length > 0);
            for (int p = stretch.range.start; p < stretch.range.start + stretch.range.length; ++p) {
                const QTextCharFormat format = formatAt(p);
                QCOMPARE(format.fontFamilies().toStringList().contains(fixed), stretch.code);
                QCOMPARE(format.fontPointSize(), stretch.size);
                QCOMPARE(format.fontWeight(), int(QFont::Normal));
            }
        }
        // The headings and the header keep the page's own font.
        QVERIFY(!formatAt(0).fontFamilies().toStringList().contains(fixed));
    }

    // --- Keys: the menus, Escape in edit mode ------------------------------

    void altKeysOpenTheMenus_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << QStringLiteral("FileMenu");
        QTest::newRow("Alt+E") << int(Qt::Key_E) << QStringLiteral("EditMenu");
    }
    void altKeysOpenTheMenus() {
        QFETCH(int, key);
        QFETCH(QString, menu);
        ReferenceWindow w(threeCommands());
        TAMSA_CHECKED(showActive(w));
        auto* opened = w->menuBar()->findChild<QMenu*>(menu);
        QVERIFY(opened);
        // Sent to the widget with the focus, as a real key press would be, so a field that
        // swallowed Alt+F would be noticed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        QTRY_VERIFY(opened->isVisible());
        // An open popup keeps grabbing input, so it is closed before the window goes away.
        opened->close();
    }

    void escapeLeavesEditMode_data() {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer"); // -1: not asked
        QTest::addColumn<bool>("stillEditing");
        QTest::newRow("no changes: back at once") << false << -1 << false;
        QTest::newRow("changes, discarded") << true << 0 << false;
        QTest::newRow("changes, kept") << true << 1 << true;
    }
    void escapeLeavesEditMode() {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, stillEditing);
        ReferenceWindow w(threeCommands());
        TAMSA_CHECKED(showActive(w));
        EditCmd(w)->click();
        NameEF(w)->setFocus();
        // Moves the cursor to the end without selecting, so that the typed "XX" is appended to
        // give "GOTOXX" instead of replacing the name.
        NameEF(w)->end(false);
        if (changed)
            QTest::keyClicks(NameEF(w), QStringLiteral("XX"));
        if (answer >= 0)
            person().confirmAnswers.enqueue(answer == 0 ? platform::Answer::Action
                                                        : platform::Answer::Cancel);
        // Escape goes to whichever widget has the focus, so it has to work from inside an entry
        // field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        if (answer >= 0)
            QCOMPARE(person().log,
                     QStringList{QStringLiteral(
                         "confirmDiscard:変更が保存されていません。変更を破棄しますか？")});
        else
            QVERIFY(person().log.isEmpty());
        QCOMPARE(ReferenceGroupBox(w)->isVisible(), stillEditing);
        QCOMPARE(CmdEF(w)->isVisible(), !stillEditing);
        // Discarding puts the stored name back into the field, while keeping leaves the typed one.
        QCOMPARE(NameEF(w)->text(),
                 stillEditing ? QStringLiteral("GOTOXX") : QStringLiteral("GOTO"));
        QCOMPARE(EditCmd(w)->isEnabled(), true);
        QCOMPARE(SaveCmd(w)->isEnabled(), stillEditing);
        if (!stillEditing)
            QCOMPARE(CmdEF(w)->document()->begin().next().text(), QStringLiteral("GOTO"));
        if (stillEditing) {
            // Given up after all, so the window closes unasked.
            person().confirmAnswers.enqueue(platform::Answer::Action);
        }
    }

    void ctrlTabTypesATab() {
        ReferenceWindow w(threeCommands());
        TAMSA_CHECKED(showActive(w));
        EditCmd(w)->click();
        ExplanationEF(w)->setFocus();
        // Puts the cursor behind "Jumps." so the tab character ends up last.
        ExplanationEF(w)->moveCursor(QTextCursor::End);
        QTest::keyClick(ExplanationEF(w), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(reference::fieldText(ExplanationEF(w)), QStringLiteral("Jumps.\t"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ExplanationEF(w)));
        // Tab alone moves on to the next field and types nothing: the text compared below is still
        // the one with a single tab.
        QTest::keyClick(ExplanationEF(w), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ExsampleEF(w)));
        QCOMPARE(reference::fieldText(ExplanationEF(w)), QStringLiteral("Jumps.\t"));
        // The typed tab is an unsaved change, so an answer is left ready for the question asked
        // when the window closes.
        person().confirmAnswers.enqueue(platform::Answer::Action);
    }

    // --- The list's smaller manners ----------------------------------------

    void aLongNamesTooltipIsCut_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("shown");
        QTest::newRow("short") << 20 << 20;
        QTest::newRow("at the limit") << 300 << 300;
        // 300 characters of the name plus the ellipsis make 301.
        QTest::newRow("40000 characters") << 40000 << 301;
    }
    void aLongNamesTooltipIsCut() {
        QFETCH(int, length);
        QFETCH(int, shown);
        reference::CommandListModel model;
        const QString name(length, QLatin1Char('N'));
        model.setRows({{1, name}});
        const QString tip = model.data(model.index(0, 0), Qt::ToolTipRole).toString();
        QCOMPARE(tip.size(), shown);
        // A name of exactly 300 characters is not cut, so the ellipsis appears only from 301 on.
        QCOMPARE(tip.endsWith(QChar(0x2026)), length > 300);
        // Only the tooltip is shortened; the row itself still gives the full name.
        QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), name);
    }

    void sortingKeepsTheSelectedRowInView() {
        QList<CommandFixture> many;
        for (int i = 0; i < 200; ++i)
            many << CommandFixture(QStringLiteral("CMD%1").arg(i, 3, 10, QLatin1Char('0')));
        ReferenceWindow w(many);
        TAMSA_CHECKED(showActive(w));
        w->selectRow(0);
        // Starting at the top puts the selected row's later place, 199, well out of view, so it
        // can be visible at the end only if sorting scrolled to it.
        CommandLB(w)->scrollToTop();
        CommandLB(w)->header()->setSortIndicator(0, Qt::DescendingOrder);
        // The selection follows the command and not the row number: CMD000 moves from row 0 to row
        // 199.
        QCOMPARE(w->rowText(w->selectedRow()), QStringLiteral("CMD000"));
        QCOMPARE(w->selectedRow(), 199);
        const QModelIndex selected = CommandLB(w)->model()->index(199, 0);
        QVERIFY(CommandLB(w)->viewport()->rect().contains(CommandLB(w)->visualRect(selected)));
    }

    void aNewCommandLeavesNoRowHighlighted() {
        ReferenceWindow w(threeCommands());
        TAMSA_CHECKED(showActive(w));
        w->selectRow(1);
        const QModelIndex row = CommandLB(w)->model()->index(1, 0);
        // A point near the right end of the row, clear of a short name, so the pixel shows the
        // background and not a letter.
        const QPoint probe(CommandLB(w)->visualRect(row).right() - 3,
                           CommandLB(w)->visualRect(row).center().y());
        auto colourAt = [&] {
            // The grabbed image is in device pixels, so on a scaled screen the point has to be
            // multiplied by the ratio to hit the same spot.
            return CommandLB(w)->viewport()->grab().toImage().pixelColor(
                probe * CommandLB(w)->devicePixelRatioF());
        };
        const QColor highlighted = colourAt();
        // If the highlight had the same colour as the background, the check after New would prove
        // nothing.
        QVERIFY(highlighted != CommandLB(w)->palette().color(QPalette::Base));
        NewCmd(w)->click();
        // The row is still selected underneath; only its highlight is gone, which is how Escape
        // can find the way back to it.
        QCOMPARE(w->selectedRow(), 1);
        QCOMPARE(colourAt(), CommandLB(w)->palette().color(QPalette::Base));
        // Leaving the new command shows the row again, highlighted.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(NameEF(w)->text(), QStringLiteral("DIM...AS"));
        QCOMPARE(colourAt(), highlighted);
    }

    void linksAreMarkedWithoutRecolouring() {
        QList<CommandFixture> commands = threeCommands();
        // The explanation names another command of the list, which gives the page at least one
        // link to mark.
        commands[0].explanation = QStringLiteral("Like PRINT() it ends the line.");
        ReferenceWindow w(commands);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window()));
        const QVector<reference::PageLink>& links = w->pageNavigation()->links();
        QVERIFY(!links.isEmpty());
        const QList<QTextEdit::ExtraSelection> marks = CmdEF(w)->extraSelections();
        // One mark for each link and in the same order, so the loop can compare the two lists by
        // index.
        QCOMPARE(marks.size(), links.size());
        for (qsizetype i = 0; i < marks.size(); ++i) {
            QCOMPARE(marks[i].cursor.selectionStart(), links[i].start);
            QCOMPARE(marks[i].cursor.selectionEnd(), links[i].start + links[i].length);
            QCOMPARE(marks[i].format.underlineStyle(), QTextCharFormat::DotLine);
            // Colour, size and weight stay the page's own.
            QVERIFY(!marks[i].format.hasProperty(QTextFormat::ForegroundBrush));
            QVERIFY(!marks[i].format.hasProperty(QTextFormat::FontPointSize));
            QVERIFY(!marks[i].format.hasProperty(QTextFormat::FontWeight));
        }
    }
};

// The App comes first because the tests create widgets, and it outlives the test object since
// locals are destroyed in reverse order.
int main(int argc, char** argv) {
    App app(argc, argv);
    TestNewUser test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_newuser.moc"
