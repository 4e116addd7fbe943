#include "printdocument.h"

#include "commandpage.h"
#include "programlexer.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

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
// Code is made smaller, down to this part of its size, so that its lines
// fit the page's width; a line still too long breaks with a mark.
constexpr qreal kSmallestCode = 0.7;
constexpr qreal kMarkRoom = 9; // points at the right of a broken code line
// The layout counts in fixed point, 64ths of a unit in 32 bits: one text
// laid out taller than this cannot be placed right.
constexpr qreal kTallestFlow = 30'000'000;
// The height of the one page a text is laid out on: above the tallest text
// placed, within what the fixed point counts.
constexpr qreal kLayoutPageHeight = 32'000'000;

// Lays the document out at the width as one page as tall as the layout
// can count. A document given only its width (QTextDocument::setTextWidth)
// is laid out as pages of 2^23 units, some 720 pages here, and past the
// first of them every further line costs more than the one before: a
// command of a few thousand pages took minutes to lay out.
void setLayoutWidth(QTextDocument& document, qreal width) {
    document.setPageSize(QSizeF(width, kLayoutPageHeight));
}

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
QFont fixedSizeFont(const QString& family, qreal points, bool bold = false) {
    QFont font(family);
    // No ligatures: "ff" set as one glyph would come out of the text layer
    // as U+FB00, and a search for "differences" would not find the word.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setPixelSize(qRound(pointsToUnits(points)));
    font.setBold(bold);
    return font;
}

QString firstInstalled(const QStringList& wanted, const QString& otherwise) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : wanted)
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    return otherwise;
}

QString shownName(const Command& command) {
    const QString name = command.name.trimmed();
    return name.isEmpty() ? QStringLiteral("—") : name;
}

// Inserts text at the cursor, each line end ("\r" or "\n") as a new
// block, so that every character of the text takes one position. After
// each line end `lineEnded` (when given) is asked whether to go on; false
// stops the inserting, and then this returns false.
bool insertLines(QTextCursor& cursor, QStringView text, const QTextCharFormat& format,
                 const std::function<bool()>& lineEnded = {}) {
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
            continue;
        if (i > from)
            cursor.insertText(text.mid(from, i - from).toString(), format);
        cursor.insertBlock(QTextBlockFormat(), format);
        from = i + 1;
        if (lineEnded && !lineEnded())
            return false;
    }
    if (from < text.size())
        cursor.insertText(text.mid(from).toString(), format);
    return true;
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

// A letter or digit of a word in Latin script: a keyword inside such a word
// (SERVO in FASTSERVO) is no keyword; next to Japanese text it is one.
bool isWordCharacter(QChar c) {
    return c.unicode() < 0x2E80 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
}

// The blocks that hold the range's characters.
QVector<QTextBlock> blocksOf(QTextDocument* document, int from, int to) {
    QVector<QTextBlock> blocks;
    if (to <= from)
        return blocks;
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() < to;
         block = block.next())
        blocks << block;
    return blocks;
}

// Multiplies the size of every character in the range by `scale`.
void scaleSizes(QTextDocument* document, int from, int to, qreal scale) {
    for (const QTextBlock& block : blocksOf(document, from, to)) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(fragment.position(), from);
            const int end = std::min(fragment.position() + fragment.length(), to);
            if (start >= end)
                continue;
            const qreal size = fragment.charFormat().fontPointSize();
            QTextCursor cursor(document);
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setFontPointSize((size > 0 ? size : kBaseSize) * scale);
            cursor.mergeCharFormat(format);
        }
    }
}

// A hooked arrow at the right end of a code line that goes on below: drawn,
// not written, so that the text copied from the PDF is the code as it is.
void paintContinuationMark(QPainter& painter, qreal right, qreal top, qreal height) {
    const qreal size = std::min(height * 0.6, pointsToUnits(kMarkRoom) * 0.7);
    const qreal x = right - size - pointsToUnits(1);
    const qreal y = top + (height - size) / 2;
    QPainterPath path;
    path.moveTo(x + size, y);
    path.lineTo(x + size, y + size * 0.75);
    path.lineTo(x + size * 0.25, y + size * 0.75);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), pointsToUnits(0.6)));
    painter.drawPath(path);
    QPainterPath head;
    head.moveTo(x, y + size * 0.75);
    head.lineTo(x + size * 0.3, y + size * 0.55);
    head.lineTo(x + size * 0.3, y + size * 0.95);
    head.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x80, 0x80, 0x80));
    painter.drawPath(head);
    painter.restore();
}

} // namespace

