// The formatted command page: its composition (text, style runs, keyword and
// comment colourings) and the page as the real detail view shows it when a
// row of the command list is selected.

#include "checkedcall.h"
#include "commandpage.h"
#include "commandpageview.h"
#include "pageformat.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "referencefields.h"
#include "referencewindow.h"
#include "scriptedperson.h"
#include "windowcontrols.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTreeView>

#include <algorithm>

using reference::Command;
using reference::CommandPage;
using reference::StyleRun;
using reference::TextRange;
using testsupport::CommandFixture;
using testsupport::ReferenceWindow;

// Lets QVariant hold these vectors, which addColumn and QFETCH need to carry them from a data row
// to its test. The macro has to stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(QVector<TextRange>)
Q_DECLARE_METATYPE(QVector<StyleRun>)

namespace reference {
// QCOMPARE finds this through the namespace of its argument and prints ranges with it when they
// differ. Without it, a failure would not say which offsets were compared. The text is allocated
// by QTest::toString and released by QCOMPARE.
char* toString(const TextRange& r) {
    return QTest::toString(QStringLiteral("(%1, %2)").arg(r.start).arg(r.length));
}
// Flags print as 0 or 1 and the colour as eight hex digits, alpha first, so the red of the
// controller line reads #ffdd0000.
char* toString(const StyleRun& r) {
    return QTest::toString(QStringLiteral("(%1, %2, bold %3, italic %4, underline %5, %6 pt, #%7)")
                               .arg(r.start)
                               .arg(r.length)
                               .arg(r.bold)
                               .arg(r.italic)
                               .arg(r.underline)
                               .arg(r.size)
                               .arg(r.colour, 8, 16, QLatin1Char('0')));
}
} // namespace reference

namespace {

// The alpha byte is part of the value, because the tests compare with QColor::rgba(), which
// includes it.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFDD0000;
constexpr QRgb kBlue = 0xFF0000FF;

// Italic is fixed at false, as no expected run in these tests uses it.
StyleRun run(int start, int length, bool bold, bool underline, int size, QRgb colour = kBlack) {
    return {start, length, bold, false, underline, size, colour};
}

// The record of the worked example of the page layout.
Command gotoFields() {
    // Gives a page of 57 characters whose offsets many tests below use as plain numbers: class at
    // 0, name at 3, controller line at 8, syntax heading at 22, syntax at 26, example heading at
    // 38, example at 41, its comment at 49. Changing a text here moves every offset after it.
    Command f;
    f.classify = QStringLiteral("AB");
    f.name = QStringLiteral("GOTO");
    f.mrc3000 = true;
    f.mrc2000 = false;
    f.structure = QStringLiteral("GOTO label");
    f.exsample = QStringLiteral("GOTO L1 ' jump");
    return f;
}

CommandFixture fixtureOf(const Command& f) {
    return CommandFixture(f);
}

// The expected look of a stretch of characters, with the size in points. Italic has no member
// because verifyLook demands upright letters everywhere.
struct Look {
    bool bold;
    bool underline;
    qreal size;
    QRgb colour;
};

// Checks the look the view draws the characters with: character format and
// the colourings of the block together.
void verifyLook(const QTextEdit* view, int from, int length, const Look& look) {
    // Goes character by character, so a format that begins or ends one position off is reported
    // with its exact offset. QVERIFY2 leaves only this function on a failure, hence the
    // TAMSA_CHECKED around its calls.
    for (int p = from; p < from + length; ++p) {
        const QTextCharFormat format = testsupport::effectiveFormatAt(view, p);
        const QByteArray where = "at offset " + QByteArray::number(p);
        QVERIFY2((format.fontWeight() >= QFont::Bold) == look.bold, where);
        QVERIFY2(!format.fontItalic(), where);
        QVERIFY2(format.fontUnderline() == look.underline, where);
        QVERIFY2(qFuzzyCompare(format.fontPointSize(), look.size), where);
        QVERIFY2(format.foreground().color().rgba() == look.colour, where);
    }
}

// The base style: the view's default font size, plain, black.
Look baseLook(const QTextEdit* view) {
    // The size is read from the document rather than written down, since the default font differs
    // from one system to another.
    return {false, false, view->document()->defaultFont().pointSizeF(), kBlack};
}

// Every character of the page sits at its own offset in the view.
void verifySameText(const QTextDocument* document, const QString& text) {
    // A QTextDocument always ends with a paragraph separator of its own, so it counts one
    // character more than the text put into it.
    QCOMPARE(document->characterCount(), int(text.size()) + 1);
    for (int p = 0; p < text.size(); ++p) {
        // Both "\r" and "\n" must turn into one separator each, also when they stand side by side.
        // If a pair became a single line break, each run and range behind it would sit one
        // position too far on.
        const QChar expected = (text[p] == QLatin1Char('\r') || text[p] == QLatin1Char('\n'))
                                   ? QChar(QChar::ParagraphSeparator)
                                   : text[p];
        QVERIFY2(document->characterAt(p) == expected, qPrintable(QString::number(p)));
    }
}

// Whether any block of the document has colourings in its layout.
bool hasLayoutFormats(const QTextDocument* document) {
    // Keyword and comment colours are kept as extra formats in the layout of each block, not in
    // the character formats. Leftovers of an earlier page would therefore escape a check of the
    // character formats alone.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (!block.layout()->formats().isEmpty())
            return true;
    }
    return false;
}

// Painted letters are sorted into families because antialiasing and blending keep pixels from
// having the exact text colour. None stands for background or a shade too weak to name.
enum class Ink { None, Black, Blue, Red };

const char* inkName(Ink ink) {
    switch (ink) {
    case Ink::Black:
        return "black";
    case Ink::Blue:
        return "blue";
    case Ink::Red:
        return "red";
    case Ink::None:
        break;
    }
    return "none";
}

// The colour family of a painted pixel.
Ink inkOf(const QColor& c) {
    // One channel must lead the others by more than 80 to count as a colour. Blue blended half
    // with white, about (128, 128, 255), leads by 127 and is still Blue. Black blended the same
    // way is a mid grey, neither dark enough for Black nor coloured, and gives None. That is why
    // inkAt looks for the strongest pixel of a letter first.
    const int r = c.red(), g = c.green(), b = c.blue();
    if (b - std::max(r, g) > 80)
        return Ink::Blue;
    if (r - std::max(g, b) > 80)
        return Ink::Red;
    if (std::max({r, g, b}) < 110 && std::max({r, g, b}) - std::min({r, g, b}) < 40)
        return Ink::Black;
    return Ink::None;
}

