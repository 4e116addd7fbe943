#include "commandtransfer.h"

#include "beldbutil.h"
#include "commandexport.h"
#include "commandimport.h"
#include "commandstore.h"
#include "exportmessages.h"
#include "person.h"
#include "taggedtextfile.h"
#include "taggedtextparser.h"
#include "taggedtextwriter.h"
#include "textfiledecoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reference {

namespace {

// Handing the progress dialog a value lets it take the cancel button's
// press; every few entries is often enough and costs nothing.
constexpr int kEntriesPerProgressStep = 64;

// An import's file, open and read a piece at a time (a UTF-8 file without
// being decoded), so that a large file is never held whole.
class ImportSource {
public:
    explicit ImportSource(const QString& path) : m_path(path), m_file(path) {}

    // Opens the file and decides its encoding; says why when it cannot be
    // imported. A file that reads cleanly in no encoding we know would be
    // stored as nonsense: it is refused and the table stays as it was.
    bool open() {
        // Only a regular file has an end: a named pipe without a writer
        // would hold the window in open() and a device such as /dev/zero
        // never ends. Checked on the name first, and again on what was
        // opened, in case the name changed hands in between; the opening
        // itself never waits for a pipe's writer.
        struct stat named {};
        if (::stat(QFile::encodeName(m_path).constData(), &named) == 0 && !S_ISREG(named.st_mode)) {
            reportNotARegularFile();
            return false;
        }
        const int fd =
            ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // QFile says why in the words it uses everywhere else.
            if (!m_file.open(QIODevice::ReadOnly))
                reportUnreadable();
            else
                reportNotARegularFile();
            return false;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            reportNotARegularFile();
            return false;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        if (!m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            reportUnreadable();
            return false;
        }
        m_entries = std::make_unique<TaggedTextFile>(m_file);
        if (m_entries->failed()) {
            reportUnreadable();
            return false;
        }
        if (!m_entries->decodesCleanly()) {
            platform::person().message(undecodableFileMessage(m_path));
            return false;
        }
        return true;
    }

    TaggedTextFile& entries() { return *m_entries; }
    qint64 size() const { return m_file.size(); }
    void reportUnreadable() {
        platform::person().message(unreadableFileMessage(m_path, m_file.errorString()));
    }
    void reportNotARegularFile() {
        platform::person().message(
            QCoreApplication::translate(
                "CommandTransfer",
                "The file \"%1\" cannot be imported: it is not a regular file (it is a "
                "folder, a device or a pipe). Nothing was added.")
                .arg(QDir::toNativeSeparators(m_path)));
    }
    // Should the engine drop the whole transaction at a failing entry, the
    // entries before it are read again from the file's start.
    std::function<store::EntryReader()> reopen() const {
        return [path = m_path] { return fileEntryReader(path); };
    }

private:
    QString m_path;
    QFile m_file;
    std::unique_ptr<TaggedTextFile> m_entries;
};

enum class EntriesRead { All, Failed, Cancelled };

// Adds the file's entries one after another until the file ends, an entry
// fails (nothing after it is read) or the person cancels the progress.
EntriesRead addEntries(store::CommandImport& import, TaggedTextFile& entries,
                       platform::Progress* progress) {
    int sinceProgress = 0;
    for (;;) {
        switch (import.addNextFrom(entries)) {
        case store::CommandImport::Step::End:
            if (progress) {
                progress->setValue(entries.bytesRead());
                if (progress->wasCanceled())
                    return EntriesRead::Cancelled;
            }
            return EntriesRead::All;
        case store::CommandImport::Step::Failed:
            return EntriesRead::Failed;
        case store::CommandImport::Step::Added:
            break;
        }
        if (progress && ++sinceProgress == kEntriesPerProgressStep) {
            sinceProgress = 0;
            progress->setValue(entries.bytesRead());
            if (progress->wasCanceled())
                return EntriesRead::Cancelled;
        }
    }
}

} // namespace

// One transaction for the whole file (a commit per entry would make a large
// file take minutes); the entries before a failing one are kept, and the
// rest of the file is not read. The report tells the failure. A file that
// cannot be read to its end keeps nothing. The list is not refilled: the new
// commands show at its next refill.
void CommandTransfer::loadFile(const QString& path) {
    ImportSource source(path);
    if (!source.open())
        return;
    store::CommandImport import(m_database);
    // A file imported a second time adds nothing twice.
    import.skipPresent(true);
    if (!import.begin()) {
        BelDbUtil::DisplayDatabaseError(true, m_database);
        return;
    }
    addEntries(import, source.entries(), nullptr);
    if (source.entries().failed()) {
        import.cancel();
        source.reportUnreadable();
        return;
    }
    if (!import.finish(source.reopen()))
        BelDbUtil::DisplayDatabaseError(true, m_database);
}

