// The application's open handler: the welcome window first, the database
// and the reference window only after it has closed.
#include "app.h"
#include "modalrun.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "scriptedperson.h"
#include "testsupport.h"
#include "window2.h"

#include <QFileInfo>
#include <QTest>

using testsupport::TempHome;

// Checks the order of start-up from the inside. Event_Open runs under runModal, and a callback
// looks at the state while the welcome window is still up. What it sees goes into local flags that
// are tested once the handler has returned, when the database must be connected and the reference
// window visible.
class TestStartupOrder : public QObject {
    Q_OBJECT

private slots:
    // The setting belongs to the whole process, so it is put back to false before a test looks at
    // it.
    void init() { QGuiApplication::setQuitOnLastWindowClosed(false); }
    // The window goes before the database handle. Deleting a null pointer is harmless, so this
    // also works after a test that stopped before the window existed.
    void cleanup() {
        delete RbCmdRfcWin::existing();
        RbDB::gRbDB.reset();
    }

    void welcomeClosesBeforeTheDatabaseIsTouched() {
        TempHome home;
        platform::ScriptedPersonGuard person;
        testsupport::createCommandDatabase(home.templateFile(),
                                           {{QStringLiteral("DIM...AS"), QStringLiteral("宣言"),
                                             QStringLiteral("変数を宣言する。")}});

        // Each flag starts at the value that fails its check below, so a callback that never runs
        // cannot pass for a good result.
        bool welcomeShown = false, databaseThere = true, handleOpen = true,
             referenceWindowThere = true, quitsOnLastWindow = true;
        const testsupport::ModalResult run = testsupport::runModal(
            [] { App::instance()->Event_Open(); },
            {{500, [&] {
                  Window2* window = Window2::existing();
                  welcomeShown = window && window->isVisible() && window->mWelcome;
                  databaseThere = QFileInfo::exists(home.databaseFile());
                  handleOpen = bool(RbDB::gRbDB);
                  referenceWindowThere = RbCmdRfcWin::existing() != nullptr;
                  // Closing the welcome window, the only window yet, must not
                  // end the program.
                  quitsOnLastWindow = QGuiApplication::quitOnLastWindowClosed();
              }}});

        QVERIFY(!run.closedByGuard);
        QVERIFY(welcomeShown);
        QVERIFY(!databaseThere);
        QVERIFY(!handleOpen);
        QVERIFY(!referenceWindowThere);
        QVERIFY(!quitsOnLastWindow);

        QVERIFY(!Window2::existing());
        QVERIFY(QFileInfo::exists(home.databaseFile()));
        QVERIFY(RbDB::gRbDB && RbDB::gRbDB->isConnected());
        RbCmdRfcWin* reference = RbCmdRfcWin::existing();
        QVERIFY(reference && reference->isVisible());
        QVERIFY(reference->mCloseAndQuit);
        QCOMPARE(person->log, QStringList());
    }
};

int main(int argc, char** argv) {
    App app(argc, argv);
    TestStartupOrder test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_startup_order.moc"