// The pixel of the character at `position`, as the view painted it into
// `image`, that stands out most from the background: antialiasing blends a
// glyph's edges into the background, its core keeps the text colour.
QColor inkAt(const QTextEdit* view, const QImage& image, int position) {
    // The letter lies between the cursor positions before and after it, so both rectangles are
    // needed to find its width. They are in viewport coordinates, as is the grabbed image, which
    // makes the offsets match at any scroll position.
    QTextCursor cursor(view->document());
    cursor.setPosition(position);
    const QRect left = view->cursorRect(cursor);
    cursor.setPosition(position + 1);
    const QRect right = view->cursorRect(cursor);
    // The image is in device pixels, the cursor rectangles are not. With left edges at 10 and 18
    // and a ratio of 2, the letter takes the columns 20 to 35; the 1 is subtracted because a QRect
    // made from two points includes both. The cut with the image keeps pixelColor within its
    // bounds.
    const qreal ratio = image.devicePixelRatio();
    const QRect glyph =
        QRect(QPoint(int(left.left() * ratio), int(left.top() * ratio)),
              QPoint(int(right.left() * ratio) - 1, int((left.bottom() + 1) * ratio) - 1)) &
        image.rect();
    const QColor background = view->palette().color(QPalette::Base);
    QColor ink = background;
    // Only a pixel that differs from the background replaces it. For a letter outside the image,
    // or one not painted, the background itself is returned, which on a white page is Ink::None
    // and fails the check.
    int strongest = 0;
    for (int y = glyph.top(); y <= glyph.bottom(); ++y) {
        for (int x = glyph.left(); x <= glyph.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The distance adds up the differences of the three channels. On white, black reaches
            // 765, the comment red 544 and the keyword blue 510, so for each of them the core of a
            // stroke beats its paler edges.
            const int distance = std::abs(c.red() - background.red()) +
                                 std::abs(c.green() - background.green()) +
                                 std::abs(c.blue() - background.blue());
            if (distance > strongest) {
                strongest = distance;
                ink = c;
            }
        }
    }
    return ink;
}

void verifyInk(const QTextEdit* view, const QImage& image, int position, Ink expected) {
    const QColor ink = inkAt(view, image, position);
    QVERIFY2(inkOf(ink) == expected, qPrintable(QStringLiteral("offset %1 painted %2, %3 expected")
                                                    .arg(position)
                                                    .arg(ink.name())
                                                    .arg(QLatin1String(inkName(expected)))));
}

// Every line gets a line end, the last one too. An empty string thus stands for an empty line:
// {"X", ""} gives "X\r\r".
QString lines(std::initializer_list<const char*> lines) {
    QString text;
    for (const char* line : lines)
        text += QString::fromUtf8(line) + QLatin1Char('\r');
    return text;
}

// A span as "start+length look run/shown": the look "-" where no run
// applies, else "b" or "r" (bold or regular) and the size.
QString describe(const reference::PageSpan& span) {
    const auto name = [](QRgb colour) {
        return colour == kBlack  ? QStringLiteral("black")
               : colour == kRed  ? QStringLiteral("red")
               : colour == kBlue ? QStringLiteral("blue")
                                 : QString::number(colour, 16);
    };
    // Size and weight are left out where no run applies, since they have no meaning there.
    // Underline is not part of the description, so rows that rely on it cannot be told apart by
    // this text.
    const QString look = span.styled ? (span.bold ? QStringLiteral("b") : QStringLiteral("r")) +
                                           QString::number(span.size)
                                     : QStringLiteral("-");
    return QStringLiteral("%1+%2 %3 %4/%5")
        .arg(span.start)
        .arg(span.length)
        .arg(look, name(span.runColour), name(span.colour));
}

// A long page of GOTO lines, the command's own name coloured blue on each.
Command longGotoPage() {
    // The explanation alone brings 1500 keyword ranges, spread over far more lines than one screen
    // holds. The number after "label" tells the lines apart when a failure prints one.
    Command f = gotoFields();
    for (int i = 0; i < 1500; ++i)
        f.explanation += QStringLiteral("GOTO label%1 then back\r").arg(i);
    return f;
}

// The window on the long GOTO page, shown at 900 by 600.
void showLongGotoPage(ReferenceWindow& window) {
    // The window has to be exposed before its viewport is grabbed. The fixed size keeps the number
    // of visible lines steady, which the checks at fixed heights depend on.
    window->resize(900, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.window()));
    window->selectRow(0);
}

// Checks the lines at a quarter, half and three quarters of the view's
// height as the view paints them: "GOTO" in `keyword` ink, the "l" of
// "label" after it black.
void verifyLinesInView(const QTextEdit* view, Ink keyword) {
    // Lets pending layout and painting work finish first, so that the picture and the cursor
    // positions describe the same state.
    QCoreApplication::processEvents();
    const QImage image = view->viewport()->grab().toImage();
    const QString text = view->toPlainText();
    const QRect area = view->viewport()->rect();
    // Three heights instead of one: colours missing from only part of the visible screen would
    // otherwise go unnoticed. For a view 400 high these are 100, 200 and 300.
    for (const int y : {area.height() / 4, area.height() / 2, 3 * area.height() / 4}) {
        const int line = view->cursorForPosition(QPoint(area.width() / 2, y)).block().position();
        // Makes sure that the line found really is one of the explanation. On a heading or in the
        // example, the offsets below would point at other letters.
        QVERIFY2(text.mid(line, 10) == QStringLiteral("GOTO label"),
                 qPrintable(text.mid(line, 20)));
        // The first and last letter of GOTO are checked and then the "l" at offset 5, so a
        // colouring that is shifted, too short or too long shows up.
        TAMSA_CHECKED(verifyInk(view, image, line, keyword));
        TAMSA_CHECKED(verifyInk(view, image, line + 3, keyword));
        TAMSA_CHECKED(verifyInk(view, image, line + 5, Ink::Black));
    }
}

} // namespace

// The tests before viewShowsWorkedExample work on the page as data: composeCommandPage turns a
// record into text, style runs and colour ranges, and pageSpans resolves these into pieces that do
// not overlap. From there on a real text view is involved, mostly inside the reference window, and
// what it holds or paints is compared with the same offsets. A wrong composition therefore tends
// to fail in both groups, a wrong display only in the second.
class TestCommandPage : public QObject {
    Q_OBJECT
private slots:
    void workedExample();
    void keywords_data();
    void keywords();
    void keywordsAreWholeWords_data();
    void keywordsAreWholeWords();
    void keywordSearchStartsAtEndOfHeaderTexts();
    void comments_data();
    void comments();
    void emptyRecord();
    void controllerLine_data();
    void controllerLine();
    void sectionsAndJapaneseOffsets();
    void spansResolveRunsAndColourings();
    void spansOfOverlappingRanges_data();
    void spansOfOverlappingRanges();

