#pragma once

#include "command.h"

#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QTextDocument;

namespace reference {

// The paper of the locale: Letter where it is the usual paper (the
// United States' measurement system, Canada, Mexico, the Philippines and a
// few more), A4 everywhere else.
QPageSize::PageSizeId localePaperSize(const QLocale& locale);

// Portrait, on the locale's paper, with margins wide enough for any printer.
QPageLayout printPageLayout(const QLocale& locale = QLocale());

// Commands laid out as printed pages: each command's page in the same
// composition as the detail view (the same sizes and weights, keywords
// blue, comments red), the syntax and the example in a monospaced font,
// one after another. More than one command gets a table of contents with
// page numbers first. Every page has a header with the name of the command
// it shows (the one that begins on it, or that goes on from the page
// before) and its page number in the footer. A command never begins in the
// last lines of a page: it moves to the next one; a long explanation breaks
// between lines.
//
// The layout is made at a fixed resolution, independent of the printer, so
// the preview, the printer and the PDF get the same pages.
class PrintDocument {
public:
    explicit PrintDocument(const QPageLayout& layout);
    ~PrintDocument();
    PrintDocument(const PrintDocument&) = delete;
    PrintDocument& operator=(const PrintDocument&) = delete;

    // Lays out the commands, in their order. `progress` is called after
    // each command with the number done; when it returns false the layout
    // stops and build() returns false (the document is then unusable).
    bool build(const QVector<Command>& commands,
               const std::function<bool(int done)>& progress = {});

    const QPageLayout& pageLayout() const { return m_layout; }
    int pageCount() const;
    // The page (from 1) on which each command begins, in order.
    const QVector<int>& entryPages() const { return m_entryPages; }
    // Where each command begins on its page: points below the top of the
    // page's body; and the body's height in points.
    QVector<qreal> entryTops() const;
    qreal bodyHeight() const;
    bool hasContents() const { return m_hasContents; }
    // The title over the table of contents.
    static QString contentsTitle();
    // The text of the pages' body (contents and commands), for checks.
    QString plainText() const;
    // The header of a page (from 1): the name of the command it shows.
    QString pageHeader(int page) const;
    // The footer of a page (from 1).
    QString pageFooter(int page) const;

    // Sets the device's page layout to the document's.
    void setUp(QPagedPaintDevice& device) const;
    // Paints every page onto the device (set up as above), starting a new
    // page between them. `progress` is called after each page with its
    // number; when it returns false the painting stops and paint() returns
    // false.
    bool paint(QPagedPaintDevice& device, const std::function<bool(int page)>& progress = {}) const;

private:
    void layOutPages();
    bool keepsEntryStartsOffPageEnds();
    qreal pageHeight() const;

    QPageLayout m_layout;
    // The device the layout is measured on: fonts, line heights and pages
    // all in its units.
    QImage m_measure;
    std::unique_ptr<QTextDocument> m_document;
    QVector<int> m_entryPositions; // first position of each command
    QVector<QString> m_entryNames;
    QVector<int> m_entryPages;
    QVector<int> m_contentsNumberPositions; // where each entry's page number stands
    bool m_hasContents = false;
    qreal m_headerHeight = 0;
    qreal m_footerHeight = 0;
};

// Writes the document as a PDF to the path: into a temporary file beside it
// that replaces the path only when every page is written, so a cancelled
// or failed writing leaves the path as it was. `progress` as at paint().
// On failure, `error` (when given) says why; a cancel leaves it empty.
bool writePdf(const PrintDocument& document, const QString& path,
              const std::function<bool(int page)>& progress = {}, QString* error = nullptr);

} // namespace reference
