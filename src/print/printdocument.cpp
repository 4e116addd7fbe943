#include "printdocument.h"

#include "commandpage.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <QCoreApplication>
#include <cmath>

// The resolution that lengths of text formats (margins, tab positions) are
// given in; the layout scales them to its paint device. Qt's own.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace reference {

namespace {

// The resolution the pages are measured at: the PDF's own, so that a PDF
// is painted without scaling; printers scale from it.
constexpr int kDpi = 1200;
// A command beginning closer than this many lines to the page's end moves
// to the next page.
constexpr int kKeepLines = 5;
constexpr qreal kBaseSize = 10;  // points: the base style's size on paper
constexpr qreal kHeaderSize = 8; // points: header and footer
constexpr qreal kEntryGap = 14;  // points between two commands
constexpr qreal kContentsSize = 11;

qreal pointsToUnits(qreal points) {
    return points * kDpi / 72.0;
}

// A length in the layout's units as a format's length: the layout scales
// those from Qt's default resolution to its device's.
qreal formatLength(qreal units) {
    return units * qt_defaultDpiY() / kDpi;
}

// A font whose size is fixed in the measuring units: painted on any
// device through the painter's scale, it keeps its size on paper.
QFont fixedSizeFont(qreal points, bool bold = false) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(qRound(pointsToUnits(points)));
    font.setBold(bold);
    return font;
}

QStringList monospacedFamilies() {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return {fixed.family(), QStringLiteral("monospace")};
}

QString shownName(const Command& command) {
    const QString name = command.name.trimmed();
    return name.isEmpty() ? QStringLiteral("—") : name;
}

// Inserts text at the cursor, each line end ("\r" or "\n") as a new
// block, so that every character of the text takes one position.
void insertLines(QTextCursor& cursor, QStringView text, const QTextCharFormat& format) {
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
            continue;
        if (i > from)
            cursor.insertText(text.mid(from, i - from).toString(), format);
        cursor.insertBlock(QTextBlockFormat(), format);
        from = i + 1;
    }
    if (from < text.size())
        cursor.insertText(text.mid(from).toString(), format);
}

QTextCharFormat spanFormat(const PageSpan& span) {
    QTextCharFormat format;
    format.setFontWeight(span.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(span.italic);
    format.setFontUnderline(span.underline);
    format.setFontPointSize(span.styled && span.size > 0 ? span.size : kBaseSize);
    format.setForeground(QColor::fromRgba(span.colour));
    return format;
}

// The syntax text's range: the one run of body text at 11 points.
TextRange structureRange(const CommandPage& page) {
    for (const StyleRun& run : page.runs)
        if (run.size == 11 && !run.bold && !run.underline)
            return {run.start, run.length};
    return {};
}

void setMonospaced(QTextDocument* document, int entryStart, const TextRange& range, int kept) {
    const int end = std::min(range.start + range.length, kept);
    if (range.length <= 0 || range.start >= end)
        return;
    QTextCursor cursor(document);
    cursor.setPosition(entryStart + range.start);
    cursor.setPosition(entryStart + end, QTextCursor::KeepAnchor);
    QTextCharFormat mono;
    mono.setFontFamilies(monospacedFamilies());
    mono.setFontFixedPitch(true);
    mono.setFontStyleHint(QFont::TypeWriter);
    cursor.mergeCharFormat(mono);
}

} // namespace

QPageSize::PageSizeId localePaperSize(const QLocale& locale) {
    if (locale.measurementSystem() == QLocale::ImperialUSSystem)
        return QPageSize::Letter;
    switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Philippines:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::CostaRica:
    case QLocale::Guatemala:
    case QLocale::PuertoRico:
        return QPageSize::Letter;
    default:
        return QPageSize::A4;
    }
}

QPageLayout printPageLayout(const QLocale& locale) {
    return QPageLayout(QPageSize(localePaperSize(locale)), QPageLayout::Portrait,
                       QMarginsF(18, 15, 18, 15), QPageLayout::Millimeter);
}

PrintDocument::PrintDocument(const QPageLayout& layout)
    : m_layout(layout), m_measure(1, 1, QImage::Format_ARGB32),
      m_document(std::make_unique<QTextDocument>()) {
    const int dotsPerMeter = qRound(kDpi / 0.0254);
    m_measure.setDotsPerMeterX(dotsPerMeter);
    m_measure.setDotsPerMeterY(dotsPerMeter);
    m_document->documentLayout()->setPaintDevice(&m_measure);
    m_document->setUndoRedoEnabled(false);
    m_document->setDocumentMargin(0);
    QFont base = QGuiApplication::font();
    base.setPointSizeF(kBaseSize);
    m_document->setDefaultFont(base);

    const QRect paper = m_layout.paintRectPixels(kDpi);
    const qreal line = QFontMetricsF(fixedSizeFont(kHeaderSize)).height();
    m_headerHeight = line * 2;
    m_footerHeight = line * 2;
    m_document->setPageSize(
        QSizeF(paper.width(), std::max<qreal>(paper.height() - m_headerHeight - m_footerHeight,
                                              pointsToUnits(kBaseSize) * kKeepLines * 4)));
}

