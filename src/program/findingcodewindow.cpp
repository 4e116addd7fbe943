/*
 * Composes the page of a checker code as HTML and shows it in one window that is reused from code
 * to code. showCode() checks the word, makes the window when there is none, hands it the opener
 * and lets showPage() fill the browser. A click in the page reaches followLink(), which turns the
 * link back into an entry's name and passes it to the opener. The links composed here and the ones
 * followed share a scheme and an encoding, so both sides must change together.
 */
#include "findingcodewindow.h"

#include "language.h"

#include <QFontDatabase>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace reference {

namespace {

constexpr char kScheme[] = "tamsareferences";

// The QPointer turns null when the window is deleted, which closing does, so the next showCode()
// makes a new window instead of using a dead one.
QPointer<FindingCodeWindow>& theWindow() {
    static QPointer<FindingCodeWindow> window;
    return window;
}

QString paragraphs(const QString& text) {
    QString html;
    // Empty lines give no paragraphs: "a\n\nb" becomes two, not three.
    for (const QString& paragraph : text.split(u'\n', Qt::SkipEmptyParts))
        html += QStringLiteral("<p>%1</p>").arg(paragraph.toHtmlEscaped());
    return html;
}

QString example(const QString& program) {
    const QString family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    // Tabs as four spaces: a page shows them no wider than an editor.
    QString text = program;
    text.replace(u'\t', QStringLiteral("    "));
    return QStringLiteral("<pre style=\"font-family: '%1'\">%2</pre>")
        .arg(family.toHtmlEscaped(), text.toHtmlEscaped());
}

} // namespace

QString composeFindingCodePage(const FindingCodePage& page) {
    QStringList links;
    for (const QString& name : page.entries) {
        // Percent-encoding leaves only ASCII, so fromLatin1() loses nothing and the name cannot
        // break out of the attribute: "A B" becomes "A%20B", which followLink() decodes.
        const QString href =
            QLatin1String(kScheme) + u':' + QString::fromLatin1(QUrl::toPercentEncoding(name));
        links << QStringLiteral("<a href=\"%1\">%2</a>").arg(href, name.toHtmlEscaped());
    }
    return QStringLiteral("<h2>%1: %2</h2>").arg(page.code, page.title.toHtmlEscaped()) +
           paragraphs(page.text) +
           QStringLiteral("<h3>%1</h3>").arg(FindingCodeWindow::tr("指摘が出る例")) +
           example(page.wrong) +
           QStringLiteral("<h3>%1</h3>").arg(FindingCodeWindow::tr("直した例")) +
           example(page.right) +
           QStringLiteral("<p>%1%2</p>")
               .arg(FindingCodeWindow::tr("関連項目: "), links.join(QStringLiteral(", ")));
}

FindingCodeWindow::FindingCodeWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FindingCodeWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = new QTextBrowser(this);
    m_page->setObjectName(QStringLiteral("FindingCodePage"));
    // Links name entries of the reference; nothing is opened as a file.
    m_page->setOpenLinks(false);
    connect(m_page, &QTextBrowser::anchorClicked, this, &FindingCodeWindow::followLink);
    layout->addWidget(m_page);
    resize(560, 620);
}

FindingCodeWindow* FindingCodeWindow::existing() {
    return theWindow();
}

FindingCodeWindow* FindingCodeWindow::showCode(const QString& code, EntryOpener openEntry) {
    if (!isFindingCode(code))
        return nullptr;
    QPointer<FindingCodeWindow>& window = theWindow();
    if (!window)
        window = new FindingCodeWindow;
    // Replaced on each call, so the links of a window already open go to the latest caller's
    // opener.
    window->m_openEntry = std::move(openEntry);
    if (!window->showPage(code))
        return nullptr;
    window->QWidget::show();
    window->raise();
    window->activateWindow();
    return window;
}

bool FindingCodeWindow::showPage(const QString& code) {
    // The language the program speaks; its texts are written in Japanese.
    const std::optional<FindingCodePage> page =
        findingCodePage(code, platform::language::installed());
    if (!page)
        return false;
    m_code = page->code;
    setWindowTitle(QStringLiteral("%1 — %2").arg(page->code, page->title));
    m_page->setHtml(composeFindingCodePage(*page));
    return true;
}

bool FindingCodeWindow::followLink(const QUrl& link) {
    if (link.scheme() != QLatin1String(kScheme) || !m_openEntry)
        return false;
    // The path is taken still encoded so that it is decoded exactly once: a name "A%20" travels as
    // "A%2520" and comes back as "A%20", not as "A ".
    const QString name = QUrl::fromPercentEncoding(link.path(QUrl::FullyEncoded).toLatin1());
    if (name.isEmpty())
        return false;
    m_openEntry(name);
    return true;
}

} // namespace reference
