// The arithmetic that puts laid-out text onto pages: where pages break,
// which flows move to the next page, and the count of pages at any size.

#include "printpagination.h"

#include <QTest>

namespace {

using Flows = QVector<reference::Flow>;

// A flow of `count` lines of height `line`, one under the other.
reference::Flow lines(int count, qreal line, int keep = 0, qreal gap = 0, bool newPage = false) {
    reference::Flow flow;
    for (int i = 0; i < count; ++i)
        flow.lines.push_back({i * line, (i + 1) * line});
    flow.height = count * line;
    flow.keepLines = keep;
    flow.gapBefore = gap;
    flow.newPage = newPage;
    return flow;
}

} // namespace

class TestPagination : public QObject {
    Q_OBJECT

private slots:
    void pageCounts_data() {
        QTest::addColumn<Flows>("flows");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QVector<int>>("firstPages");
        // Pages of 100 high; lines of 10.
        QTest::newRow("nothing") << Flows{} << 0 << QVector<int>{};
        QTest::newRow("one line") << Flows{lines(1, 10)} << 1 << QVector<int>{0};
        QTest::newRow("exactly a page") << Flows{lines(10, 10)} << 1 << QVector<int>{0};
        QTest::newRow("one line more") << Flows{lines(11, 10)} << 2 << QVector<int>{0};
        // 6 lines and a gap of 5, then 3 lines kept together: 60 + 5 + 30
        // fits; 4 kept lines would not (105) and move on.
        QTest::newRow("kept lines fit")
            << Flows{lines(6, 10), lines(3, 10, 3, 5)} << 1 << QVector<int>{0, 0};
        QTest::newRow("kept lines move")
            << Flows{lines(6, 10), lines(4, 10, 4, 5)} << 2 << QVector<int>{0, 1};
        // Without keeping, a flow begins on the page and breaks after the
        // lines that fit.
        QTest::newRow("flow breaks")
            << Flows{lines(6, 10), lines(8, 10, 0, 5)} << 2 << QVector<int>{0, 0};
        QTest::newRow("new page") << Flows{lines(1, 10), lines(1, 10, 0, 0, true)} << 2
                                  << QVector<int>{0, 1};
        // A line taller than a page stands alone on its page.
        QTest::newRow("tall line")
            << Flows{lines(1, 10), lines(1, 250, 1, 5), lines(1, 10)} << 3 << QVector<int>{0, 1, 2};
    }
    void pageCounts() {
        QFETCH(Flows, flows);
        QFETCH(int, pages);
        QFETCH(QVector<int>, firstPages);
        const reference::Pagination pagination = reference::paginate(flows, 100);
        QCOMPARE(pagination.pages, pages);
        QVector<int> firsts;
        for (const QVector<reference::FlowPiece>& pieces : pagination.pieces)
            firsts << pieces.first().page;
        QCOMPARE(firsts, firstPages);
        // Every piece fits its page, and the pieces of a flow follow on.
        for (int f = 0; f < flows.size(); ++f) {
            const QVector<reference::FlowPiece>& pieces = pagination.pieces[f];
            for (int i = 0; i < pieces.size(); ++i) {
                if (i > 0) {
                    QCOMPARE(pieces[i].page, pieces[i - 1].page + 1);
                    QCOMPARE(pieces[i].from, pieces[i - 1].to);
                    QCOMPARE(pieces[i].pageTop, 0.0);
                }
                QVERIFY(pieces[i].page < pagination.pages);
            }
        }
    }

    // A line never crosses a page's end: a flow of 25 lines on pages of
    // 100 breaks after the 10th and the 20th line.
    void breaksBetweenLines() {
        const reference::Pagination pagination = reference::paginate({lines(25, 10)}, 100);
        QCOMPARE(pagination.pages, 3);
        const QVector<reference::FlowPiece>& pieces = pagination.pieces[0];
        QCOMPARE(pieces.size(), 3);
        QCOMPARE(pieces[0].to, 100.0);
        QCOMPARE(pieces[1].from, 100.0);
        QCOMPARE(pieces[1].to, 200.0);
        QCOMPARE(pieces[2].to, 250.0);
    }

    // The count is exact far beyond what one laid-out text can hold (about
    // 2,800 pages at the layout's resolution): 5,000 commands of 2.5 pages
    // each, every one beginning on the page after the last one's half page
    // (its five kept lines do not fit after the gap), and 50,000 of them.
    void anySize_data() {
        QTest::addColumn<int>("commands");
        QTest::newRow("5,000") << 5000;
        QTest::newRow("50,000") << 50000;
    }
    void anySize() {
        QFETCH(int, commands);
        // Pages of 12,000 (a page's body at 1,200 dpi); lines of 200; 150
        // lines a command: 2.5 pages, the last half page 6,000 high, after
        // which 5 lines and a gap of 5,900 leave 100: the next moves.
        Flows flows{lines(1, 200)};
        for (int i = 0; i < commands; ++i)
            flows << lines(150, 200, 5, 5900, i == 0);
        const reference::Pagination pagination = reference::paginate(flows, 12000);
        QCOMPARE(pagination.pages, 1 + 3 * commands);
        QCOMPARE(pagination.pieces.last().first().page, 1 + 3 * (commands - 1));
    }
};

QTEST_APPLESS_MAIN(TestPagination)
#include "test_pagination.moc"