PrintDocument::~PrintDocument() = default;

QString PrintDocument::contentsTitle() {
    return QCoreApplication::translate("PrintDocument", "目次");
}

qreal PrintDocument::pageHeight() const {
    return m_document->pageSize().height();
}

int PrintDocument::pageCount() const {
    return m_document->pageCount();
}

bool PrintDocument::build(const QVector<Command>& commands,
                          const std::function<bool(int done)>& progress) {
    m_document->clear();
    m_entryPositions.clear();
    m_entryNames.clear();
    m_entryPages.clear();
    m_contentsNumberPositions.clear();
    m_hasContents = commands.size() > 1;

    QTextCursor cursor(m_document.get());
    // One edit: the layout runs once at its end, not after every insert.
    cursor.beginEditBlock();
    const qreal width = m_document->pageSize().width();
    if (m_hasContents) {
        QTextCharFormat title;
        title.setFontWeight(QFont::Bold);
        title.setFontPointSize(16);
        QTextBlockFormat titleBlock;
        titleBlock.setBottomMargin(formatLength(pointsToUnits(10)));
        cursor.setBlockFormat(titleBlock);
        cursor.insertText(contentsTitle(), title);
        // One line per command: its name, and its page number at the
        // right margin (a placeholder until the pages are known).
        QTextBlockFormat line;
        line.setTabPositions({QTextOption::Tab(formatLength(width) - 1, QTextOption::RightTab)});
        QTextCharFormat text;
        text.setFontPointSize(kContentsSize);
        for (const Command& command : commands) {
            cursor.insertBlock(line, text);
            cursor.insertText(shownName(command) + QLatin1Char('\t'), text);
            m_contentsNumberPositions << cursor.position();
            cursor.insertText(QStringLiteral("0"), text);
        }
    }

    for (int i = 0; i < commands.size(); ++i) {
        const Command& command = commands[i];
        const CommandPage page = composeCommandPage(command);
        // The line ends at the page's end only make room below it on screen.
        int kept = int(page.text.size());
        while (kept > 0 && (page.text[kept - 1] == QLatin1Char('\r') ||
                            page.text[kept - 1] == QLatin1Char('\n')))
            --kept;

        QTextBlockFormat first;
        if (i == 0 && m_hasContents)
            first.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        else if (i > 0)
            first.setTopMargin(formatLength(pointsToUnits(kEntryGap)));
        if (m_hasContents || i > 0)
            cursor.insertBlock(first);
        else
            cursor.setBlockFormat(first);
        const int start = cursor.position();
        for (const PageSpan& span : pageSpans(page)) {
            const int end = std::min(span.start + span.length, kept);
            if (span.start >= end)
                continue;
            insertLines(cursor, QStringView(page.text).mid(span.start, end - span.start),
                        spanFormat(span));
        }
        setMonospaced(m_document.get(), start, structureRange(page), kept);
        setMonospaced(m_document.get(), start, page.exampleText, kept);
        cursor.movePosition(QTextCursor::End);
        m_entryPositions << start;
        m_entryNames << shownName(command);
        if (progress && !progress(i + 1)) {
            cursor.endEditBlock();
            return false;
        }
    }
    cursor.endEditBlock();
    layOutPages();
    return true;
}

// Moves a command that would begin in the last lines of a page to the next
// page. The layout is redone from a changed block on, and asking for a
// block's place lays out only up to it, so one pass in order sees every
// command where the moves before it put it.
bool PrintDocument::keepsEntryStartsOffPageEnds() {
    QAbstractTextDocumentLayout* layout = m_document->documentLayout();
    const qreal height = pageHeight();
    bool moved = false;
    for (int e = 0; e < m_entryPositions.size(); ++e) {
        const QTextBlock first = m_document->findBlock(m_entryPositions[e]);
        const int nextEntry = e + 1 < m_entryPositions.size() ? m_entryPositions[e + 1]
                                                              : m_document->characterCount();
        const QRectF firstRect = layout->blockBoundingRect(first);
        const QTextLayout* firstLayout = first.layout();
        if (firstLayout->lineCount() == 0)
            continue;
        const qreal top = firstRect.top() + firstLayout->lineAt(0).y();
        const int startPage = int(top / height);
        qreal bottom = top;
        int lines = 0;
        for (QTextBlock block = first;
             block.isValid() && block.position() < nextEntry && lines < kKeepLines;
             block = block.next()) {
            const QRectF rect = layout->blockBoundingRect(block);
            const QTextLayout* text = block.layout();
            for (int l = 0; l < text->lineCount() && lines < kKeepLines; ++l, ++lines)
                bottom = rect.top() + text->lineAt(l).rect().bottom();
        }
        if (int((bottom - 1) / height) != startPage) {
            QTextCursor cursor(first);
            QTextBlockFormat format;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.mergeBlockFormat(format);
            moved = true;
        }
    }
    return moved;
}