CommandPage printedCommandPage(const Command& command) {
    CommandPage page = composeCommandPage(command);
    QVector<TextRange> keywords;
    for (const TextRange& range : page.keywords) {
        const int end = range.start + range.length;
        const bool joinedBefore = range.start > 0 && isWordCharacter(page.text[range.start - 1]);
        const bool joinedAfter = end < page.text.size() && isWordCharacter(page.text[end]);
        if (!joinedBefore && !joinedAfter)
            keywords << range;
    }
    page.comments.clear();
    const int exampleEnd = page.exampleText.start + page.exampleText.length;
    for (int lineStart = page.exampleText.start; lineStart < exampleEnd;) {
        int lineEnd = lineStart;
        while (lineEnd < exampleEnd && page.text[lineEnd] != QLatin1Char('\r') &&
               page.text[lineEnd] != QLatin1Char('\n'))
            ++lineEnd;
        const QStringView line = QStringView(page.text).mid(lineStart, lineEnd - lineStart);
        for (const ProgramToken& token : programLineTokens(line)) {
            if (token.kind == ProgramToken::Directive)
                keywords << TextRange{lineStart + token.start, token.length};
            else if (token.kind == ProgramToken::Comment)
                page.comments << TextRange{lineStart + token.start, token.length};
        }
        lineStart = lineEnd + 1;
    }
    page.keywords = keywords;
    return page;
}

struct PrintDocument::Part {
    std::unique_ptr<QTextDocument> document;
    QString name; // what the page's header calls it
    bool contents = false;
    // Code lines (blocks) that break onto the next line, marked where they
    // break.
    QVector<int> brokenCode;
    Flow flow;
};