    void viewShowsWorkedExample();
    void viewKeepsOnePositionPerLineEnd();
    void nothingLeftOverFromPreviousPage();
    void viewPaintsColourings();
    void longPagePaintsColouringsWhereverShown();
    void replacedPageTakesNoLeftOverColourings_data();
    void replacedPageTakesNoLeftOverColourings();
    void selectingShowsPageWithFocusAtTop();
    void pageReadsTextsBackFromFields();
    void deselectingKeepsPage();
    void failedQueryReportsAndShowsNothing();
    void vanishedCommandShowsNothing();
};

void TestCommandPage::workedExample() {
    const CommandPage page = reference::composeCommandPage(gotoFields());
    QCOMPARE(page.text, lines({"AB", "GOTO", "MR-C3000 系のみ", "", "構文:", "GOTO label", "",
                               "例:", "GOTO L1 ' jump", ""}));
    // The seven filled lines have 2, 4, 12, 3, 10, 2 and 14 characters, 47 together. The ten line
    // ends, one for each string in the list above, bring it to 57.
    QCOMPARE(page.text.size(), 57);
    // A run covers the text of a line but not its line end, and a heading without its colon: 構文 is
    // 22 and 23, the colon at 24 has no run. The gaps between runs are shown in the base style.
    const QVector<StyleRun> runs{run(0, 2, true, false, 10),        run(3, 4, true, false, 18),
                                 run(8, 12, true, false, 10, kRed), run(22, 2, true, true, 11),
                                 run(26, 10, false, false, 11),     run(38, 1, true, true, 11),
                                 run(41, 14, false, false, 10)};
    QCOMPARE(page.runs, runs);
    // The GOTO of the name line at offset 3 is not among the keywords, so the name keeps its own
    // look. The comment takes in its line end: six characters from 49 and the "\r" at 55 make 7.
    QCOMPARE(page.keywords, (QVector<TextRange>{{26, 4}, {41, 4}}));
    QCOMPARE(page.comments, (QVector<TextRange>{{49, 7}}));
}

// Dots, slash, ampersand and parentheses separate keywords; a space does not, so "ON GOTO" stays
// one. Parts are trimmed and empty ones dropped: in " FOR ... TO /  / NEXT() " the piece between
// the two slashes is only spaces and disappears.
void TestCommandPage::keywords_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("dots") << "DIM...AS" << QStringList{"DIM", "AS"};
    QTest::newRow("slash") << "IF/ELSE" << QStringList{"IF", "ELSE"};
    QTest::newRow("parentheses") << "PRINT()" << QStringList{"PRINT"};
    QTest::newRow("slash only") << "/" << QStringList{};
    QTest::newRow("ampersand only") << "&" << QStringList{};
    QTest::newRow("dots only") << "..." << QStringList{};
    QTest::newRow("trimmed, empty parts dropped")
        << " FOR ... TO /  / NEXT() " << QStringList{"FOR", "TO", "NEXT"};
    QTest::newRow("ampersand splits") << "A & B" << QStringList{"A", "B"};
    QTest::newRow("inner spaces kept") << "ON GOTO" << QStringList{"ON GOTO"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestCommandPage::keywords() {
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    QCOMPARE(reference::commandKeywords(name), expected);
    // A name without keywords colours nothing.
    Command f;
    f.name = name;
    // This text contains the separators themselves. If one of them, or an empty part, were kept as
    // a keyword, it would be found here and coloured.
    f.explanation = QStringLiteral("/ & ... () x");
    if (expected.isEmpty())
        QVERIFY(reference::composeCommandPage(f).keywords.isEmpty());
}

// Prose and code follow different rules: the explanation is matched in capitals only, syntax and
// example code in any letter case. English words such as "motor" or "as" would otherwise be
// coloured all over the explanation.
void TestCommandPage::keywordsAreWholeWords_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("exsample");
    // The keywords found, as the page's text at each range.
    QTest::addColumn<QStringList>("coloured");
    QTest::newRow("prose: capitals only") << "DIM...AS"
                                          << "DIM x AS BYTE; dim, As, as"
                                          << "" << QStringList{"DIM", "AS"};
    // The ranges come keyword by keyword and not in page order: both forms of DIM first, then both
    // of AS, although "as" stands before the second "Dim" in the text.
    QTest::newRow("code: any case")
        << "DIM...AS"
        << ""
        << "dim x as byte\rDim y As Integer" << QStringList{"dim", "Dim", "as", "As"};
    // RoboBASIC and ASK contain the letters AS in capitals, so only the word borders rule them
    // out. The full stop after the last AS ends the word and does not hide it.
    QTest::newRow("not inside words") << "AS"
                                      << "RoboBASIC, commas, ASK, AS."
                                      << "" << QStringList{"AS"};
    QTest::newRow("not inside a longer keyword")
        << "SERVO"
        << "FASTSERVO and SERVO"
        << "FASTSERVO 1, 100\rservo 1, 100" << QStringList{"SERVO", "servo"};
    QTest::newRow("English prose stays plain") << "MOTOR"
                                               << "Set the motor number with MOTOR."
                                               << "" << QStringList{"MOTOR"};
    // Japanese letters directly after a Latin keyword do not continue the word. The next row shows
    // the other side: a Japanese name followed by more Japanese text is part of a longer word and
    // stays plain.
    QTest::newRow("beside Japanese") << "MOTOR"
                                     << "MOTORでサーボを有効にする"
                                     << "" << QStringList{"MOTOR"};
    QTest::newRow("Japanese name inside Japanese") << "人型"
                                                   << "人型ロボット"
                                                   << "" << QStringList{};
}

void TestCommandPage::keywordsAreWholeWords() {
    QFETCH(QString, name);
    QFETCH(QString, explanation);
    QFETCH(QString, exsample);
    QFETCH(QStringList, coloured);
    Command f;
    f.name = name;
    f.explanation = explanation;
    f.exsample = exsample;
    const CommandPage page = reference::composeCommandPage(f);
    // The ranges are turned back into the text they cover, which checks position and length
    // together and also shows which letter case was matched.
    QStringList found;
    for (const TextRange& range : page.keywords)
        found << page.text.mid(range.start, range.length);
    QCOMPARE(found, coloured);
}