std::optional<CommandTransfer::Imported>
CommandTransfer::importFile(const QString& path,
                            const std::function<void(const Imported&)>& refill) {
    ImportSource source(path);
    if (!source.open())
        return std::nullopt;
    // What the import added is told by the table afterwards, not by the
    // writes that went through on the way: a full disk can make the engine
    // drop them all, or the commit fail.
    const std::optional<qint64> countBefore = store::CommandStore(m_database).count();
    if (!countBefore) {
        BelDbUtil::DisplayDatabaseError(false, m_database);
        return std::nullopt;
    }
    store::CommandImport import(m_database);
    // A file imported a second time adds nothing twice.
    import.skipPresent(true);
    if (!import.begin()) {
        BelDbUtil::DisplayDatabaseError(true, m_database);
        return std::nullopt;
    }
    // The reading takes the bar to nine tenths; the commit and the refill
    // of the list take the rest.
    const qint64 reading = std::max<qint64>(source.size(), 1);
    const qint64 finishing = std::max<qint64>(reading / 9, 1);
    std::unique_ptr<platform::Progress> progress = platform::person().startProgress(
        {QCoreApplication::translate("CommandTransfer",
                                     "「%1」を読み込んでいます。\n"
                                     "キャンセルすると、このファイルからは何も追加されません。")
             .arg(QFileInfo(path).fileName()),
         QCoreApplication::translate("CommandTransfer", "キャンセル"), reading + finishing});
    const EntriesRead read = addEntries(import, source.entries(), progress.get());

    if (read == EntriesRead::Cancelled || source.entries().failed()) {
        progress.reset();
        import.cancel();
        if (read == EntriesRead::Cancelled) {
            platform::person().message(QCoreApplication::translate(
                "CommandTransfer",
                "読み込みをキャンセルしました。このファイルからは何も追加されていません。"));
        } else {
            source.reportUnreadable();
        }
        return std::nullopt;
    }

    // From here on the file's commands go into the table: too late to
    // cancel, and the dialog says so while the commit and the refill run.
    progress->setFinishing(
        QCoreApplication::translate(
            "CommandTransfer", "「%1」の読み込みを仕上げています。\nもうキャンセルできません。")
            .arg(QFileInfo(path).fileName()));
    progress->setValue(reading + finishing / 3);
    const bool finished = import.finish(source.reopen());
    const store::ErrorState failure = m_database.errorState();
    // finish() keeps the entries before a failed one; the table says how
    // many of them reached the file.
    const std::optional<qint64> countAfter = store::CommandStore(m_database).count();
    Imported imported;
    imported.added = countAfter ? qsizetype(std::max<qint64>(0, *countAfter - *countBefore)) : 0;
    if (imported.added > 0)
        imported.firstCommandId = import.firstCommandId();
    imported.skipped = import.skipped();
    progress->setValue(reading + 2 * finishing / 3);
    if (refill) {
        const store::ErrorState kept = m_database.errorState();
        refill(imported);
        m_database.restoreErrorState(kept);
    }
    progress->setValue(reading + finishing);
    progress.reset();
    if (!finished) {
        m_database.restoreErrorState(failure);
        if (imported.added == 0) {
            // Nothing of the file is in the database: a count would only
            // suggest otherwise.
            BelDbUtil::DisplayDatabaseError(
                true, m_database,
                QCoreApplication::translate("CommandTransfer",
                                            "The import failed: no command was added from \"%1\".")
                    .arg(QDir::toNativeSeparators(path)));
            return imported;
        }
        BelDbUtil::DisplayDatabaseError(true, m_database);
    }
    QString said = QCoreApplication::translate("CommandTransfer", "%1 件のコマンドを追加しました。")
                       .arg(imported.added);
    if (imported.skipped > 0)
        said += QCoreApplication::translate(
                    "CommandTransfer",
                    "\n%1 件は同じ内容のコマンドがすでにあるため、追加しませんでした。")
                    .arg(imported.skipped);
    // What the file held that gave no command, said rather than dropped
    // in silence.
    const TaggedTextFile& entries = source.entries();
    if (read == EntriesRead::All && !entries.sawTag()) {
        said += QCoreApplication::translate(
            "CommandTransfer", "\nこのファイルにはタグの付いた項目（<COMMAND> で始まる項目）が"
                               "ありません。");
    } else if (read == EntriesRead::All && entries.incompleteEntries() > 0) {
        said +=
            QCoreApplication::translate(
                "CommandTransfer", "\n%1 件の項目は終わりの印（<---- の行）がないため、追加しません"
                                   "でした。最初の項目は %2 行目から始まります。")
                .arg(entries.incompleteEntries())
                .arg(entries.firstIncompleteLine());
    }
    platform::person().message(said);
    return imported;
}

