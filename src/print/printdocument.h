#pragma once

#include "command.h"
#include "commandpage.h"
#include "printpagination.h"

#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace reference {

// The paper of the locale: Letter where it is the usual paper (the
// United States' measurement system, Canada, Mexico, the Philippines and a
// few more), A4 everywhere else.
QPageSize::PageSizeId localePaperSize(const QLocale& locale);

// Portrait, on the locale's paper, with margins wide enough for any printer.
QPageLayout printPageLayout(const QLocale& locale = QLocale());

// Whether the text is Japanese (or another CJK script): it then needs a font
// that has those characters, and the PDF says so as its language.
bool isCjkText(QStringView text);

// The page of a command as printed: the detail view's composition,
// coloured as the program view colours code: the name's keywords as whole
// words only (SERVO, not the end of FASTSERVO), and in the example the
// directives ('$DEVICE) blue and only real comments red.
CommandPage printedCommandPage(const Command& command);

// Commands laid out as printed pages: each command's page in the same
// composition as the detail view (the same sizes and weights, keywords
// blue, comments red), the syntax and the example in a monospaced font,
// one after another. More than one command gets a table of contents with
// page numbers first. Every page has a header with the names of the
// commands it shows, as a dictionary heads its pages, and its page number
// in the footer. A command never begins in the last lines of a page: it
// moves to the next one; a long explanation breaks between lines.
//
// Each command is laid out on its own and the pages are counted apart from
// the layout, so any number of commands fits; the layout is made at a
// fixed resolution, independent of the printer, so the preview, the
// printer and the PDF get the same pages.
class PrintDocument {
public:
    explicit PrintDocument(const QPageLayout& layout);
    ~PrintDocument();
    PrintDocument(const PrintDocument&) = delete;
    PrintDocument& operator=(const PrintDocument&) = delete;

    // Lays out the commands, in their order. `progress` is called after
    // each command with the number done; when it returns false the layout
    // stops and build() returns false (the document is then unusable).
    // It returns false too when a command is too long to lay out; error()
    // then says why.
    bool build(const QVector<Command>& commands,
               const std::function<bool(int done)>& progress = {});
    // Why build() failed, or empty when it was cancelled.
    const QString& error() const { return m_error; }

    const QPageLayout& pageLayout() const { return m_layout; }
    int pageCount() const { return m_pagination.pages; }
    // The page (from 1) on which each command begins, in order.
    const QVector<int>& entryPages() const { return m_entryPages; }
    // Where each command begins on its page: points below the top of the
    // page's body; and the body's height in points.
    QVector<qreal> entryTops() const;
    qreal bodyHeight() const;
    bool hasContents() const { return m_hasContents; }
    // The resolution the pages are laid out at, in dots per inch: a PDF
    // written at it needs no scaling.
    static int resolution();
    // The title over the table of contents.
    static QString contentsTitle();
    // The text of the pages' body (contents and commands), for checks.
    QString plainText() const;
    // The header of a page (from 1): the command at the page's top and,
    // where another one ends the page, that one too.
    QString pageHeader(int page) const;
    // The footer of a page (from 1).
    QString pageFooter(int page) const;
    // Whether the commands are written in Japanese (or another CJK script):
    // the document's language.
    bool isCjk() const { return m_cjk; }
    // The families the pages are set in: the text's and the code's.
    const QString& textFamily() const { return m_textFamily; }
    const QString& codeFamily() const { return m_codeFamily; }

    // Sets the device's page layout to the document's.
    void setUp(QPagedPaintDevice& device) const;
    // Paints every page onto the device (set up as above), starting a new
    // page between them. `progress` is called after each page with its
    // number; when it returns false the painting stops and paint() returns
    // false.
    bool paint(QPagedPaintDevice& device, const std::function<bool(int page)>& progress = {}) const;

private:
    struct Part;
    std::unique_ptr<QTextDocument> newDocument() const;
    void chooseFonts(const QVector<Command>& commands);
    bool layOutEntry(const Command& command, Part& part);
    void layOutContents(const QVector<int>& pages);
    Flow flowOf(const Part& part) const;
    void paginate();
    void paintPage(QPainter& painter, int page) const;

    QPageLayout m_layout;
    // The device the layout is measured on: fonts, line heights and pages
    // all in its units.
    QImage m_measure;
    QString m_textFamily;
    QString m_codeFamily;
    bool m_cjk = false;
    std::vector<std::unique_ptr<Part>> m_parts; // the contents first, if any
    QVector<QString> m_entryNames;
    QVector<int> m_entryPages;
    Pagination m_pagination;
    // The parts on each page, in order.
    QVector<QVector<int>> m_pageParts;
    bool m_hasContents = false;
    qreal m_width = 0;
    qreal m_height = 0;
    qreal m_headerHeight = 0;
    qreal m_footerHeight = 0;
    QString m_error;
};

} // namespace reference
