// The fixed layouts hold their texts: every text of the reference window's
// controls and of the About window's labels fits the box the layout gives
// it. CTest runs this program once per screen density and font (the font
// DPI is read when the application starts, so each combination needs a
// process of its own); TAMSA_LAYOUT_FONT names the font family the desktop
// gives the application.
#include "language.h"
#include "rbcmdrfcwin.h"
#include "referencewindow.h"
#include "resourcefolder.h"
#include "scriptedperson.h"
#include "window2.h"
#include "windowcontrols.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

using testsupport::CommandFixture;
using testsupport::ReferenceWindow;

namespace {

// The longest command name of the shipped reference, with its own
// classification and abstract, and texts that reach the font's extremes: the
// tallest capitals and accents, the deepest descenders, Japanese brackets.
const QString kLongName = QStringLiteral("SETON/SETOFF/ALLON/ALLOFF");
const QString kClassify = QStringLiteral("モーター・サーボ制御");
const QString kAbstract = QStringLiteral(
    "機能のオン・オフや、対象をすべてのサーボにすることを指定する引数です。"
    "単独では使わず、PTP、HIGHSPEED、AIMOTOR、MOTOR の後に書く引数のキーワードです。");
const QString kExtremes = QStringLiteral("ÁÉÖ|gjpqy_@()「」（）系のみ");

// What the user types into a field or finds in it: the texts the field's
// line must hold without losing the top or the bottom of a glyph.
QStringList fieldTexts(const QString& own) {
    return {own, kLongName, kClassify, kExtremes};
}

enum class Kind { Label, CheckBox, PushButton, ComboBox, ToolButton, LineEdit, OneLineText };

struct FixedControl {
    const char* name;
    Kind kind;
};

// Every control of the reference window that shows a text in a box of the
// fixed layout. The command list sizes its heading and rows to the font,
// the group box has no caption, and the multi-line fields and the page
// scroll, so they are not among them.
const FixedControl kReferenceControls[] = {
    {"NameEF", Kind::LineEdit},           {"ClassifyEF", Kind::LineEdit},
    {"AbstractEF", Kind::OneLineText},    {"Mrc3000CB", Kind::CheckBox},
    {"Mrc2000CB", Kind::CheckBox},        {"StaticText1", Kind::Label},
    {"StaticText2", Kind::Label},         {"StaticText3", Kind::Label},
    {"StaticText4", Kind::Label},         {"StaticText5", Kind::Label},
    {"StatCommandNumber", Kind::Label},   {"DeleteCmd", Kind::PushButton},
    {"SaveCmd", Kind::PushButton},        {"NewCmd", Kind::PushButton},
    {"SearchOption", Kind::ComboBox},     {"SearchBy", Kind::ComboBox},
    {"CommandSearchFor", Kind::LineEdit}, {"BevelButton1", Kind::ToolButton},
    {"StaticText6", Kind::Label},         {"EditCmd", Kind::PushButton},
    {"StaticText7", Kind::Label},         {"PushButton1", Kind::PushButton},
};

const FixedControl kWindow2Controls[] = {
    {"StaticText1", Kind::Label},
    {"StaticText2", Kind::Label},
    {"StaticText3", Kind::Label},
    {"StaticText4", Kind::Label},
};

// Where a control draws its text, in the control's coordinates, as its
// style lays it out.
QRect textArea(QWidget* control, Kind kind) {
    QStyle* style = control->style();
    switch (kind) {
    case Kind::Label:
        return static_cast<QLabel*>(control)->contentsRect();
    case Kind::CheckBox: {
        QStyleOptionButton option;
        option.initFrom(control);
        option.text = static_cast<QCheckBox*>(control)->text();
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, control);
    }
    case Kind::PushButton: {
        QStyleOptionButton option;
        option.initFrom(control);
        option.text = static_cast<QPushButton*>(control)->text();
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, control);
    }
    case Kind::ComboBox: {
        QStyleOptionComboBox option;
        option.initFrom(control);
        option.frame = true;
        option.editable = false;
        return style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                     control);
    }
    case Kind::ToolButton: {
        QStyleOptionToolButton option;
        option.initFrom(control);
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, control);
        return control->rect().adjusted(frame, frame, -frame, -frame);
    }
    case Kind::LineEdit: {
        auto* field = static_cast<QLineEdit*>(control);
        QStyleOptionFrame option;
        option.initFrom(control);
        option.lineWidth = field->hasFrame()
                               ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field)
                               : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        option.features = QStyleOptionFrame::None;
        const QRect contents = style->subElementRect(QStyle::SE_LineEditContents, &option, field);
        return contents.marginsRemoved(field->textMargins());
    }
    case Kind::OneLineText: {
        auto* field = static_cast<QPlainTextEdit*>(control);
        return QRect(field->viewport()->mapTo(field, QPoint(0, 0)), field->viewport()->size());
    }
    }
    return {};
}