void TestCommandPage::keywordSearchStartsAtEndOfHeaderTexts() {
    // n counts the header texts alone: a one-character keyword is found in
    // the last character of the abstract.
    Command f;
    // The header texts have 3 + 1 + 3 = 7 characters without their line ends. A search from offset
    // 7 skips the name at 4 and meets the Z at 8. Counting the three line ends as well, it would
    // start at 10 and find nothing.
    f.classify = QStringLiteral("XYZ");
    f.name = QStringLiteral("Z");
    f.abstract = QStringLiteral("Q Z");
    QCOMPARE(reference::composeCommandPage(f).keywords, (QVector<TextRange>{{8, 1}}));

    // ...and a keyword of a few characters inside the controller line.
    Command g;
    // The name alone has 2 characters, so the search starts before the controller line, whose MR
    // at 3 is a whole word because a hyphen follows. The example begins at 20 and is matched in
    // small letters.
    g.name = QStringLiteral("MR");
    g.mrc3000 = false;
    g.mrc2000 = true;
    g.exsample = QStringLiteral("mr");
    const CommandPage page = reference::composeCommandPage(g);
    QCOMPARE(page.text, lines({"MR", "MR-C2000 系のみ", "", "例:", "mr", ""}));
    QCOMPARE(page.keywords, (QVector<TextRange>{{3, 2}, {20, 2}}));
}

// Comments are looked for behind the first 例: in the page text, wherever that stands, and each
// reaches from its apostrophe through the line end.
void TestCommandPage::comments_data() {
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("exsample");
    QTest::addColumn<QVector<TextRange>>("expected");
    // The page starts with the empty line under the header, "説明:" and its
    // line end at 1 to 4.
    QTest::newRow("two comment lines")
        << ""
        << "A = 1 ' one\rB = 2 ' two" << QVector<TextRange>{{10, 6}, {22, 6}};
    // The explanation takes 5 to 8, with the apostrophe of "it's" at 7, before the example heading
    // at 11. The example starts at 14, its apostrophe is at 16, and "' c" with the line end makes
    // 4.
    QTest::newRow("apostrophe in explanation ignored") << "it's"
                                                       << "X ' c" << QVector<TextRange>{{16, 4}};
    // Here the marker typed in the explanation, at 5, is the first one. The apostrophe of "it's"
    // at 10 therefore counts as a comment of 3 characters, while the real example holds none.
    QTest::newRow("example marker in explanation") << "例: it's\rok"
                                                   << "X" << QVector<TextRange>{{10, 3}};
    QTest::newRow("no example") << "it's"
                                << "" << QVector<TextRange>{};
    QTest::newRow("comment on the last line") << ""
                                              << "'" << QVector<TextRange>{{4, 2}};
}

void TestCommandPage::comments() {
    QFETCH(QString, explanation);
    QFETCH(QString, exsample);
    QFETCH(QVector<TextRange>, expected);
    Command f;
    f.explanation = explanation;
    f.exsample = exsample;
    const CommandPage page = reference::composeCommandPage(f);
    QCOMPARE(page.comments, expected);
    // Whatever the row expects, a range has to begin on an apostrophe and end on a line end. This
    // catches expected numbers that were miscounted in the table.
    for (const TextRange& r : page.comments) {
        QCOMPARE(page.text[r.start], QLatin1Char('\''));
        QCOMPARE(page.text[r.start + r.length - 1], QLatin1Char('\r'));
    }
}

// The empty line that closes the header is written even when there is no header, so an empty
// record gives one line end and not an empty text. The row lists of the comment tests count from
// it too.
void TestCommandPage::emptyRecord() {
    const CommandPage page = reference::composeCommandPage(Command{});
    QCOMPARE(page.text, QStringLiteral("\r"));
    QVERIFY(page.runs.isEmpty());
    QVERIFY(page.keywords.isEmpty());
    QVERIFY(page.comments.isEmpty());
}

// The line appears only when exactly one of the two flags is set. With both or neither there is no
// restriction to name, and the line is left out along with its line end.
void TestCommandPage::controllerLine_data() {
    QTest::addColumn<bool>("mrc3000");
    QTest::addColumn<bool>("mrc2000");
    QTest::addColumn<QString>("line");
    QTest::newRow("both") << true << true << "";
    QTest::newRow("neither") << false << false << "";
    QTest::newRow("3000 only") << true << false << "MR-C3000 系のみ";
    QTest::newRow("2000 only") << false << true << "MR-C2000 系のみ";
}

void TestCommandPage::controllerLine() {
    QFETCH(bool, mrc3000);
    QFETCH(bool, mrc2000);
    QFETCH(QString, line);
    Command f;
    f.name = QStringLiteral("X");
    f.mrc3000 = mrc3000;
    f.mrc2000 = mrc2000;
    const CommandPage page = reference::composeCommandPage(f);
    if (line.isEmpty()) {
        QCOMPARE(page.text, QStringLiteral("X\r\r"));
        QCOMPARE(page.runs.size(), 1);
    } else {
        QCOMPARE(page.text, QStringLiteral("X\r") + line + QStringLiteral("\r\r"));
        QCOMPARE(page.runs.size(), 2);
        // Offset 2 follows the name "X" and its line end. The 12 characters are "MR-C3000", a
        // space and three Japanese letters, or the same with 2000.
        QCOMPARE(page.runs[1], run(2, 12, true, false, 10, kRed));
    }
}

// Fills each text section of the page to check their order and that every Japanese letter counts
// as one position. The run at 23 has length 3: a line end inside a text belongs to its run, unlike
// the one that closes the section.
void TestCommandPage::sectionsAndJapaneseOffsets() {
    Command f;
    f.classify = QStringLiteral("分類テスト");
    f.name = QStringLiteral("N");
    f.abstract = QStringLiteral("要約");
    f.structure = QStringLiteral("s");
    f.explanation = QStringLiteral("e\re");
    f.exsample = QStringLiteral("x");
    const CommandPage page = reference::composeCommandPage(f);
    QCOMPARE(page.text, lines({"分類テスト", "N", "要約", "", "構文:", "s", "", "説明:", "e", "e",
                               "", "例:", "x", ""}));
    const QVector<StyleRun> runs{
        run(0, 5, true, false, 10),   run(6, 1, true, false, 18),   run(8, 2, true, false, 12),
        run(12, 2, true, true, 11),   run(16, 1, false, false, 11), run(19, 2, true, true, 11),
        run(23, 3, false, false, 10), run(28, 1, true, true, 11),   run(31, 1, false, false, 10)};
    QCOMPARE(page.runs, runs);
}