namespace {

// What the export writes the file in: pieces of this size at a time.
constexpr qsizetype kExportPiece = 1 << 20;

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool statOf(const QString& path, struct stat& result) {
    return ::stat(QFile::encodeName(path).constData(), &result) == 0;
}

// Whether writing `target` would write the database file or one of the
// files SQLite keeps beside it: the same file by device and inode (through
// any links), or, for a journal not there at the moment, the journal's name
// in the database's folder.
bool isDatabaseOrItsJournal(const QString& target, const QString& databaseFile) {
    if (databaseFile.isEmpty())
        return false;
    static const QStringList suffixes{QString(), QStringLiteral("-journal"), QStringLiteral("-wal"),
                                      QStringLiteral("-shm")};
    struct stat targetStat {};
    if (statOf(target, targetStat)) {
        for (const QString& suffix : suffixes) {
            struct stat other {};
            if (statOf(databaseFile + suffix, other) && sameFile(targetStat, other))
                return true;
        }
    }
    // A name not there yet: the same folder and the name of a journal.
    const QFileInfo targetInfo(target);
    const QFileInfo databaseInfo(databaseFile);
    struct stat targetFolder {};
    struct stat databaseFolder {};
    if (!statOf(targetInfo.absolutePath(), targetFolder) ||
        !statOf(databaseInfo.absolutePath(), databaseFolder) ||
        !sameFile(targetFolder, databaseFolder))
        return false;
    for (const QString& suffix : suffixes) {
        if (targetInfo.fileName() == databaseInfo.fileName() + suffix)
            return true;
    }
    return false;
}

QString cannotWriteMessage(const QString& path, const QString& reason) {
    return QCoreApplication::translate("CommandTransfer",
                                       "The file \"%1\" could not be written.\n\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

CommandTransfer::ExportChoice CommandTransfer::askWhichToExport(int listed) {
    // The captions in the order of the answers.
    const int answer = platform::person().choose(
        {QCoreApplication::translate("CommandTransfer", "どのコマンドを書き出しますか？"),
         QCoreApplication::translate("CommandTransfer",
                                     "一覧には、いまの検索で %1 件のコマンドが出ています。")
             .arg(listed),
         {QCoreApplication::translate("CommandTransfer", "すべてのコマンド"),
          QCoreApplication::translate("CommandTransfer", "一覧のコマンド")},
         QCoreApplication::translate("CommandTransfer", "キャンセル"),
         QString()});
    switch (answer) {
    case 0:
        return ExportChoice::All;
    case 1:
        return ExportChoice::Listed;
    default:
        return ExportChoice::Cancelled;
    }
}

void CommandTransfer::exportCommands(const QString& statement) {
    const QString path = platform::person().chooseSaveFile(QStringLiteral("commands.txt"));
    if (path.isEmpty())
        return;
    // Written over, the open database (or the journal that makes its writes
    // safe) would be gone: the file would hold text, and every later start
    // would refuse it.
    if (isDatabaseOrItsJournal(path, m_database.databaseFile())) {
        platform::person().message(
            QCoreApplication::translate(
                "CommandTransfer",
                "The file \"%1\" is the command database this program has open, or "
                "its journal: exporting onto it would destroy the database. Nothing "
                "was written; choose another file.")
                .arg(QDir::toNativeSeparators(path)));
        return;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        platform::person().message(cannotWriteMessage(path, file.errorString()));
        return;
    }

    QByteArray piece;
    piece.reserve(kExportPiece + kExportPiece / 4);
    QStringList unwritable;
    qsizetype written = 0;
    bool writeFailed = false;
    // The system's reason for a write that failed: the device itself then
    // says only "Unknown error".
    int writeErrno = 0;
    const auto writePiece = [&] {
        errno = 0;
        writeFailed = file.write(piece) != piece.size();
        if (writeFailed)
            writeErrno = errno;
    };
    const bool read =
        store::readUtf8Commands(m_database, statement, [&](const Utf8Command& command) {
            if (taggedTextFaults(command) != 0) {
                unwritable << QString::fromUtf8(command.name);
                return true;
            }
            appendTaggedEntry(piece, command);
            ++written;
            if (piece.size() >= kExportPiece) {
                writePiece();
                piece.resize(0);
            }
            return !writeFailed;
        });
    if (!read) {
        file.cancelWriting();
        BelDbUtil::DisplayDatabaseError(false, m_database);
        return;
    }
    if (!writeFailed && !piece.isEmpty())
        writePiece();

    if (!unwritable.isEmpty()) {
        if (written == 0) {
            file.cancelWriting();
            platform::person().message(unwritableOnlyMessage(unwritable));
            return;
        }
        const UnwritableQuestion question = unwritableQuestion(unwritable, written);
        if (platform::person().confirm(
                {question.message, question.explanation,
                 QCoreApplication::translate("CommandTransfer", "ほかを書き出す"),
                 QCoreApplication::translate("CommandTransfer", "キャンセル")}) !=
            platform::Answer::Action) {
            file.cancelWriting();
            return;
        }
    }
    if (writeFailed || !file.commit()) {
        // A failed commit never puts the file in place; a failed write is
        // given up (the earlier file stays as it was).
        file.cancelWriting();
        const QString reason = writeErrno != 0 ? QString::fromLocal8Bit(std::strerror(writeErrno))
                                               : file.errorString();
        platform::person().message(cannotWriteMessage(path, reason));
        return;
    }
    platform::person().message(
        QCoreApplication::translate("CommandTransfer", "%1 件のコマンドを書き出しました。")
            .arg(written));
}

} // namespace reference
