#include "app.h"

#include "language.h"
#include "menubar1.h"
#include "picture.h"
#include "programopen.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "rbdbwindow.h"
#include "referenceupdatecheck.h"
#include "userguide.h"
#include "window2.h"

#include <QFileInfo>
#include <QSettings>

#ifndef TAMSA_VERSION_STRING
#define TAMSA_VERSION_STRING ""
#endif

App::App(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("TamsaReferences"));
    setApplicationVersion(QStringLiteral(TAMSA_VERSION_STRING));
    setOrganizationName(QStringLiteral("Belvane Utilities"));
    // Every window and message is made in the chosen language, so it is
    // loaded before the first of them.
    platform::language::install(platform::language::chosen(QSettings()));
    // Lets the desktop match the windows with the installed desktop entry
    // (and its icon); the windows carry the application icon themselves too.
    setDesktopFileName(QStringLiteral("tamsareferences"));
    setWindowIcon(pictures::applicationIcon());
    // The welcome window closes before any other window exists; that must
    // not end the program. The database module switches this on once the
    // store is open.
    setQuitOnLastWindowClosed(false);

    m_menuBar = MenuBar1::instance();
    m_menuHandlers.add(QStringLiteral("FileOpen"), [this] { return FileOpen_Action(); });
    m_menuHandlers.add(QStringLiteral("EditkAboutApplication"),
                       [this] { return EditkAboutApplication_Action(); });
    m_menuHandlers.add(QStringLiteral("FileCheckReferenceUpdate"), [] {
        ReferenceUpdate::CheckForReferenceUpdate(RbDB::gRbDB.get(), true);
        return true;
    });
    m_menuHandlers.add(QStringLiteral("FileRestoreShippedEntries"), [] {
        ReferenceUpdate::RestoreShippedEntries(RbDB::gRbDB.get());
        return true;
    });
    m_menuHandlers.add(QStringLiteral("FileOpenProgram"),
                       [] { return ProgramOpen::chooseAndOpen(); });
    m_menuHandlers.add(QStringLiteral("HelpUserGuide"), [] {
        UserGuide::Window::show();
        return true;
    });
    m_menuBar->setRecentPrograms(&ProgramOpen::recentPrograms,
                                 [](const QString& path) { ProgramOpen::openProgram(path); });
    platform::setApplicationMenuHandlers(&m_menuHandlers);
}

App::~App() {
    platform::setApplicationMenuHandlers(nullptr);
    if (RbCmdRfcWin* window = RbCmdRfcWin::existing())
        delete window;
    delete MenuBar1::existing();
}

App* App::instance() {
    return qobject_cast<App*>(QCoreApplication::instance());
}

QString App::shortVersion() {
    return QCoreApplication::applicationVersion();
}

void App::Event_Open() {
    Window2::instance()->Welcome();
    // The first run copies the current template: nothing to bring up to date.
    const bool firstRun = !QFileInfo::exists(RbDB::databaseFilePath());
    if (!RbDB::OpenRbDBWindow())
        return;
    RbCmdRfcWin::instance()->mCloseAndQuit = true;
    if (firstRun)
        ReferenceUpdate::RecordFirstRun();
    else
        ReferenceUpdate::CheckForReferenceUpdate(RbDB::gRbDB.get(), false);
}

bool App::FileOpen_Action() {
    RbDB::OpenRbDBWindow();
    return true;
}

bool App::EditkAboutApplication_Action() {
    Window2::instance()->showModal();
    return true;
}