bool isCjkText(QStringView text) {
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) ||
            (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0xF900 && u <= 0xFAFF) ||
            (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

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
    : m_layout(layout), m_measure(1, 1, QImage::Format_ARGB32) {
    const int dotsPerMeter = qRound(kDpi / 0.0254);
    m_measure.setDotsPerMeterX(dotsPerMeter);
    m_measure.setDotsPerMeterY(dotsPerMeter);
    m_textFamily = QGuiApplication::font().family();
    m_codeFamily = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();

    const QRect paper = m_layout.paintRectPixels(kDpi);
    const qreal line = QFontMetricsF(fixedSizeFont(m_textFamily, kHeaderSize)).height();
    m_headerHeight = line * 2;
    m_footerHeight = line * 2;
    m_width = paper.width();
    m_height = std::max<qreal>(paper.height() - m_headerHeight - m_footerHeight,
                               pointsToUnits(kBaseSize) * kKeepLines * 4);
}

PrintDocument::~PrintDocument() = default;

int PrintDocument::resolution() {
    return kDpi;
}

QString PrintDocument::contentsTitle() {
    return QCoreApplication::translate("PrintDocument", "目次");
}

// One font for the whole document, chosen for its language from what is
// installed: for Japanese one whose character map gives the PDF's text
// layer the characters as written (some CJK fonts map the Kangxi radicals
// to the glyphs of common kanji, and searching the PDF then fails), with
// the same design's fixed-width face for code.
void PrintDocument::chooseFonts(const QVector<Command>& commands) {
    m_cjk = false;
    for (int i = 0; i < commands.size() && !m_cjk; ++i) {
        const Command& c = commands[i];
        m_cjk = isCjkText(c.name) || isCjkText(c.classify) || isCjkText(c.abstract) ||
                isCjkText(c.structure) || isCjkText(c.explanation) || isCjkText(c.exsample);
    }
    const QString text = QGuiApplication::font().family();
    const QString code = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    // The contents' title is in the program's language, which may be
    // Japanese over English commands.
    if (m_cjk || (commands.size() > 1 && isCjkText(contentsTitle()))) {
        m_textFamily = firstInstalled({QStringLiteral("VL PGothic"), QStringLiteral("VL Gothic"),
                                       QStringLiteral("Droid Sans Fallback"),
                                       QStringLiteral("Noto Sans CJK JP")},
                                      text);
        m_codeFamily =
            firstInstalled({QStringLiteral("VL Gothic"), QStringLiteral("Droid Sans Fallback"),
                            QStringLiteral("Noto Sans Mono CJK JP")},
                           code);
    } else {
        m_textFamily = firstInstalled(
            {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}, text);
        m_codeFamily = firstInstalled(
            {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")}, code);
    }
    const qreal line = QFontMetricsF(fixedSizeFont(m_textFamily, kHeaderSize)).height();
    const QRect paper = m_layout.paintRectPixels(kDpi);
    m_headerHeight = line * 2;
    m_footerHeight = line * 2;
    m_height = std::max<qreal>(paper.height() - m_headerHeight - m_footerHeight,
                               pointsToUnits(kBaseSize) * kKeepLines * 4);
}

std::unique_ptr<QTextDocument> PrintDocument::newDocument() const {
    auto document = std::make_unique<QTextDocument>();
    document->documentLayout()->setPaintDevice(const_cast<QImage*>(&m_measure));
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    QFont base(m_textFamily);
    // No ligatures, as above: the text layer gives each letter as written.
    base.setStyleStrategy(QFont::PreferNoShaping);
    base.setPointSizeF(kBaseSize);
    document->setDefaultFont(base);
    setLayoutWidth(*document, m_width);
    return document;
}

bool PrintDocument::build(const QVector<Command>& commands,
                          const std::function<bool(int done)>& progress) {
    m_parts.clear();
    m_entryNames.clear();
    m_entryPages.clear();
    m_pageParts.clear();
    m_pagination = {};
    m_error.clear();
    m_hasContents = commands.size() > 1;
    chooseFonts(commands);

    if (m_hasContents) {
        auto contents = std::make_unique<Part>();
        contents->contents = true;
        contents->name = contentsTitle();
        m_parts.push_back(std::move(contents));
    }
    for (int i = 0; i < commands.size(); ++i) {
        auto part = std::make_unique<Part>();
        part->name = shownName(commands[i]);
        if (!layOutEntry(commands[i], *part)) {
            m_parts.clear();
            return false;
        }
        part->flow.keepLines = kKeepLines;
        part->flow.gapBefore = pointsToUnits(kEntryGap);
        part->flow.newPage = i == 0 && m_hasContents;
        m_entryNames << part->name;
        m_parts.push_back(std::move(part));
        if (progress && !progress(i + 1)) {
            m_parts.clear();
            return false;
        }
    }
    if (!m_hasContents) {
        paginate();
        return true;
    }
    // The contents' numbers may take more room than the placeholders and
    // push the commands a page on: laid out again until they agree.
    QVector<int> pages(commands.size(), 0);
    for (int round = 0; round < 4; ++round) {
        layOutContents(pages);
        paginate();
        if (m_entryPages == pages)
            break;
        pages = m_entryPages;
    }
    if (m_parts.front()->flow.height > kTallestFlow) {
        m_error =
            QCoreApplication::translate("PrintDocument", "目次が長すぎてページにできません。");
        m_parts.clear();
        return false;
    }
    return true;
}

bool PrintDocument::layOutEntry(const Command& command, Part& part) {
    part.document = newDocument();
    QTextDocument* document = part.document.get();
    const CommandPage page = printedCommandPage(command);
    // The line ends at the page's end only make room below it on screen.
    int kept = int(page.text.size());
    while (kept > 0 &&
           (page.text[kept - 1] == QLatin1Char('\r') || page.text[kept - 1] == QLatin1Char('\n')))
        --kept;

    const auto tooLong = [this, &part] {
        m_error =
            QCoreApplication::translate("PrintDocument", "「%1」は長すぎてページにできません。")
                .arg(part.name);
        return false;
    };
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // Laid out every so many lines, so that a text too tall for the layout
    // is given up as soon as it is, not after the layout has gone past its
    // page (where each line costs more than the one before).
    constexpr int kLinesBetweenChecks = 4096;
    int lines = 0;
    const auto fits = [&] {
        if (++lines % kLinesBetweenChecks != 0)
            return true;
        cursor.endEditBlock();
        const bool within = document->documentLayout()->documentSize().height() <= kTallestFlow;
        cursor.beginEditBlock();
        return within;
    };
    for (const PageSpan& span : pageSpans(page)) {
        const int end = std::min(span.start + span.length, kept);
        if (span.start >= end)
            continue;
        if (!insertLines(cursor, QStringView(page.text).mid(span.start, end - span.start),
                         spanFormat(span), fits)) {
            cursor.endEditBlock();
            return tooLong();
        }
    }
    QVector<QPair<int, int>> code;
    for (const TextRange& range : {structureRange(page), page.exampleText}) {
        const int end = std::min(range.start + range.length, kept);
        if (range.length <= 0 || range.start >= end)
            continue;
        QTextCursor mono(document);
        mono.setPosition(range.start);
        mono.setPosition(end, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setFontFamilies({m_codeFamily});
        format.setFontFixedPitch(true);
        format.setFontStyleHint(QFont::TypeWriter);
        mono.mergeCharFormat(format);
        code << qMakePair(range.start, end);
    }
    cursor.endEditBlock();
    document->documentLayout()->documentSize(); // lays it out

    // Code too wide for the page is made smaller, as far as it stays
    // readable, so that its lines stay whole.
    for (const auto& [from, to] : code) {
        const QVector<QTextBlock> blocks = blocksOf(document, from, to);
        const bool wraps = std::any_of(blocks.cbegin(), blocks.cend(), [](const QTextBlock& b) {
            return b.layout()->lineCount() > 1;
        });
        if (!wraps)
            continue;
        setLayoutWidth(*document, m_width * 20);
        document->documentLayout()->documentSize();
        qreal widest = 0;
        for (const QTextBlock& block : blocks)
            if (block.layout()->lineCount() > 0)
                widest = std::max(widest, block.layout()->lineAt(0).naturalTextWidth());
        setLayoutWidth(*document, m_width);
        const qreal scale = widest > 0 ? std::max(kSmallestCode, m_width / widest * 0.98) : 1;
        scaleSizes(document, from, to, scale);
        document->documentLayout()->documentSize();
        QTextBlockFormat room;
        room.setRightMargin(formatLength(pointsToUnits(kMarkRoom)));
        for (const QTextBlock& block : blocksOf(document, from, to)) {
            if (block.layout()->lineCount() <= 1)
                continue;
            QTextCursor(block).mergeBlockFormat(room);
            part.brokenCode << block.blockNumber();
        }
        document->documentLayout()->documentSize();
    }
    part.flow = flowOf(part);
    if (part.flow.height > kTallestFlow)
        return tooLong();
    return true;
}

void PrintDocument::layOutContents(const QVector<int>& pages) {
    Part& part = *m_parts.front();
    part.document = newDocument();
    QTextCursor cursor(part.document.get());
    cursor.beginEditBlock();
    QTextCharFormat title;
    title.setFontWeight(QFont::Bold);
    title.setFontPointSize(16);
    QTextBlockFormat titleBlock;
    titleBlock.setBottomMargin(formatLength(pointsToUnits(10)));
    cursor.setBlockFormat(titleBlock);
    cursor.insertText(contentsTitle(), title);
    // One line per command: its name, and its page number at the right
    // margin.
    QTextBlockFormat line;
    line.setTabPositions({QTextOption::Tab(formatLength(m_width) - 1, QTextOption::RightTab)});
    QTextCharFormat text;
    text.setFontPointSize(kContentsSize);
    for (int i = 0; i < m_entryNames.size(); ++i) {
        cursor.insertBlock(line, text);
        cursor.insertText(m_entryNames[i] + QLatin1Char('\t') + QString::number(pages.value(i)),
                          text);
    }
    cursor.endEditBlock();
    part.flow = flowOf(part);
}

Flow PrintDocument::flowOf(const Part& part) const {
    Flow flow;
    QTextDocument* document = part.document.get();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    flow.height = layout->documentSize().height();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        const QTextLayout* text = block.layout();
        for (int l = 0; l < text->lineCount(); ++l) {
            const QTextLine line = text->lineAt(l);
            const qreal top = rect.top() + line.y();
            flow.lines.push_back({top, top + line.height()});
        }
    }
    flow.keepLines = part.flow.keepLines;
    flow.gapBefore = part.flow.gapBefore;
    flow.newPage = part.flow.newPage;
    return flow;
}

void PrintDocument::paginate() {
    QVector<Flow> flows;
    flows.reserve(qsizetype(m_parts.size()));
    for (const auto& part : m_parts)
        flows << part->flow;
    m_pagination = reference::paginate(flows, m_height);
    m_pageParts = QVector<QVector<int>>(m_pagination.pages);
    for (int p = 0; p < int(m_parts.size()); ++p)
        for (const FlowPiece& piece : m_pagination.pieces[p])
            if (m_pageParts[piece.page].isEmpty() || m_pageParts[piece.page].last() != p)
                m_pageParts[piece.page] << p;
    m_entryPages.clear();
    for (int p = m_hasContents ? 1 : 0; p < int(m_parts.size()); ++p)
        m_entryPages << m_pagination.pieces[p].first().page + 1;
}

QVector<qreal> PrintDocument::entryTops() const {
    QVector<qreal> tops;
    for (int p = m_hasContents ? 1 : 0; p < int(m_parts.size()); ++p) {
        const Flow& flow = m_parts[p]->flow;
        const FlowPiece& piece = m_pagination.pieces[p].first();
        const qreal first = flow.lines.isEmpty() ? piece.from : flow.lines.first().top;
        tops << (piece.pageTop + first - piece.from) * 72.0 / kDpi;
    }
    return tops;
}

qreal PrintDocument::bodyHeight() const {
    return m_height * 72.0 / kDpi;
}

QString PrintDocument::plainText() const {
    QStringList texts;
    for (const auto& part : m_parts)
        texts << part->document->toPlainText();
    return texts.join(QLatin1Char('\n'));
}

QString PrintDocument::pageHeader(int page) const {
    if (page < 1 || page > m_pageParts.size() || m_pageParts[page - 1].isEmpty())
        return QString();
    const QVector<int>& parts = m_pageParts[page - 1];
    const QString& first = m_parts[parts.first()]->name;
    const QString& last = m_parts[parts.last()]->name;
    if (parts.size() == 1 || first == last)
        return first;
    return first + QStringLiteral(" – ") + last;
}

QString PrintDocument::pageFooter(int page) const {
    return QStringLiteral("%1 / %2").arg(page).arg(pageCount());
}

void PrintDocument::setUp(QPagedPaintDevice& device) const {
    device.setPageLayout(m_layout);
}

void PrintDocument::paintPage(QPainter& painter, int page) const {
    painter.setPen(Qt::black);
    painter.setFont(fixedSizeFont(m_textFamily, kHeaderSize, true));
    const QRectF header(0, 0, m_width, m_headerHeight / 2);
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, pageHeader(page));
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), pointsToUnits(0.5)));
    painter.drawLine(QPointF(0, m_headerHeight * 0.6), QPointF(m_width, m_headerHeight * 0.6));
    painter.setPen(Qt::black);
    painter.setFont(fixedSizeFont(m_textFamily, kHeaderSize));
    const QRectF footer(0, m_headerHeight + m_height + m_footerHeight / 2, m_width,
                        m_footerHeight / 2);
    painter.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter, pageFooter(page));

    for (int p : m_pageParts[page - 1]) {
        const Part& part = *m_parts[p];
        for (const FlowPiece& piece : m_pagination.pieces[p]) {
            if (piece.page != page - 1)
                continue;
            painter.save();
            painter.translate(0, m_headerHeight + piece.pageTop - piece.from);
            const QRectF clip(0, piece.from, m_width, piece.to - piece.from);
            painter.setClipRect(clip);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = clip;
            context.palette.setColor(QPalette::Text, Qt::black);
            QAbstractTextDocumentLayout* layout = part.document->documentLayout();
            layout->draw(&painter, context);
            for (int number : part.brokenCode) {
                const QTextBlock block = part.document->findBlockByNumber(number);
                const QRectF rect = layout->blockBoundingRect(block);
                const QTextLayout* text = block.layout();
                for (int l = 0; l + 1 < text->lineCount(); ++l) {
                    const QTextLine line = text->lineAt(l);
                    const qreal top = rect.top() + line.y();
                    if (top >= piece.from && top < piece.to)
                        paintContinuationMark(painter, m_width, top, line.height());
                }
            }
            painter.restore();
        }
    }
}

bool PrintDocument::paint(QPagedPaintDevice& device,
                          const std::function<bool(int page)>& progress) const {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const qreal scaleX = qreal(device.logicalDpiX()) / kDpi;
    const qreal scaleY = qreal(device.logicalDpiY()) / kDpi;
    const int pages = pageCount();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1 && !device.newPage()) {
            painter.end();
            return false;
        }
        painter.save();
        painter.scale(scaleX, scaleY);
        paintPage(painter, page);
        painter.restore();
        if (progress && !progress(page)) {
            painter.end();
            return false;
        }
    }
    return painter.end();
}

} // namespace reference