void TestCommandPage::spansResolveRunsAndColourings() {
    const QVector<reference::PageSpan> spans =
        reference::pageSpans(reference::composeCommandPage(gotoFields()));
    // The spans must join without gap or overlap, contain no empty piece and end exactly at the
    // page's 57 characters. A view that writes them one after another then produces the whole text
    // once.
    int covered = 0;
    for (const reference::PageSpan& span : spans) {
        QCOMPARE(span.start, covered);
        QVERIFY(span.length > 0);
        covered += span.length;
    }
    QCOMPARE(covered, 57);
    // Offsets that lie in no span give a default one, whose length is 0, so a gap fails the checks
    // below instead of going unnoticed.
    auto spanAt = [&](int offset) {
        for (const reference::PageSpan& span : spans) {
            if (offset >= span.start && offset < span.start + span.length)
                return span;
        }
        return reference::PageSpan{};
    };
    // A keyword keeps its run's size and weight; only the colour changes.
    const reference::PageSpan keyword = spanAt(26);
    QCOMPARE(keyword.start, 26);
    QCOMPARE(keyword.length, 4);
    QVERIFY(keyword.styled && !keyword.bold && keyword.size == 11);
    QCOMPARE(keyword.colour, kBlue);
    // runColour is what the style run alone asks for, colour what is finally seen. Only where the
    // two differ has a keyword or comment colouring been laid over the run.
    QCOMPARE(keyword.runColour, kBlack);
    // The controller line is red by its run, not by a colouring.
    QCOMPARE(spanAt(8).runColour, kRed);
    QCOMPARE(spanAt(8).colour, kRed);
    // The comment runs to the line end, which has no run of its own.
    QCOMPARE(spanAt(49).start, 49);
    // The comment range has 7 characters but the run beneath it ends before the line end. The
    // range is split there: 6 characters with the run's size, and the line end at 55 as a span
    // without style but still red.
    QCOMPARE(spanAt(49).length, 6);
    QCOMPARE(spanAt(49).colour, kRed);
    QCOMPARE(spanAt(49).runColour, kBlack);
    QVERIFY(!spanAt(55).styled);
    QCOMPARE(spanAt(55).colour, kRed);
    // The colon and line ends after a heading: base style.
    QVERIFY(!spanAt(24).styled);
    QCOMPARE(spanAt(24).colour, kBlack);
    QCOMPARE(spanAt(24).length, 2);
}

// The rows put ranges over a text of ten letters and name the result for each piece. Later runs
// win over earlier ones, comments win over keywords, and neighbouring pieces that look the same
// become one.
void TestCommandPage::spansOfOverlappingRanges_data() {
    QTest::addColumn<QVector<StyleRun>>("runs");
    QTest::addColumn<QVector<TextRange>>("keywords");
    QTest::addColumn<QVector<TextRange>>("comments");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("the later run styles what both cover")
        << QVector<StyleRun>{run(0, 6, true, false, 12), run(3, 5, false, false, 14, kRed)}
        << QVector<TextRange>{} << QVector<TextRange>{}
        << QStringList{"0+3 b12 black/black", "3+5 r14 red/red", "8+2 - black/black"};
    // The keyword covers 2 to 5 and the comment 4 to 7. In the shared part, 4 and 5, the comment's
    // red wins, so only 2 and 3 stay blue.
    QTest::newRow("a comment over a keyword")
        << QVector<StyleRun>{} << QVector<TextRange>{{2, 4}} << QVector<TextRange>{{4, 4}}
        << QStringList{"0+2 - black/black", "2+2 - black/blue", "4+4 - black/red",
                       "8+2 - black/black"};
    // Sorted, the keywords are 1 to 2, 2 to 3 and 6 to 8. The first two share offset 2 and merge
    // into 1+3. The ranges may come in any order, as they do when keywords are found one after
    // another.
    QTest::newRow("overlapping keywords, out of page order")
        << QVector<StyleRun>{} << QVector<TextRange>{{6, 3}, {1, 2}, {2, 2}} << QVector<TextRange>{}
        << QStringList{"0+1 - black/black", "1+3 - black/blue", "4+2 - black/black",
                       "6+3 - black/blue", "9+1 - black/black"};
    // The run from -3 with length 5 reaches to 1, leaving offsets 0 and 1. The keyword from 8
    // would reach to 17 and is cut at the last letter, 9.
    QTest::newRow("ranges cut to the text, empty and negative ones dropped")
        << QVector<StyleRun>{run(-3, 5, true, false, 11), run(4, 0, true, true, 20)}
        << QVector<TextRange>{{8, 10}} << QVector<TextRange>{{5, -2}}
        << QStringList{"0+2 b11 black/black", "2+6 - black/black", "8+2 - black/blue"};
    // The red of the comment is the colour the run already has, so nothing visible changes at 4 or
    // 7 and the page is not split there.
    QTest::newRow("a comment over a red run joins the run")
        << QVector<StyleRun>{run(0, 10, true, false, 10, kRed)} << QVector<TextRange>{}
        << QVector<TextRange>{{4, 3}} << QStringList{"0+10 b10 red/red"};
    QTest::newRow("neighbouring keywords join")
        << QVector<StyleRun>{run(0, 10, false, false, 10)} << QVector<TextRange>{{1, 2}, {3, 2}}
        << QVector<TextRange>{}
        << QStringList{"0+1 r10 black/black", "1+4 r10 black/blue", "5+5 r10 black/black"};
}

void TestCommandPage::spansOfOverlappingRanges() {
    QFETCH(QVector<StyleRun>, runs);
    QFETCH(QVector<TextRange>, keywords);
    QFETCH(QVector<TextRange>, comments);
    QFETCH(QStringList, expected);
    CommandPage page;
    page.text = QStringLiteral("abcdefghij");
    page.runs = runs;
    page.keywords = keywords;
    page.comments = comments;
    QStringList found;
    for (const reference::PageSpan& span : reference::pageSpans(page))
        found << describe(span);
    QCOMPARE(found, expected);
}

