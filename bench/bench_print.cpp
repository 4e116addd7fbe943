// The PDF of 1,000 and 3,000 commands (the shipped reference's, repeated):
// our pages (contents, the command pages in their composition, pagination,
// running heads) laid out and written to a PDF file, against the same
// composed text laid out in a bare QTextDocument and written by QPdfWriter.

#include "benchmark.h"

#include "commandpage.h"
#include "commandstore.h"
#include "database.h"
#include "pdffile.h"
#include "printdocument.h"
#include "searchstatement.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

namespace {

// Reads the stored commands once through an unfiltered search, then cycles through them until the
// list holds count entries. A database that doesn't connect, a failed search or an empty table all
// give an empty list, which row() reports.
QVector<reference::Command> shippedCommands(int count) {
    store::Database database;
    database.setDatabaseFile(QStringLiteral(TAMSA_BUILD_RESOURCES "/ROBOBASIC_COMMAND_JP.rsd"));
    if (!database.connect())
        return {};
    store::CommandStore store(database);
    QVector<reference::Command> shipped;
    const auto rows = store.list(reference::searchStatement(QString(), QString(), QString()));
    for (const reference::CommandRow& row : rows.value_or(reference::CommandRows()))
        shipped << store.find(row.commandId).command;
    QVector<reference::Command> list;
    // The emptiness test comes first because the modulo below would otherwise divide by zero.
    for (int i = 0; !shipped.isEmpty() && i < count; ++i) {
        list << shipped[i % shipped.size()];
        // From the second pass on, the copy's name carries its pass number, so repeats stay
        // distinguishable: with 200 stored commands, i = 200 appends " (2)" and i = 450 appends "
        // (3)".
        if (i >= shipped.size())
            list.last().name += QStringLiteral(" (%1)").arg(i / shipped.size() + 1);
    }
    return list;
}

// The composed pages, with their runs' formats, in a bare QTextDocument,
// printed by Qt onto a PDF writer of the same paper.
void barePdf(const QVector<reference::Command>& commands, const QPageLayout& layout,
             const QString& path) {
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    // One edit block around all the insertions lets the document handle them as a single change
    // instead of reacting to each span.
    cursor.beginEditBlock();
    for (const reference::Command& command : commands) {
        // Composing happens inside the function that row() times, so it counts towards the limit.
        const reference::CommandPage page = reference::composeCommandPage(command);
        for (const reference::PageSpan& span : reference::pageSpans(page)) {
            QTextCharFormat format;
            format.setFontWeight(span.bold ? QFont::Bold : QFont::Normal);
            format.setFontUnderline(span.underline);
            // A span's own size applies only when it is styled; the rest is set at 10 points.
            format.setFontPointSize(span.styled ? span.size : 10);
            format.setForeground(QColor::fromRgba(span.colour));
            QString text = page.text.mid(span.start, span.length);
            // insertText starts a new text block at each paragraph separator.
            text.replace(QLatin1Char('\r'), QChar::ParagraphSeparator);
            cursor.insertText(text, format);
        }
    }
    cursor.endEditBlock();
    QPdfWriter writer(path);
    writer.setResolution(reference::PrintDocument::resolution());
    writer.setPageLayout(layout);
    // The document has no page size of its own, so print() breaks it into pages to fit the
    // writer's layout, which must be set by now.
    document.print(&writer);
}

// The commands are read before any timing starts, so database access counts on neither side.
void row(int count) {
    const QVector<reference::Command> commands = shippedCommands(count);
    if (commands.size() < count) {
        std::fprintf(stderr, "pdf-%d: the template holds no commands\n", count);
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reference.pdf"));
    const QString barePath = dir.filePath(QStringLiteral("bare.pdf"));
    const QPageLayout layout = reference::printPageLayout(QLocale(QLocale::Japanese));
    // 1,000 commands run three times and 3,000 once, where the median is simply that run.
    const int repeats = count > 1000 ? 1 : 3;

    int pages = 0;
    double buildMs = 0;
    const double oursMs = bench::medianMs(repeats, [&] {
        QElapsedTimer timer;
        timer.start();
        reference::PrintDocument document(layout);
        document.build(commands);
        // Overwritten on each repeat, so the note printed below describes the last run, while the
        // row gets the median.
        buildMs = double(timer.nsecsElapsed()) / 1e6;
        pages = document.pageCount();
        reference::writePdf(document, path, {});
    });
    const double limitMs = bench::medianMs(repeats, [&] { barePdf(commands, layout, barePath); });
    std::fprintf(stderr,
                 "pdf-%d: %d pages; our layout alone %.1f ms, the rest is painting and "
                 "writing the PDF\n",
                 count, pages, buildMs);
    bench::printRow(QStringLiteral("pdf-%1").arg(count), count, oursMs, limitMs);
}

void run() {
    row(1000);
    row(3000);
}

const bench::Group group("pdf", run);

} // namespace
