#include "window2.h"

#include "app.h"
#include "canvas.h"
#include "layoutfont.h"
#include "maker.h"
#include "person.h"
#include "picture.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

namespace {

const QColor kBackground(0xFF, 0xFF, 0xFF);
const QColor kText(0x00, 0x00, 0x00);
const QColor kLinkHover(0x00, 0x00, 0xFF);

} // namespace

Window2* Window2::instance() {
    return platform::ImplicitInstance<Window2>::get();
}

Window2* Window2::existing() {
    return platform::ImplicitInstance<Window2>::existing();
}

Window2::Window2() : QDialog(nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Window2"));
    setWindowTitle(QStringLiteral("TamsaReferences"));
    // A title bar with close and minimise buttons, and nothing to maximise:
    // the window has one fixed size.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(kSize);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);

    CreateControls();
    StaticText4_Open();
}

Window2::~Window2() {
    platform::ImplicitInstance<Window2>::release(this);
}

void Window2::CreateControls() {
    Canvas1 = new Canvas(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(10, 8, 64, 64);
    Canvas1->setBackdrop(&pictures::icn_TamsaReferences_064());

    Canvas2 = new Canvas(this);
    Canvas2->setObjectName(QStringLiteral("Canvas2"));
    Canvas2->setGeometry(80, 5, 330, 60);
    Canvas2->setBackdrop(&pictures::Logo1());

    StaticText1 = makeLabel("StaticText1", {63, 128, 347, 20}, 10, maker::kRightsNotice);
    StaticText2 = makeLabel("StaticText2", {225, 106, 183, 16}, 11, maker::kWebAddress);
    StaticText3 = makeLabel("StaticText3", {225, 86, 183, 16}, 11, maker::kMailAddress);
    StaticText2->installEventFilter(this);
    StaticText3->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(kWelcomeMilliseconds);
    // A coarse timer may fire up to 5% early; the welcome lasts its full time.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &Window2::Timer1_Action);

    StaticText4 = makeLabel("StaticText4", {308, 62, 100, 20}, 14, QStringLiteral("v 0.0.0"));
}

QLabel* Window2::makeLabel(const char* name, const QRect& rect, int pointSize,
                           const QString& text) {
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(rect);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(platform::layoutFont(QApplication::font(), pointSize, true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kText);
    label->setPalette(palette);
    label->setText(text);
    return label;
}

void Window2::Welcome() {
    mWelcome = true;
    Timer1->start();
    // The window deletes itself when the modal showing ends.
    exec();
}

void Window2::showModal() {
    exec();
}

void Window2::done(int result) {
    // Once closed the window is gone: the next showing builds a new one.
    platform::ImplicitInstance<Window2>::release(this);
    Timer1->stop();
    QDialog::done(result);
}

void Window2::StaticText4_Open() {
    StaticText4->setText(QStringLiteral("v") + App::shortVersion());
}

void Window2::setHighlighted(QLabel* label, bool highlighted) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, highlighted ? kLinkHover : kText);
    label->setPalette(palette);
    QFont font = label->font();
    font.setUnderline(highlighted);
    label->setFont(font);
}

void Window2::StaticText2_MouseEnter() {
    setHighlighted(StaticText2, true);
}

void Window2::StaticText2_MouseExit() {
    setHighlighted(StaticText2, false);
}

bool Window2::StaticText2_MouseDown() {
    platform::person().openUrl(QUrl(maker::kWebAddress));
    return true;
}

void Window2::StaticText3_MouseEnter() {
    setHighlighted(StaticText3, true);
}

void Window2::StaticText3_MouseExit() {
    setHighlighted(StaticText3, false);
}

bool Window2::StaticText3_MouseDown() {
    platform::person().openUrl(QUrl(maker::mailtoLink()));
    return true;
}

void Window2::Timer1_Action() {
    close();
}

bool Window2::Event_MouseDown() {
    if (!mWelcome)
        close();
    return false;
}

void Window2::mousePressEvent(QMouseEvent* event) {
    // Clicks on the pictures and on the plain labels reach here too: those
    // controls leave the mouse to the window, so the whole window, apart
    // from its two links, is what the user clicks away.
    if (!Event_MouseDown())
        event->ignore();
}

bool Window2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StaticText2 || watched == StaticText3) {
        const bool web = watched == StaticText2;
        switch (event->type()) {
        case QEvent::Enter:
            web ? StaticText2_MouseEnter() : StaticText3_MouseEnter();
            break;
        case QEvent::Leave:
            web ? StaticText2_MouseExit() : StaticText3_MouseExit();
            break;
        // The second press of a double click arrives as a double-click
        // event; it is a press on the link all the same and must not fall
        // through to the window.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return web ? StaticText2_MouseDown() : StaticText3_MouseDown();
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