// The checks cover the 57 positions without a gap, so formats that spill over onto a colon or line
// end are found as well. The page of the first row is there without selecting it.
void TestCommandPage::viewShowsWorkedExample() {
    ReferenceWindow window({fixtureOf(gotoFields())});
    const QTextDocument* document = CmdEF(window)->document();
    const CommandPage page = reference::composeCommandPage(gotoFields());
    TAMSA_CHECKED(verifySameText(document, page.text));

    const Look base = baseLook(CmdEF(window));
    TAMSA_CHECKED(verifyLook(CmdEF(window), 0, 2, {true, false, 10, kBlack}));
    TAMSA_CHECKED(verifyLook(CmdEF(window), 2, 1, base));
    TAMSA_CHECKED(verifyLook(CmdEF(window), 3, 4, {true, false, 18, kBlack}));
    TAMSA_CHECKED(verifyLook(CmdEF(window), 7, 1, base));
    TAMSA_CHECKED(verifyLook(CmdEF(window), 8, 12, {true, false, 10, kRed}));
    TAMSA_CHECKED(verifyLook(CmdEF(window), 20, 2, base));
    TAMSA_CHECKED(verifyLook(CmdEF(window), 22, 2, {true, true, 11, kBlack}));
    TAMSA_CHECKED(verifyLook(CmdEF(window), 24, 2, base));
    TAMSA_CHECKED(verifyLook(CmdEF(window), 26, 4, {false, false, 11, kBlue}));
    TAMSA_CHECKED(verifyLook(CmdEF(window), 30, 6, {false, false, 11, kBlack}));
    TAMSA_CHECKED(verifyLook(CmdEF(window), 36, 2, base));
    TAMSA_CHECKED(verifyLook(CmdEF(window), 38, 1, {true, true, 11, kBlack}));
    TAMSA_CHECKED(verifyLook(CmdEF(window), 39, 2, base));
    TAMSA_CHECKED(verifyLook(CmdEF(window), 41, 4, {false, false, 10, kBlue}));
    TAMSA_CHECKED(verifyLook(CmdEF(window), 45, 4, {false, false, 10, kBlack}));
    TAMSA_CHECKED(verifyLook(CmdEF(window), 49, 6, {false, false, 10, kRed}));
    // The line end behind the comment has the base size and weight, as no run reaches it, and only
    // takes the comment's red.
    TAMSA_CHECKED(verifyLook(CmdEF(window), 55, 1, {base.bold, base.underline, base.size, kRed}));
    TAMSA_CHECKED(verifyLook(CmdEF(window), 56, 1, base));
}

// The text has 8 characters with line ends in three forms. The run at 5 lies on the "\r" after a
// "\n", and the comment at 1 on both halves of "\r\n". Their formats land where expected only if
// each character keeps a position of its own.
void TestCommandPage::viewKeepsOnePositionPerLineEnd() {
    QTextEdit view;
    CommandPage page;
    page.text = QStringLiteral("a\r\nb\n\rc\r");
    page.runs = {run(5, 1, true, false, 14)};
    page.keywords = {{0, 1}};
    page.comments = {{1, 2}};
    reference::showCommandPage(&view, page);
    TAMSA_CHECKED(verifySameText(view.document(), page.text));
    const Look base = baseLook(&view);
    TAMSA_CHECKED(verifyLook(&view, 0, 1, {false, false, base.size, kBlue}));
    TAMSA_CHECKED(verifyLook(&view, 1, 2, {false, false, base.size, kRed}));
    TAMSA_CHECKED(verifyLook(&view, 3, 2, base));
    TAMSA_CHECKED(verifyLook(&view, 5, 1, {true, false, 14, kBlack}));
    // Showing a page must not be a step that undo can take back, or the previous command's page
    // could return under the new selection.
    QVERIFY(!view.document()->isUndoAvailable());
}

// Switches from a coloured page to an empty one, back, and then to a plain page longer than the
// coloured one. Formats still tied to old offsets would show on the new text.
void TestCommandPage::nothingLeftOverFromPreviousPage() {
    // The plain page reaches over the offsets that the worked example
    // coloured blue and red.
    const QString body =
        QStringLiteral("plain text\rover the offsets where\rthe page before had colours");
    Command plain;
    plain.explanation = body;
    ReferenceWindow window({fixtureOf(gotoFields()), fixtureOf(Command{}), fixtureOf(plain)});
    QTextEdit* view = CmdEF(window);
    const Look base = baseLook(view);
    // The first page must have layout colourings. If it had none, finding none later would say
    // nothing about their removal.
    QVERIFY(hasLayoutFormats(view->document()));

    window->selectRow(1); // the empty record: one line end, no runs
    TAMSA_CHECKED(verifySameText(view->document(), QStringLiteral("\r")));
    TAMSA_CHECKED(verifyLook(view, 0, 1, base));
    QVERIFY(!hasLayoutFormats(view->document()));
    // The cursor carries a character format of its own, which text inserted later takes on. It has
    // to return to the base style along with the page.
    QCOMPARE(view->textCursor().charFormat().fontWeight(), int(QFont::Normal));
    QCOMPARE(view->textCursor().charFormat().foreground().color().rgba(), kBlack);

    window->selectRow(0);
    window->selectRow(2);
    // The body begins at 5: a line end, 説明 at 1 and 2, the colon and another line end. Being
    // longer than 57, the page covers every offset the worked example had coloured.
    const QString text = QStringLiteral("\r説明:\r") + body + QStringLiteral("\r\r");
    QVERIFY(text.size() > 57);
    TAMSA_CHECKED(verifySameText(view->document(), text));
    TAMSA_CHECKED(verifyLook(view, 0, 1, base));
    TAMSA_CHECKED(verifyLook(view, 1, 2, {true, true, 11, kBlack}));
    TAMSA_CHECKED(verifyLook(view, 3, 2, base));
    TAMSA_CHECKED(verifyLook(view, 5, int(body.size()), {false, false, 10, kBlack}));
    TAMSA_CHECKED(verifyLook(view, 5 + int(body.size()), 2, base));
    QVERIFY(!hasLayoutFormats(view->document()));
    QVERIFY(!view->document()->isUndoAvailable());
}

