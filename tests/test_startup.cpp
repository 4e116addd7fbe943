// Start-up: the application object, its open handler and its menu handlers.
#include "app.h"
#include "qtperson.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "scriptedperson.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void init() { QGuiApplication::setQuitOnLastWindowClosed(false); }
    void cleanup() {
        delete RbCmdRfcWin::existing();
        RbDB::gRbDB.reset();
    }

    void normalStartShowsTheReferenceWindow() {
        testsupport::TempHome home;
        testsupport::createCommandDatabase(home.templateFile(), {{QStringLiteral("GOTO")}});
        platform::ScriptedPersonGuard person;
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());

        App::instance()->Event_Open();

        RbCmdRfcWin* window = RbCmdRfcWin::existing();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(window->mCloseAndQuit);
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        QVERIFY(RbDB::gRbDB && RbDB::gRbDB->isConnected());
        QCOMPARE(person->log, QStringList());

        // Closing the window ends the program, the database closed first.
        window->close();
        QVERIFY(!RbDB::gRbDB);
        QCOMPARE(person->log, QStringList{QStringLiteral("quit:0")});
    }

    void failedStartStopsAtOnce() {
        testsupport::TempHome home;
        QDir().mkpath(QFileInfo(home.databaseFile()).path());
        testsupport::writeAll(home.databaseFile(), QByteArray(1024, 'q'));
        platform::ScriptedPersonGuard person;

        App::instance()->Event_Open();

        // The quit request ends start-up there: no window, nothing more done
        // with the database, and a failure status for the program.
        QVERIFY(!RbCmdRfcWin::existing());
        QCOMPARE(person->log.last(), QStringLiteral("quit:1"));
        QCOMPARE(person->quitCount, 1);
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
        QCOMPARE(testsupport::readAll(home.databaseFile()), QByteArray(1024, 'q'));
    }

    void fileOpenKeepsTheWindowAndReopensTheDatabase() {
        testsupport::TempHome home;
        testsupport::createCommandDatabase(home.templateFile(), {{QStringLiteral("GOTO")}});
        platform::ScriptedPersonGuard person;
        App::instance()->Event_Open();
        RbCmdRfcWin* window = RbCmdRfcWin::existing();
        store::Database* first = RbDB::gRbDB.get();
        QVERIFY(first);

        QVERIFY(App::instance()->menuHandlers().handle(QStringLiteral("FileOpen")));
        QCOMPARE(RbCmdRfcWin::existing(), window);
        QVERIFY(window->isVisible());
        QVERIFY(window->mCloseAndQuit);
        QVERIFY(RbDB::gRbDB && RbDB::gRbDB->isConnected());
        // A new handle: the new object is made before the old one is
        // released, so the two cannot share an address.
        QVERIFY(RbDB::gRbDB.get() != first);
        QVERIFY(person->log.isEmpty());
    }

    void quitRequestSetsTheExitStatus() {
        platform::QtPerson real;
        QTimer::singleShot(0, [&real] { real.quit(3); });
        QCOMPARE(QCoreApplication::exec(), 3);
    }
};

int main(int argc, char** argv) {
    App app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_startup.moc"
