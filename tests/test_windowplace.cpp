// The reference window's size and place: the first run opens at the size
// its fixed layout was drawn for, later runs where the user left the window;
// the content area's limits.
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "scriptedperson.h"
#include "testsupport.h"
#include "windowcontrols.h"

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTextEdit>

class TestWindowPlace : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TempHome> m_home;
    std::unique_ptr<platform::ScriptedPersonGuard> m_person;
    QPointer<RbCmdRfcWin> m_window;

    // The window as a new run of the program opens it.
    void openWindow() {
        if (m_window)
            delete m_window.data();
        m_window = RbCmdRfcWin::instance();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

private slots:
    void init() {
        m_home = std::make_unique<testsupport::TempHome>();
        testsupport::createCommandDatabase(m_home->templateFile(), {{QStringLiteral("GOTO")}});
        m_person = std::make_unique<platform::ScriptedPersonGuard>();
        QVERIFY(RbDB::Initialize());
    }
    void cleanup() {
        if (m_window)
            delete m_window.data();
        RbDB::gRbDB.reset();
        m_person.reset();
        m_home.reset();
    }

    void firstRunOpensAtTheDocumentedSize() {
        openWindow();
        QCOMPARE(m_window->content()->size(), RbCmdRfcWin::kContentSize);
        // Closing a window that has been on screen remembers it.
        m_window->close();
        QVERIFY(QSettings().contains(QLatin1String(RbCmdRfcWin::kPlaceSettingsKey)));
    }

    void laterRunsOpenWhereTheWindowWasLeft_data() {
        QTest::addColumn<QSize>("content");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("larger") << QSize(700, 500) << QPoint(40, 30);
        QTest::newRow("small") << QSize(619, 530) << QPoint(100, 20);
    }
    void laterRunsOpenWhereTheWindowWasLeft() {
        QFETCH(QSize, content);
        QFETCH(QPoint, place);
        openWindow();
        const QSize frame = m_window->size() - m_window->content()->size();
        m_window->move(place);
        m_window->resize(content + frame);
        QTRY_COMPARE(m_window->content()->size(), content);
        const QRect left = m_window->geometry();
        m_window->close();

        openWindow();
        QCOMPARE(m_window->content()->size(), content);
        QCOMPARE(m_window->geometry(), left);
        // The controls follow the remembered size as they follow any other.
        QCOMPARE(CmdEF(m_window)->geometry(), ReferenceGroupBox(m_window)->geometry());
        QCOMPARE(ReferenceGroupBox(m_window)->width(), 439 + content.width() - 619);
    }

    void quittingRemembersTheWindowToo() {
        openWindow();
        const QSize frame = m_window->size() - m_window->content()->size();
        m_window->resize(QSize(640, 530) + frame);
        QTRY_COMPARE(m_window->content()->size(), QSize(640, 530));
        // The program quits from its menu without closing the window first.
        QMetaObject::invokeMethod(qApp, "quit", Qt::QueuedConnection);
        QCoreApplication::exec();
        delete m_window.data();
        openWindow();
        QCOMPARE(m_window->content()->size(), QSize(640, 530));
    }

    void damagedSettingsOpenAtTheDocumentedSize() {
        QSettings().setValue(QLatin1String(RbCmdRfcWin::kPlaceSettingsKey),
                             QByteArray("not a window place"));
        openWindow();
        QCOMPARE(m_window->content()->size(), RbCmdRfcWin::kContentSize);
    }

    // The window's minimum never exceeds the screen's available area: on a
    // screen too small for the edit form (1280 x 1024 at twice the scale,
    // in the desktop's font or a Japanese desktop's), the window can be
    // made as small as the screen, and the form scrolls, its fields keeping
    // the sizes they have at the content's minimum.
    void minimumFitsTheScreen_data() {
        QTest::addColumn<QString>("family");
        QTest::newRow("the desktop's font") << QString();
        QTest::newRow("a Japanese desktop's font") << QStringLiteral("Noto Sans CJK JP");
    }
    void minimumFitsTheScreen() {
        QFETCH(QString, family);
        const QFont desktop = QApplication::font();
        if (!family.isEmpty()) {
            QFont font(family);
            font.setPointSize(10);
            QApplication::setFont(font);
        }
        openWindow();
        QApplication::setFont(desktop);
        const QRect room = m_window->screen()->availableGeometry();
        const QSize decoration = m_window->frameGeometry().size() - m_window->size();
        const QSize minimum = m_window->minimumSize() + decoration;
        QVERIFY2(minimum.width() <= room.width() && minimum.height() <= room.height(),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(minimum.width())
                                .arg(minimum.height())
                                .arg(room.width())
                                .arg(room.height())));
        QVERIFY2(room.contains(m_window->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(m_window->frameGeometry().x())
                                .arg(m_window->frameGeometry().y())
                                .arg(m_window->frameGeometry().width())
                                .arg(m_window->frameGeometry().height())));

        m_window->resizeContent(QSize(1, 1));
        EditCmd(m_window)->click();
        QVERIFY(ReferenceGroupBox(m_window)->isVisible());
        const QSize content = m_window->content()->minimumSize();
        QTRY_COMPARE(m_window->content()->size(), content);
        auto* scroll = m_window->findChild<QScrollArea*>(QStringLiteral("RbCmdRfcWinScroll"));
        QVERIFY(scroll);
        const bool fits =
            content.height() + (m_window->height() - scroll->height()) + decoration.height() <=
            room.height();
        qInfo("content minimum %dx%d, room %dx%d: %s", content.width(), content.height(),
              room.width(), room.height(), fits ? "fits" : "scrolls");
        if (fits) {
            // Where the form fits, the window's minimum is the form's.
            QCOMPARE(m_window->minimumSize(), content + (m_window->size() - scroll->size()));
            QVERIFY(!scroll->verticalScrollBar()->isVisible());
            return;
        }
        // Scrolled to its end, the form shows its last field and the save
        // button whole.
        QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        for (QWidget* control : {static_cast<QWidget*>(ExsampleEF(m_window)),
                                 static_cast<QWidget*>(SaveCmd(m_window))}) {
            const QRect shown(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
            QVERIFY2(scroll->viewport()->rect().contains(shown), qPrintable(control->objectName()));
        }
    }

    void contentLimits_data() {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("below the minimum") << QSize(100, 100) << QSize();
        QTest::newRow("above the maximum") << QSize(40000, 33000) << QSize(32000, 32000);
        QTest::newRow("at the maximum") << QSize(32000, 32000) << QSize(32000, 32000);
    }
    void contentLimits() {
        QFETCH(QSize, asked);
        QFETCH(QSize, expected);
        m_window = RbCmdRfcWin::instance();
        // The limits hold for the content area: the window's own add the
        // menu bar that it holds, whatever its height.
        const QSize frame = m_window->size() - m_window->content()->size();
        QCOMPARE(m_window->maximumSize(), QSize(32000, 32000) + frame);
        QCOMPARE(m_window->minimumSize(), m_window->content()->minimumSize() + frame);
        m_window->resizeContent(asked);
        QCOMPARE(m_window->content()->size(),
                 expected.isValid() ? expected : m_window->content()->minimumSize());
    }
};

QTEST_MAIN(TestWindowPlace)
#include "test_windowplace.moc"