// Checks the painted pixels and not only the stored formats, since a format can be set correctly
// without the view having been painted again.
void TestCommandPage::viewPaintsColourings() {
    const QString body =
        QStringLiteral("plain text\rover the offsets where\rthe page before had colours");
    Command plain;
    plain.explanation = body;
    ReferenceWindow window({fixtureOf(gotoFields()), fixtureOf(plain)});
    window->resize(900, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.window()));
    QTextEdit* view = CmdEF(window);
    TAMSA_CHECKED(
        verifySameText(view->document(), reference::composeCommandPage(gotoFields()).text));

    // Keywords blue over their run, the comment red, the controller line red
    // by its run, everything else black: base style, runs and the characters
    // next to the colourings alike.
    const QList<QPair<int, Ink>> expected{
        {3, Ink::Black},  // "G" of the name line, which keeps its own colour
        {8, Ink::Red},    // "M" of the controller line
        {24, Ink::Black}, // the colon after the heading, base style
        {26, Ink::Blue},  // "G" of the keyword in the syntax
        {28, Ink::Blue},  // "T"
        {33, Ink::Black}, // "b" of "label"
        {41, Ink::Blue},  // "G" of the keyword in the example
        {46, Ink::Black}, // "L" of "L1"
        {53, Ink::Red},   // "m" of the comment
    };
    // Offset 26 is the start of the syntax line. Its width before the resize is kept so that the
    // test can prove afterwards that a new layout took place.
    const QTextBlock keywordBlock = view->document()->findBlock(26);
    const qreal lineWidth = keywordBlock.layout()->lineAt(0).width();
    // The first pass checks the page as first shown, the second after the view has become 150
    // narrower. The page itself is not written again in between, so the colours must survive the
    // new layout.
    for (int pass = 0; pass < 2; ++pass) {
        const QImage image = view->viewport()->grab().toImage();
        for (const auto& [position, ink] : expected)
            TAMSA_CHECKED(verifyInk(view, image, position, ink));
        // Laid out again at another width, the blocks keep their colourings.
        view->resize(view->width() - 150, view->height());
        QCoreApplication::processEvents();
    }
    QVERIFY(keywordBlock.layout()->lineAt(0).width() != lineWidth);

    // The next page is black where this one was coloured.
    window->selectRow(1);
    QCoreApplication::processEvents();
    const QImage image = view->viewport()->grab().toImage();
    const QString text = view->toPlainText();
    int letters = 0;
    // Starts behind the heading, at the first letter of the body. Spaces and line ends are left
    // out, as they paint nothing and would be reported as Ink::None.
    for (int p = 5; p < text.size(); ++p) {
        if (text[p].isLetter()) {
            TAMSA_CHECKED(verifyInk(view, image, p, Ink::Black));
            ++letters;
        }
    }
    // The body has 51 letters. Without this count, a page that came out empty would pass, because
    // the loop would have checked nothing.
    QVERIFY(letters > 40);
}

void TestCommandPage::longPagePaintsColouringsWhereverShown() {
    // The keywords far down a long page are coloured when the view comes to
    // them: after a scroll, laid out again at another width, at another zoom.
    ReferenceWindow window({fixtureOf(longGotoPage())});
    TAMSA_CHECKED(showLongGotoPage(window));
    QTextEdit* view = CmdEF(window);
    QScrollBar* scroll = view->verticalScrollBar();
    // A tenth of the way down a page of more than 1500 lines is already many screens below the
    // part shown first.
    scroll->setValue(scroll->maximum() / 10);
    TAMSA_CHECKED(verifyLinesInView(view, Ink::Blue));
    scroll->setValue(scroll->maximum() / 2);
    TAMSA_CHECKED(verifyLinesInView(view, Ink::Blue));
    window->resize(700, 600);
    QCoreApplication::processEvents();
    // The narrower window may change the height of the text, so the scroll range is read again
    // only after the events of the resize have been handled.
    scroll->setValue(2 * scroll->maximum() / 3);
    TAMSA_CHECKED(verifyLinesInView(view, Ink::Blue));
    reference::setPageZoom(view, 1.5);
    QCoreApplication::processEvents();
    // The last screen shows the end of the page, the example below the
    // explanation: the explanation's lines are checked a screen above.
    scroll->setValue(scroll->maximum() - view->viewport()->height());
    TAMSA_CHECKED(verifyLinesInView(view, Ink::Blue));
    reference::setPageZoom(view, 1);
}

// The rows stand for two ways of replacing the page: through clearCommandPage, and past it with
// the view's own setPlainText. Neither may leave colourings behind.
void TestCommandPage::replacedPageTakesNoLeftOverColourings_data() {
    QTest::addColumn<bool>("cleared");
    QTest::newRow("cleared, then written") << true;
    QTest::newRow("set as plain text") << false;
}

void TestCommandPage::replacedPageTakesNoLeftOverColourings() {
    // The same text in the base style where the long page was: the
    // colourings the page had still to come belong to no text shown now.
    QFETCH(bool, cleared);
    ReferenceWindow window({fixtureOf(longGotoPage())});
    TAMSA_CHECKED(showLongGotoPage(window));
    QTextEdit* view = CmdEF(window);
    const QString text = view->toPlainText();
    if (cleared) {
        reference::clearCommandPage(view);
        view->insertPlainText(text);
    } else {
        view->setPlainText(text);
    }
    // The text has to be the same to the letter. Colourings left over from the old page would then
    // fall exactly on the GOTO of each line and show as blue where black is expected.
    QCOMPARE(view->toPlainText(), text);
    QScrollBar* scroll = view->verticalScrollBar();
    scroll->setValue(scroll->maximum() / 2);
    TAMSA_CHECKED(verifyLinesInView(view, Ink::Black));
}

// Puts everything in the wrong state first, with the page scrolled to its end, the focus in the
// list and edit mode on, and then checks that one selection sets all of it right.
void TestCommandPage::selectingShowsPageWithFocusAtTop() {
    Command longPage = gotoFields();
    // Sixty lines of 200 letters are more than the view can show at once, so there is something to
    // scroll.
    longPage.explanation = (QString(200, QLatin1Char('x')) + QLatin1Char('\r')).repeated(60);
    ReferenceWindow window({fixtureOf(Command{}), fixtureOf(longPage)});
    window->show();
    QApplication::setActiveWindow(window.window());
    QVERIFY(QTest::qWaitForWindowActive(window.window()));
    // The long page scrolled to its end, then the list focused and the window
    // in edit mode with its buttons on.
    window->selectRow(1);
    CmdEF(window)->moveCursor(QTextCursor::End);
    CmdEF(window)->verticalScrollBar()->setValue(CmdEF(window)->verticalScrollBar()->maximum());
    // Without a real scroll away from the top, the later comparison with 0 would be met by a page
    // that had never moved.
    QVERIFY(CmdEF(window)->verticalScrollBar()->value() > 0);
    window->selectRow(0);
    CommandLB(window)->setFocus();
    // Edit mode is switched on but nothing is typed, so there are no unsaved edits when the next
    // row is selected.
    QTest::mouseClick(EditCmd(window), Qt::LeftButton);
    QVERIFY(SaveCmd(window)->isEnabled() && DeleteCmd(window)->isEnabled());

    window->selectRow(1);
    QCOMPARE(CmdEF(window)->verticalScrollBar()->value(), 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(CmdEF(window)));
    QCOMPARE(CmdEF(window)->textCursor().position(), 0);
    QVERIFY(!CmdEF(window)->textCursor().hasSelection());
    QVERIFY(CmdEF(window)->isVisible());
    QVERIFY(!ReferenceGroupBox(window)->isVisible());
    QVERIFY(NameEF(window)->isReadOnly() && ExsampleEF(window)->isReadOnly());
    QVERIFY(NewCmd(window)->isEnabled());
    QVERIFY(EditCmd(window)->isEnabled());
    QVERIFY(!SaveCmd(window)->isEnabled());
    QVERIFY(!DeleteCmd(window)->isEnabled());
    // The second fixture has number 2: the commands are numbered from 1 in the order they are
    // given.
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("2"));
    QCOMPARE(NameEF(window)->text(), QStringLiteral("GOTO"));
    QCOMPARE(ClassifyEF(window)->text(), QStringLiteral("AB"));
    QVERIFY(Mrc3000CB(window)->isChecked());
    QVERIFY(!Mrc2000CB(window)->isChecked());
    QCOMPARE(reference::fieldText(ExsampleEF(window)), QStringLiteral("GOTO L1 ' jump"));
}

