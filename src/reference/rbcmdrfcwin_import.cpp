#include "rbcmdrfcwin.h"

#include "beldbutil.h"
#include "commandimport.h"
#include "person.h"
#include "rbdb.h"
#include "taggedtextparser.h"
#include "textfiledecoding.h"

#include <QDir>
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
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        platform::person().message(QStringLiteral("The file \"%1\" could not be read.\n\n%2")
                                       .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    file.close();

    // A file that reads cleanly in no encoding we know would be stored as
    // nonsense: say so and leave the table as it was.
    const std::optional<QString> decoded = reference::decodeTextCleanly(bytes);
    bytes.clear();
    if (!decoded) {
        platform::person().message(
            QStringLiteral("The file \"%1\" was not imported: its text is neither valid UTF-8 "
                           "nor valid Shift_JIS.\n\nNo command was added.")
                .arg(QDir::toNativeSeparators(path)));
        return;
    }
    const QString& text = *decoded;
    reference::TextLineSource source(text);
    reference::TaggedTextParser parser(source);

    // One transaction for the whole file (a commit per entry would make a
    // large file take minutes); the entries before a failing one are kept,
    // and the rest of the file is not read. The report tells the failure.
    const store::ImportOutcome outcome =
        store::importCommands(database, [&parser] { return parser.next(); });
    if (outcome.failed)
        BelDbUtil::DisplayDatabaseError(true, database);
}
