#include "commandtransfer.h"

#include "beldbutil.h"
#include "commandexport.h"
#include "commandimport.h"
#include "exportmessages.h"
#include "person.h"
#include "taggedtextfile.h"
#include "taggedtextparser.h"
#include "taggedtextwriter.h"
#include "textfiledecoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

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
        if (!m_file.open(QIODevice::ReadOnly)) {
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

std::optional<CommandTransfer::Imported> CommandTransfer::importFile(const QString& path) {
    ImportSource source(path);
    if (!source.open())
        return std::nullopt;
    store::CommandImport import(m_database);
    if (!import.begin()) {
        BelDbUtil::DisplayDatabaseError(true, m_database);
        return std::nullopt;
    }
    std::unique_ptr<platform::Progress> progress = platform::person().startProgress(
        {QStringLiteral("「%1」を読み込んでいます。\n"
                        "キャンセルすると、このファイルからは何も追加されません。")
             .arg(QFileInfo(path).fileName()),
         QStringLiteral("キャンセル"), source.size()});
    const EntriesRead read = addEntries(import, source.entries(), progress.get());
    progress.reset();

    if (read == EntriesRead::Cancelled || source.entries().failed()) {
        import.cancel();
        if (read == EntriesRead::Cancelled) {
            platform::person().message(QStringLiteral(
                "読み込みをキャンセルしました。このファイルからは何も追加されていません。"));
        } else {
            source.reportUnreadable();
        }
        return std::nullopt;
    }

    const qsizetype written = import.written();
    const bool finished = import.finish(source.reopen());
    // finish() keeps the entries before a failed one; a failed commit of a
    // whole import keeps none.
    Imported imported;
    imported.added = finished || read == EntriesRead::Failed ? written : 0;
    if (imported.added > 0)
        imported.firstCommandId = import.firstCommandId();
    if (!finished)
        BelDbUtil::DisplayDatabaseError(true, m_database);
    platform::person().message(
        QStringLiteral("%1 件のコマンドを追加しました。").arg(imported.added));
    return imported;
}

namespace {

// What the export writes the file in: pieces of this size at a time.
constexpr qsizetype kExportPiece = 1 << 20;

QString cannotWriteMessage(const QString& path, const QString& reason) {
    return QStringLiteral("The file \"%1\" could not be written.\n\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

CommandTransfer::ExportChoice CommandTransfer::askWhichToExport(int listed) {
    // The captions in the order of the answers.
    const int answer = platform::person().choose(
        {QStringLiteral("どのコマンドを書き出しますか？"),
         QStringLiteral("一覧には、いまの検索で %1 件のコマンドが出ています。").arg(listed),
         {QStringLiteral("すべてのコマンド"), QStringLiteral("一覧のコマンド")},
         QStringLiteral("キャンセル")});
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
    const bool read =
        store::readUtf8Commands(m_database, statement, [&](const Utf8Command& command) {
            if (taggedTextFaults(command) != 0) {
                unwritable << QString::fromUtf8(command.name);
                return true;
            }
            appendTaggedEntry(piece, command);
            ++written;
            if (piece.size() >= kExportPiece) {
                writeFailed = file.write(piece) != piece.size();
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
        writeFailed = file.write(piece) != piece.size();

    if (!unwritable.isEmpty()) {
        if (written == 0) {
            file.cancelWriting();
            platform::person().message(unwritableOnlyMessage(unwritable));
            return;
        }
        const UnwritableQuestion question = unwritableQuestion(unwritable, written);
        if (platform::person().confirm(
                {question.message, question.explanation, QStringLiteral("ほかを書き出す"),
                 QStringLiteral("キャンセル")}) != platform::Answer::Action) {
            file.cancelWriting();
            return;
        }
    }
    if (writeFailed || !file.commit()) {
        platform::person().message(cannotWriteMessage(path, file.errorString()));
        return;
    }
    platform::person().message(QStringLiteral("%1 件のコマンドを書き出しました。").arg(written));
}

} // namespace reference
