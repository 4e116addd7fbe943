#include "userguide.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace UserGuide {

namespace {

QPointer<Window>& slot() {
    static QPointer<Window> window;
    return window;
}

} // namespace

QString userPart(const QString& readme) {
    // The lines under the title are the developers' two commands; the part
    // for users runs from the first section to the developers' heading.
    static const QRegularExpression section(QStringLiteral("^## "),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression developers(QStringLiteral("^## For developers\\s*$"),
                                               QRegularExpression::MultilineOption);
    const int end = [&] {
        const QRegularExpressionMatch match = developers.match(readme);
        return match.hasMatch() ? int(match.capturedStart()) : int(readme.size());
    }();
    const QString title =
        readme.startsWith(QLatin1String("# "))
            ? readme.left(readme.indexOf(QLatin1Char('\n')) + 1) + QLatin1Char('\n')
            : QString();
    const QRegularExpressionMatch first = section.match(readme);
    const int start = first.hasMatch() && first.capturedStart() < end
                          ? int(first.capturedStart())
                          : (title.isEmpty() ? 0 : int(title.size()) - 1);
    return title + readme.mid(start, end - start).trimmed() + QLatin1Char('\n');
}

QString shippedReadme() {
    QFile file(QStringLiteral(":/guide/README.md"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

Window* Window::show() {
    if (!slot())
        slot() = new Window();
    Window* window = slot();
    window->QWidget::show();
    window->raise();
    window->activateWindow();
    return window;
}

Window* Window::existing() {
    return slot();
}

Window::Window() : QWidget(nullptr), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("UserGuideWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("TamsaReferences の使い方"));
    m_browser->setObjectName(QStringLiteral("UserGuideText"));
    // The pictures (docs/...) are found beside the README in the resources;
    // web and mail addresses open in the desktop's programs.
    m_browser->setSearchPaths({QStringLiteral(":/guide")});
    m_browser->setOpenExternalLinks(true);
    m_browser->setMarkdown(userPart(shippedReadme()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    // Wide enough for the pictures, within the screen.
    QSize size(900, 760);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    resize(size);
}

} // namespace UserGuide
