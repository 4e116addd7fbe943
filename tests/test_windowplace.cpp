// The reference window's size and place: the first run opens at the size
// its fixed layout was drawn for, later runs where the user left the window;
// the content area's limits.
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "scriptedperson.h"
#include "testsupport.h"
#include "windowcontrols.h"

#include <QGroupBox>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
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