void PrintDocument::layOutPages() {
    keepsEntryStartsOffPageEnds();
    QAbstractTextDocumentLayout* layout = m_document->documentLayout();
    const qreal height = pageHeight();
    auto entryPages = [&] {
        QVector<int> pages;
        for (int position : m_entryPositions) {
            const QTextBlock block = m_document->findBlock(position);
            const QRectF rect = layout->blockBoundingRect(block);
            const qreal y = block.layout()->lineCount() > 0
                                ? rect.top() + block.layout()->lineAt(0).y()
                                : rect.top();
            pages << int(y / height) + 1;
        }
        return pages;
    };
    m_entryPages = entryPages();
    if (!m_hasContents)
        return;
    // The contents come before every command, and the numbers replace their
    // placeholders from the last on, so each number's place is still where
    // it was noted and no command's position changes by more than the
    // digits written before it.
    int shift = 0;
    QTextCursor edit(m_document.get());
    edit.beginEditBlock();
    for (int i = int(m_entryPages.size()) - 1; i >= 0; --i) {
        QTextCursor cursor(m_document.get());
        cursor.setPosition(m_contentsNumberPositions[i]);
        cursor.setPosition(m_contentsNumberPositions[i] + 1, QTextCursor::KeepAnchor);
        const QString number = QString::number(m_entryPages[i]);
        cursor.insertText(number);
        shift += int(number.size()) - 1;
    }
    edit.endEditBlock();
    m_contentsNumberPositions.clear();
    for (int& position : m_entryPositions)
        position += shift;
    // A number wider than its placeholder never adds a line to the
    // contents, so the commands stay on their pages.
    Q_ASSERT(entryPages() == m_entryPages);
}

QVector<qreal> PrintDocument::entryTops() const {
    QVector<qreal> tops;
    QAbstractTextDocumentLayout* layout = m_document->documentLayout();
    for (int position : m_entryPositions) {
        const QTextBlock block = m_document->findBlock(position);
        const QRectF rect = layout->blockBoundingRect(block);
        const qreal y = block.layout()->lineCount() > 0 ? rect.top() + block.layout()->lineAt(0).y()
                                                        : rect.top();
        tops << std::fmod(y, pageHeight()) * 72.0 / kDpi;
    }
    return tops;
}

qreal PrintDocument::bodyHeight() const {
    return pageHeight() * 72.0 / kDpi;
}

QString PrintDocument::plainText() const {
    return m_document->toPlainText();
}

QString PrintDocument::pageHeader(int page) const {
    QString name = m_hasContents ? contentsTitle() : QString();
    for (int e = 0; e < m_entryPages.size() && m_entryPages[e] <= page; ++e)
        name = m_entryNames[e];
    return name;
}

QString PrintDocument::pageFooter(int page) const {
    return QStringLiteral("%1 / %2").arg(page).arg(pageCount());
}

void PrintDocument::setUp(QPagedPaintDevice& device) const {
    device.setPageLayout(m_layout);
}

bool PrintDocument::paint(QPagedPaintDevice& device,
                          const std::function<bool(int page)>& progress) const {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const qreal scaleX = qreal(device.logicalDpiX()) / kDpi;
    const qreal scaleY = qreal(device.logicalDpiY()) / kDpi;
    const qreal width = m_document->pageSize().width();
    const qreal height = pageHeight();
    const QFont small = fixedSizeFont(kHeaderSize);
    const QFont smallBold = fixedSizeFont(kHeaderSize, true);
    const int pages = pageCount();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1 && !device.newPage()) {
            painter.end();
            return false;
        }
        painter.save();
        painter.scale(scaleX, scaleY);
        painter.setPen(Qt::black);
        painter.setFont(smallBold);
        const QRectF header(0, 0, width, m_headerHeight / 2);
        painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, pageHeader(page));
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), pointsToUnits(0.5)));
        painter.drawLine(QPointF(0, m_headerHeight * 0.6), QPointF(width, m_headerHeight * 0.6));
        painter.setPen(Qt::black);
        painter.setFont(small);
        const QRectF footer(0, m_headerHeight + height + m_footerHeight / 2, width,
                            m_footerHeight / 2);
        painter.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter, pageFooter(page));

        painter.translate(0, m_headerHeight);
        painter.setClipRect(QRectF(0, 0, width, height));
        painter.translate(0, -(page - 1) * height);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, (page - 1) * height, width, height);
        context.palette.setColor(QPalette::Text, Qt::black);
        m_document->documentLayout()->draw(&painter, context);
        painter.restore();
        if (progress && !progress(page)) {
            painter.end();
            return false;
        }
    }
    return painter.end();
}

bool writePdf(const PrintDocument& document, const QString& path,
              const std::function<bool(int page)>& progress, QString* error) {
    if (error)
        error->clear();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(kDpi);
        writer.setCreator(QStringLiteral("TamsaReferences"));
        document.setUp(writer);
        painted = document.paint(writer, progress);
    }
    if (!painted) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace reference
