#include "programopen.h"

#include "database.h"
#include "person.h"
#include "programwindow.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "referencereader.h"
#include "windowfit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QSettings>

namespace ProgramOpen {

namespace {

bool showEntry(qint64 commandId) {
    RbCmdRfcWin* window = RbCmdRfcWin::existing();
    if (!window) {
        if (!RbDB::gRbDB)
            return false;
        window = RbCmdRfcWin::instance();
    }
    if (!window->showCommandById(commandId))
        return false;
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

// The program window placed last, while it is open.
QPointer<QWidget>& lastPlaced() {
    static QPointer<QWidget> last;
    return last;
}

// Beside the reference window, or after the last program placed, always
// wholly on the screen that holds the reference window.
void placeBeside(QWidget* program) {
    RbCmdRfcWin* window = RbCmdRfcWin::existing();
    if (!window || !window->isVisible())
        return;
    const QScreen* screen = window->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    std::optional<QRect> previous;
    if (QWidget* last = lastPlaced(); last && last != program && last->isVisible())
        previous = last->frameGeometry();
    // The new window has no frame before it is shown: it gets one like the
    // reference window's.
    const QSize decoration = window->frameGeometry().size() - window->size();
    const QRect frame = reference::placeNewWindow(window->frameGeometry(), previous,
                                                  program->size() + decoration, room);
    if (frame.size() != program->size() + decoration)
        program->resize(frame.size() - decoration);
    program->move(frame.topLeft());
    lastPlaced() = program;
}

// Every open program window reads the reference again when the database
// says its commands changed (an entry saved, deleted, imported, restored or
// updated): one read for all of them. A read that fails leaves each window
// with what it had.
void referenceChanged() {
    if (!RbDB::gRbDB)
        return;
    QList<reference::ProgramWindow*> windows;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<reference::ProgramWindow*>(top))
            windows << window;
    }
    if (windows.isEmpty())
        return;
    std::optional<QVector<reference::ReferenceEntry>> entries =
        store::readReferenceEntries(*RbDB::gRbDB);
    if (!entries)
        return;
    const auto changed = std::make_shared<const reference::ProgramReference>(*entries);
    for (reference::ProgramWindow* window : std::as_const(windows))
        window->setReference(changed);
}

// Listens to the open database once, whichever database that is now.
void followReference() {
    static QPointer<store::DatabaseEvents> followed;
    if (!RbDB::gRbDB || followed == &RbDB::gRbDB->events())
        return;
    followed = &RbDB::gRbDB->events();
    QObject::connect(followed, &store::DatabaseEvents::commandsChanged, followed,
                     &referenceChanged);
}

void rememberProgram(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QSettings settings;
    QStringList recent = settings.value(QLatin1String(kRecentProgramsKey)).toStringList();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    settings.setValue(QLatin1String(kRecentProgramsKey), recent.mid(0, kRecentProgramsKept));
}

} // namespace

QStringList recentPrograms() {
    return QSettings()
        .value(QLatin1String(kRecentProgramsKey))
        .toStringList()
        .mid(0, kRecentProgramsKept);
}

reference::ProgramWindow* openProgram(const QString& path, QString* failure) {
    if (!RbDB::gRbDB)
        return nullptr;
    std::optional<QVector<reference::ReferenceEntry>> entries =
        store::readReferenceEntries(*RbDB::gRbDB);
    if (!entries) {
        platform::person().message(QCoreApplication::translate(
            "ProgramOpen", "参照データを読めなかったので、プログラムを開けませんでした。"));
        return nullptr;
    }
    auto* window = new reference::ProgramWindow(
        std::make_shared<const reference::ProgramReference>(*entries), &showEntry);
    if (!window->openFile(path, std::nullopt, failure)) {
        delete window;
        return nullptr;
    }
    rememberProgram(path);
    followReference();
    placeBeside(window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

bool chooseAndOpen() {
    platform::OpenFileRequest request;
    request.fileType = QStringLiteral("any");
    request.title = QCoreApplication::translate("ProgramOpen", "プログラムを開く");
    request.filters = {
        QCoreApplication::translate("ProgramOpen", "RoboBASIC プログラム (*.bas *.BAS)"),
        QCoreApplication::translate("ProgramOpen", "テキストファイル (*.txt *.TXT)"),
        QCoreApplication::translate("ProgramOpen", "すべてのファイル (*)")};
    const QString path = platform::person().chooseFileToOpen(request);
    if (!path.isEmpty())
        openProgram(path);
    return true;
}

std::optional<QString> firstNotProgram(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (!QFileInfo(argument).isFile())
            return argument;
    }
    return std::nullopt;
}

void openPrograms(const QStringList& paths) {
    // Without the reference (the start-up was cancelled) there is nothing
    // to link the programs to.
    if (!RbCmdRfcWin::existing())
        return;
    // Those that cannot be opened are told in one message, however many.
    QStringList failures;
    for (const QString& path : paths) {
        QString failure;
        if (!openProgram(path, &failure) && !failure.isEmpty())
            failures << failure;
    }
    if (failures.size() == 1) {
        platform::person().message(failures.first());
    } else if (failures.size() > 1) {
        constexpr int kListed = 10;
        QString text =
            QCoreApplication::translate("ProgramOpen", "%1 本のプログラムを開けませんでした。")
                .arg(failures.size());
        for (const QString& failure : failures.mid(0, kListed))
            text += QStringLiteral("\n\n") + failure;
        if (failures.size() > kListed)
            text +=
                QStringLiteral("\n\n") + QCoreApplication::translate("ProgramOpen", "ほか %1 本。")
                                             .arg(failures.size() - kListed);
        platform::person().message(text);
    }
}

} // namespace ProgramOpen
