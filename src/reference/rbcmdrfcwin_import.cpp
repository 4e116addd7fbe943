#include "rbcmdrfcwin.h"

#include "beldbutil.h"
#include "commandimport.h"
#include "person.h"
#include "rbdb.h"
#include "taggedtextfile.h"
#include "taggedtextparser.h"
#include "textfiledecoding.h"

#include <QFile>

// Reads a tagged text file of command descriptions and inserts one command
// per complete entry, in file order. The list is not refilled: the new
// commands show at its next refill. Nothing is said on success.
void RbCmdRfcWin::PushButton1_Action() {
    const QString path = platform::person().chooseFile(QStringLiteral("any"));
    if (path.isEmpty() || !RbDB::gRbDB)
        return;
    store::Database& database = *RbDB::gRbDB;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::person().message(reference::unreadableFileMessage(path, file.errorString()));
        return;
    }
    // The file is read a piece at a time (a UTF-8 file without being
    // decoded), so a large file is never held whole; only a Shift_JIS file,
    // from a time of small files, is.
    reference::TaggedTextFile entries(file);
    if (entries.failed()) {
        platform::person().message(reference::unreadableFileMessage(path, file.errorString()));
        return;
    }
    // A file that reads cleanly in no encoding we know would be stored as
    // nonsense: say so and leave the table as it was.
    if (!entries.decodesCleanly()) {
        platform::person().message(reference::undecodableFileMessage(path));
        return;
    }

    // One transaction for the whole file (a commit per entry would make a
    // large file take minutes); the entries before a failing one are kept,
    // and the rest of the file is not read. The report tells the failure.
    // A file that cannot be read to its end keeps nothing.
    store::CommandImport import(database);
    if (!import.begin()) {
        BelDbUtil::DisplayDatabaseError(true, database);
        return;
    }
    while (import.addNextFrom(entries) == store::CommandImport::Step::Added) {
    }
    if (entries.failed()) {
        import.cancel();
        platform::person().message(reference::unreadableFileMessage(path, file.errorString()));
        return;
    }
    // Should the engine drop the whole transaction at a failing entry, the
    // entries before it are read again from the file's start.
    if (!import.finish([&path] { return reference::fileEntryReader(path); }))
        BelDbUtil::DisplayDatabaseError(true, database);
}