// The texts a control shows or may be given.
QStringList textsOf(QWidget* control, Kind kind) {
    switch (kind) {
    case Kind::Label:
        return {static_cast<QLabel*>(control)->text()};
    case Kind::CheckBox:
    case Kind::PushButton:
    case Kind::ToolButton:
        return {static_cast<QAbstractButton*>(control)->text()};
    case Kind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(control);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    case Kind::LineEdit:
        return fieldTexts(static_cast<QLineEdit*>(control)->text());
    case Kind::OneLineText:
        return fieldTexts(static_cast<QPlainTextEdit*>(control)->toPlainText());
    }
    return {};
}

// The ink of `text` laid on one line in `area` the way the control lays it:
// vertically centred (a line edit rounds as QLineEdit does, a multi-line
// field starts its first line at the document margin), horizontally from the
// area's left edge over the text's advance. Returns the first complaint, or
// an empty string when the text fits.
QString misfit(QWidget* control, Kind kind, const QRect& area, const QString& text) {
    const QFontMetricsF metrics(control->font());
    const QFontMetrics whole(control->font());
    const QRectF ink = metrics.tightBoundingRect(text);
    // The line as the control lays it out: a text that falls back to a
    // second font for some characters takes that font's height too.
    QTextLayout layout(text, control->font(), control);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    qreal lineTop = 0;
    switch (kind) {
    case Kind::LineEdit: {
        const int height = qMax(whole.boundingRect(text).height(), whole.height());
        // The line edit centres its text in whole pixels.
        const int top = area.top() + (area.height() - height + 1) / 2;
        lineTop = top;
        break;
    }
    case Kind::OneLineText:
        lineTop = area.top() + static_cast<QPlainTextEdit*>(control)->document()->documentMargin();
        break;
    default:
        lineTop = area.top() + (area.height() - line.height()) / 2;
        break;
    }
    const qreal baseline = lineTop + line.ascent();
    // Text is laid at fractional places and drawn on whole pixels: allow the
    // half pixel of rounding, nothing more.
    const qreal slack = 0.5;
    const qreal inkTop = baseline + ink.top();
    const qreal inkBottom = baseline + ink.bottom();
    QString where = QStringLiteral("%1 [%2] in %3,%4 %5x%6 (font %7 px %8): ")
                        .arg(control->objectName(), text)
                        .arg(area.x())
                        .arg(area.y())
                        .arg(area.width())
                        .arg(area.height())
                        .arg(QFontInfo(control->font()).family())
                        .arg(QFontInfo(control->font()).pixelSize());
    if (inkTop < area.top() - slack)
        return where + QStringLiteral("top of the glyphs at %1, above the box").arg(inkTop);
    if (inkBottom > area.top() + area.height() + slack)
        return where + QStringLiteral("bottom of the glyphs at %1, below the box").arg(inkBottom);
    const bool scrolls = kind == Kind::LineEdit || kind == Kind::OneLineText;
    if (!scrolls) {
        const qreal width =
            qMax(metrics.horizontalAdvance(text), ink.right()) - qMin(0.0, ink.left());
        if (width > area.width() + slack)
            return where + QStringLiteral("%1 px wide, wider than the box").arg(width);
    }
    return {};
}

void verifyFits(QWidget* window, const FixedControl* controls, std::size_t count) {
    QStringList misfits;
    for (std::size_t i = 0; i < count; ++i) {
        auto* control = window->findChild<QWidget*>(QLatin1String(controls[i].name));
        QVERIFY2(control, controls[i].name);
        const QRect area = textArea(control, controls[i].kind);
        for (const QString& text : textsOf(control, controls[i].kind)) {
            if (text.isEmpty())
                continue;
            const QString complaint = misfit(control, controls[i].kind, area, text);
            if (!complaint.isEmpty()) {
                qWarning("%s", qPrintable(complaint));
                misfits << QString::fromLatin1(controls[i].name);
            }
        }
    }
    misfits.removeDuplicates();
    QVERIFY2(misfits.isEmpty(),
             qPrintable(QStringLiteral("texts outgrow their boxes in ") + misfits.join(", ")));
}

} // namespace

class TestLayoutFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const QString family = qEnvironmentVariable("TAMSA_LAYOUT_FONT");
        if (!family.isEmpty()) {
            QFont font(family);
            font.setPointSize(10);
            QApplication::setFont(font);
            // A missing font would quietly fall back to another: then this
            // run would not check what it says it checks.
            QCOMPARE(QFontInfo(QApplication::font()).family(), family);
        }
        // The windows are made after this, in the run's language.
        const QString language = qEnvironmentVariable("TAMSA_LAYOUT_LANGUAGE");
        if (!language.isEmpty())
            QVERIFY(platform::language::install(language));
        qInfo("language %s, font %s, %g dpi logical, device pixel ratio %g",
              qPrintable(language.isEmpty() ? QStringLiteral("as written") : language),
              qPrintable(QFontInfo(QApplication::font()).family()),
              QGuiApplication::primaryScreen()->logicalDotsPerInchY(), qApp->devicePixelRatio());
    }

    void referenceWindowHoldsItsTexts_data() {
        QTest::addColumn<bool>("editMode");
        QTest::newRow("browse") << false;
        QTest::newRow("edit") << true;
    }
    void referenceWindowHoldsItsTexts() {
        QFETCH(bool, editMode);
        platform::ScriptedPersonGuard person;
        ReferenceWindow window({CommandFixture(kLongName, kClassify, kAbstract, true, false,
                                               QStringLiteral("PTP SETON"),
                                               QStringLiteral("SETON はその機能をオンにします。"),
                                               QStringLiteral("PTP SETON ' オン"))});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.window()));
        if (editMode)
            EditCmd(window)->click();
        QCOMPARE(ReferenceGroupBox(window)->isVisible(), editMode);
        CommandSearchFor(window)->setText(kLongName.left(5));
        // Drawn once, so that every control has its style's metrics.
        QVERIFY(!window->grab().isNull());
        verifyFits(window.window(), kReferenceControls, std::size(kReferenceControls));
    }

    // The page's find bar, at the window's smallest width: its count, as
    // wide as it grows ("no matches", and a count in the tens of thousands
    // as a long page gives), and its text field, placeholder shown.
    void findBarHoldsItsTexts() {
        platform::ScriptedPersonGuard person;
        QString explanation;
        for (int i = 0; i < 20000; ++i)
            explanation += QStringLiteral("a ");
        ReferenceWindow window(
            {CommandFixture(kLongName, kClassify, kAbstract, true, true, QString(), explanation)});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.window()));
        window->resize(window->minimumSize());
        QVERIFY(window->menuHandlers().handle(QStringLiteral("EditFindInPage")));
        auto* text = window->findChild<QLineEdit*>(QStringLiteral("PageFindText"));
        auto* count = window->findChild<QLabel*>(QStringLiteral("PageFindCount"));
        QVERIFY(text && count);
        QVERIFY(!window->grab().isNull());
        for (const QString& typed : {QStringLiteral("zzz"), QStringLiteral("a")}) {
            text->setText(typed);
            QVERIFY(!count->text().isEmpty());
            // The bar's layout makes room once the event loop has its turn.
            const auto complaint = [count] {
                return misfit(count, Kind::Label, textArea(count, Kind::Label), count->text());
            };
            QTRY_VERIFY2(complaint().isEmpty(), qPrintable(complaint()));
        }
        // Enough of the field is left to see what is typed: the placeholder
        // whole.
        text->clear();
        QVERIFY(!window->grab().isNull());
        QVERIFY2(
            text->width() > text->fontMetrics().horizontalAdvance(text->placeholderText()),
            qPrintable(
                QStringLiteral("%1 px for [%2]").arg(text->width()).arg(text->placeholderText())));
    }

    void aboutWindowHoldsItsTexts_data() {
        QTest::addColumn<bool>("highlighted");
        QTest::newRow("plain") << false;
        QTest::newRow("links highlighted") << true;
    }
    void aboutWindowHoldsItsTexts() {
        QFETCH(bool, highlighted);
        platform::setResourceFolderOverride(QStringLiteral(TAMSA_BUILD_RESOURCES));
        QCoreApplication::setApplicationVersion(QStringLiteral("12.34.56"));
        Window2* window = Window2::instance();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        if (highlighted) {
            window->StaticText2_MouseEnter();
            window->StaticText3_MouseEnter();
        }
        QVERIFY(!window->grab().isNull());
        verifyFits(window, kWindow2Controls, std::size(kWindow2Controls));
        window->close();
        delete Window2::existing();
        platform::setResourceFolderOverride(QString());
    }
};

QTEST_MAIN(TestLayoutFit)
#include "test_layoutfit.moc"
