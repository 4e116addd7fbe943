// The PDF of 100 shipped commands: our pages (contents, the command pages in
// their composition, pagination) written to a PDF file, against the same
// composed pages laid out into a bare QTextDocument of the same page size
// without writing anything.

#include "benchmark.h"

#include "commandpage.h"
#include "commandstore.h"
#include "database.h"
#include "printdocument.h"
#include "searchstatement.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

namespace {

constexpr int kCommands = 100;

QVector<reference::Command> shippedCommands(int count) {
    store::Database database;
    database.setDatabaseFile(QStringLiteral(TAMSA_BUILD_RESOURCES "/ROBOBASIC_COMMAND_JP.rsd"));
    if (!database.connect())
        return {};
    store::CommandStore store(database);
    QVector<reference::Command> list;
    const auto rows = store.list(reference::searchStatement(QString(), QString(), QString()));
    for (const reference::CommandRow& row : rows.value_or(reference::CommandRows())) {
        if (list.size() == count)
            break;
        list << store.find(row.commandId).command;
    }
    return list;
}

// The composed pages, with their runs' formats, in a QTextDocument of the
// printed body's size; laid out by asking for the page count.
int bareLayout(const QVector<reference::Command>& commands, const QSizeF& pageSize) {
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.setPageSize(pageSize);
    QTextCursor cursor(&document);
    for (const reference::Command& command : commands) {
        const reference::CommandPage page = reference::composeCommandPage(command);
        for (const reference::PageSpan& span : reference::pageSpans(page)) {
            QTextCharFormat format;
            format.setFontWeight(span.bold ? QFont::Bold : QFont::Normal);
            format.setFontUnderline(span.underline);
            format.setFontPointSize(span.styled ? span.size : 10);
            format.setForeground(QColor::fromRgba(span.colour));
            QString text = page.text.mid(span.start, span.length);
            text.replace(QLatin1Char('\r'), QChar::ParagraphSeparator);
            cursor.insertText(text, format);
        }
    }
    return document.pageCount();
}

void run() {
    const QVector<reference::Command> commands = shippedCommands(kCommands);
    if (commands.size() < kCommands) {
        std::fprintf(stderr, "pdf-100: the template holds %lld commands\n",
                     static_cast<long long>(commands.size()));
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reference.pdf"));
    const QPageLayout layout = reference::printPageLayout(QLocale(QLocale::Japanese));

    int pages = 0;
    const double buildMs = bench::medianMs(3, [&] {
        reference::PrintDocument document(layout);
        document.build(commands);
        pages = document.pageCount();
    });
    const double oursMs = bench::medianMs(3, [&] {
        reference::PrintDocument document(layout);
        document.build(commands);
        reference::writePdf(document, path);
    });
    // The body of a page in points, as a screen-resolution document takes it.
    const QSizeF body = layout.paintRect(QPageLayout::Point).size() * (96.0 / 72.0);
    int barePages = 0;
    const double limitMs = bench::medianMs(3, [&] { barePages = bareLayout(commands, body); });
    std::fprintf(stderr,
                 "pdf-100: %d pages (bare layout %d); our layout alone %.1f ms, the rest is "
                 "painting and writing the PDF\n",
                 pages, barePages, buildMs);
    bench::printRow(QStringLiteral("pdf-100"), kCommands, oursMs, limitMs);
}

const bench::Group group("pdf", run);

} // namespace
