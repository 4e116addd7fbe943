// Selecting a command with a long explanation and a one-letter name, whose
// page has thousands of keyword hits: the whole selection handler on a real
// reference window, against setting the same page text unstyled into the
// same detail view.

#include "benchmark.h"
#include "benchsupport.h"
#include "windowcontrols.h"

#include "commandpage.h"
#include "commandpageview.h"
#include "rbcmdrfcwin.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdio>

namespace {

constexpr int kCommands = 300;
const int kSizes[] = {100000, 200000, 400000};

bench::SyntheticCommand longCommand(int characters) {
    bench::SyntheticCommand c;
    c.name = QStringLiteral("A");
    c.classify = QStringLiteral("演算");
    c.abstract = QStringLiteral("変数 A の値を計算します。");
    c.mrc3000 = true;
    c.mrc2000 = false;
    c.structure = QStringLiteral("A = [式]");
    c.explanation = bench::longExplanation(characters);
    c.exsample = QStringLiteral("A = A + 1       ' A を増やす\rIF A > 9 THEN A = 0");
    return c;
}

void run() {
    QTemporaryDir dir;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", dir.path().toUtf8());

    QList<bench::SyntheticCommand> extra;
    for (int size : kSizes)
        extra << longCommand(size);
    const QString path = dir.filePath(QStringLiteral("page.rsd"));
    bench::writeCommandDatabase(path, kCommands, extra);
    RbCmdRfcWin* window = bench::openWindow(path);

    for (int i = 0; i < int(std::size(kSizes)); ++i) {
        const int row = kCommands + i;
        // Where the time goes, for the record.
        QElapsedTimer timer;
        timer.start();
        const reference::CommandPage composed = reference::composeCommandPage(extra[i]);
        const double composeMs = double(timer.nsecsElapsed()) / 1e6;
        const QString text = composed.text;
        timer.restart();
        reference::showCommandPage(CmdEF(window), composed);
        const double showMs = double(timer.nsecsElapsed()) / 1e6;
        std::fprintf(stderr,
                     "# page of %lld characters: %lld keyword hits, %lld runs; compose %.3f ms, "
                     "show %.3f ms\n",
                     qint64(text.size()), qint64(composed.keywords.size()),
                     qint64(composed.runs.size()), composeMs, showMs);

        // The view alone, and what the lazy layout costs afterwards when the
        // whole page is laid out (scrolling to its end, say): our page with
        // its colourings against the unstyled text.
        QTextDocument* document = CmdEF(window)->document();
        auto layoutAll = [document] {
            document->documentLayout()->blockBoundingRect(document->lastBlock());
        };
        auto showPage = [&] { reference::showCommandPage(CmdEF(window), composed); };
        auto setPlain = [&] { CmdEF(window)->setPlainText(text); };
        const double viewMs = bench::medianMs(5, showPage);
        const double plainMs = bench::medianMs(5, setPlain);
        auto showAndLayOut = [&] {
            showPage();
            layoutAll();
        };
        auto setAndLayOut = [&] {
            setPlain();
            layoutAll();
        };
        const double viewLayoutMs = bench::medianMs(5, showAndLayOut) - viewMs;
        const double plainLayoutMs = bench::medianMs(5, setAndLayOut) - plainMs;
        std::fprintf(stderr,
                     "# view alone %.3f ms against setPlainText %.3f ms; full layout after "
                     "it %.3f ms against %.3f ms\n",
                     viewMs, plainMs, viewLayoutMs, plainLayoutMs);

        const int repeats = 15;
        const bench::Comparison result = bench::compare(
            repeats, [&] { window->selectRow(-1); }, [&] { window->selectRow(row); },
            [&] {
                // The page's link marks go first, as before any page is
                // shown (and as the large page's row does): kept, their
                // cursors are carried to the end of the plain text, and the
                // next paint's marks, asking where the old ones were, lay
                // the whole plain text out for the next selection to free.
                CmdEF(window)->setExtraSelections({});
                CmdEF(window)->setPlainText(text);
            },
            [] { QCoreApplication::processEvents(); });
        bench::printRow(QStringLiteral("page-%1k").arg(extra[i].explanation.size() / 1000),
                        kCommands + int(extra.size()), result.oursMs, result.limitMs);
    }
    bench::closeWindow(window);
    qputenv("HOME", oldHome);
}

const bench::Group group("page", run);

} // namespace