void TestCommandPage::pageReadsTextsBackFromFields() {
    // The fields hold texts with the program's line end, whatever the record
    // stored; the page is composed from them.
    Command f;
    f.name = QStringLiteral("X");
    f.exsample = QStringLiteral("a ' one\r\nb");
    ReferenceWindow window({fixtureOf(f)});
    const QString text = lines({"X", "", "例:", "a ' one", "b", ""});
    // The "\r\n" stored in the example has become one line end in the page. The comment's
    // apostrophe is at 8, after "X", two line ends, the heading with its colon and line end, and
    // "a ".
    TAMSA_CHECKED(verifySameText(CmdEF(window)->document(), text));
    TAMSA_CHECKED(verifyLook(CmdEF(window), 8, 5, {false, false, 10, kRed}));
}

// Having no selection empties the fields but leaves the page readable. Both controller boxes then
// stand checked and editing is off, as there is no command it could apply to.
void TestCommandPage::deselectingKeepsPage() {
    ReferenceWindow window({fixtureOf(gotoFields())});
    const QString shown = CmdEF(window)->toPlainText();
    window->selectRow(-1);
    QCOMPARE(CmdEF(window)->toPlainText(), shown);
    TAMSA_CHECKED(verifyLook(CmdEF(window), 3, 4, {true, false, 18, kBlack}));
    QVERIFY(NameEF(window)->text().isEmpty());
    QVERIFY(StatCommandNumber(window)->text().isEmpty());
    QVERIFY(Mrc3000CB(window)->isChecked() && Mrc2000CB(window)->isChecked());
    QVERIFY(!EditCmd(window)->isEnabled());
    QVERIFY(NewCmd(window)->isEnabled());
}

// Removing the table makes the next query fail, and the selection of another row sets it off. The
// test then checks the report, the open transaction and that nothing of the first command is left
// in page or fields.
void TestCommandPage::failedQueryReportsAndShowsNothing() {
    platform::ScriptedPersonGuard person;
    ReferenceWindow window({fixtureOf(gotoFields()), fixtureOf(Command{})});
    const QString shown = CmdEF(window)->toPlainText();
    // An open transaction shows that the report does not roll back.
    QVERIFY(RbDB::gRbDB->sqlExecute(QStringLiteral("begin transaction")));
    QVERIFY(RbDB::gRbDB->sqlExecute(QStringLiteral("DROP TABLE ROBOBASIC_COMMAND")));
    // The drop itself must have worked, so that the error reported afterwards is known to come
    // from the selection.
    QVERIFY(!RbDB::gRbDB->error());

    window->selectRow(1);
    QCOMPARE(person->log,
             QStringList{QStringLiteral("message:Database Error: 1\n\nno such table: "
                                        "ROBOBASIC_COMMAND\n\n\"%1\" does not hold the command "
                                        "table: it is empty, damaged or not a command database. "
                                        "Move it aside (or restore a backup of it) and start the "
                                        "program again: a new database is then made.")
                             .arg(QDir::toNativeSeparators(RbDB::gRbDB->databaseFile()))});
    QVERIFY(RbDB::gRbDB->inTransaction());
    // SQLite undoes a DROP TABLE together with its transaction, so this brings the command table
    // back.
    RbDB::gRbDB->rollback();
    // The page no longer shows the command that was shown before: the list
    // has another selected, and 編集 would open nothing of either.
    QVERIFY(!shown.isEmpty());
    QCOMPARE(CmdEF(window)->toPlainText(), QString());
    QVERIFY(NameEF(window)->text().isEmpty());
    QVERIFY(ClassifyEF(window)->text().isEmpty());
    QVERIFY(reference::fieldText(ExsampleEF(window)).isEmpty());
    QVERIFY(StatCommandNumber(window)->text().isEmpty());
    QVERIFY(Mrc3000CB(window)->isChecked() && Mrc2000CB(window)->isChecked());
    QVERIFY(!EditCmd(window)->isEnabled());
    QVERIFY(!SaveCmd(window)->isEnabled());
    QVERIFY(!DeleteCmd(window)->isEnabled());
}

// Deletes a command in the database without telling the window, which still lists it. Selecting it
// finds no record; unlike a failed query this is no error, so no message appears.
void TestCommandPage::vanishedCommandShowsNothing() {
    platform::ScriptedPersonGuard person;
    ReferenceWindow window({fixtureOf(gotoFields()), fixtureOf(gotoFields())});
    QVERIFY(RbDB::gRbDB->sqlExecute(
        QStringLiteral("DELETE FROM ROBOBASIC_COMMAND WHERE CommandID = 2")));
    // The list must still have both rows, or there would be no second one to select.
    QCOMPARE(window->rowCount(), 2);
    window->selectRow(1);
    QVERIFY(person->log.isEmpty());
    // The document is entirely empty here. A stored record without texts would still give a page
    // of one line end, so the two cases can be told apart.
    QVERIFY(CmdEF(window)->document()->isEmpty());
    TAMSA_CHECKED(verifyLook(CmdEF(window), 0, 0, baseLook(CmdEF(window))));
    QVERIFY(NameEF(window)->text().isEmpty());
    QVERIFY(StatCommandNumber(window)->text().isEmpty());
    QVERIFY(!EditCmd(window)->isEnabled());
    QVERIFY(NewCmd(window)->isEnabled());
    // Even with no text on the page, the cursor has to hold the base size, so that whatever is
    // written next does not start in the style of the last page.
    QCOMPARE(CmdEF(window)->textCursor().charFormat().fontPointSize(),
             baseLook(CmdEF(window)).size);
}

// The view tests need the application object that QTEST_MAIN creates. The .moc file has to follow
// the class, whose meta-object code it contains.
QTEST_MAIN(TestCommandPage)
#include "test_commandpage.moc"
