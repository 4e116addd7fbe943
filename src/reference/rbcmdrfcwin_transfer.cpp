#include "rbcmdrfcwin.h"

#include "beldbutil.h"
#include "commandexport.h"
#include "commandimport.h"
#include "person.h"
#include "rbdb.h"
#include "searchstatement.h"
#include "taggedtextfile.h"
#include "taggedtextparser.h"
#include "taggedtextwriter.h"
#include "textfiledecoding.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QSaveFile>

namespace {

// Handing the progress dialog a value lets it take the cancel button's
// press; every few entries is often enough and costs nothing.
constexpr int kEntriesPerProgressStep = 64;

bool editing(const RbCmdRfcWin* window) {
    return !window->ReferenceGroupBox->isHidden();
}

} // namespace

int RbCmdRfcWin::rowOfCommand(qint64 commandId) const {
    const QString tag = QString::number(commandId);
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        if (rowTag(row) == tag)
            return row;
    }
    return -1;
}

bool RbCmdRfcWin::showCommandById(qint64 commandId) {
    int row = rowOfCommand(commandId);
    if (row < 0 && !CommandSearchFor->text().isEmpty()) {
        // The search hides it: emptying the search text lists every command.
        CommandSearchFor->setText(QString());
        row = rowOfCommand(commandId);
    }
    if (row < 0)
        return false;
    if (selectedRow() == row)
        CommandLB_Change();
    else
        selectRow(row);
    return true;
}

// The import of the File menu: the Load button's reading, parser and single
// transaction, and then what the button leaves out: a progress dialog for a
// long file whose cancel button keeps nothing of it, the list refilled with
// the first new command selected, and a word on how many were added.
bool RbCmdRfcWin::FileImport_Action() {
    if (!RbDB::gRbDB)
        return true;
    if (editing(this)) {
        // Refilling the list would take the window out of the editor and
        // drop what is typed there.
        platform::person().message(
            QStringLiteral("編集中のコマンドを保存してから読み込んでください。"));
        return true;
    }
    const QString path = platform::person().chooseFile(QStringLiteral("any"));
    if (path.isEmpty())
        return true;
    store::Database& database = *RbDB::gRbDB;
    const int shownRow = selectedRow();
    const qint64 shown = shownRow >= 0 ? rowTag(shownRow).toLongLong() : -1;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::person().message(reference::unreadableFileMessage(path, file.errorString()));
        return true;
    }
    reference::TaggedTextFile entries(file);
    if (entries.failed()) {
        platform::person().message(reference::unreadableFileMessage(path, file.errorString()));
        return true;
    }
    if (!entries.decodesCleanly()) {
        platform::person().message(reference::undecodableFileMessage(path));
        return true;
    }

    store::CommandImport import(database);
    if (!import.begin()) {
        BelDbUtil::DisplayDatabaseError(true, database);
        return true;
    }
    std::unique_ptr<platform::Progress> progress = platform::person().startProgress(
        {QStringLiteral("「%1」を読み込んでいます。\n"
                        "キャンセルすると、このファイルからは何も追加されません。")
             .arg(QFileInfo(path).fileName()),
         QStringLiteral("キャンセル"), file.size()});

    bool canceled = false;
    bool addFailed = false;
    int sinceProgress = 0;
    for (;;) {
        const store::CommandImport::Step step = import.addNextFrom(entries);
        if (step == store::CommandImport::Step::End)
            break;
        if (step == store::CommandImport::Step::Failed) {
            addFailed = true;
            break;
        }
        if (++sinceProgress == kEntriesPerProgressStep) {
            sinceProgress = 0;
            progress->setValue(entries.bytesRead());
            if (progress->wasCanceled()) {
                canceled = true;
                break;
            }
        }
    }
    if (!canceled && !addFailed) {
        progress->setValue(entries.bytesRead());
        canceled = progress->wasCanceled();
    }
    progress.reset();

    if (canceled || entries.failed()) {
        import.cancel();
        if (canceled) {
            platform::person().message(QStringLiteral(
                "読み込みをキャンセルしました。このファイルからは何も追加されていません。"));
        } else {
            platform::person().message(reference::unreadableFileMessage(path, file.errorString()));
        }
        return true;
    }

    const qsizetype written = import.written();
    // Should the engine drop the whole transaction at a failing entry, the
    // entries before it are read again from the file's start.
    const bool finished = import.finish([&path] { return reference::fileEntryReader(path); });
    // finish() keeps the entries before a failed one; a failed commit of a
    // whole import keeps none.
    const qsizetype added = finished || addFailed ? written : 0;
    const std::optional<qint64> first = added > 0 ? import.firstCommandId() : std::nullopt;
    if (!finished)
        BelDbUtil::DisplayDatabaseError(true, database);

    UpdateCommandList();
    if (first)
        showCommandById(*first);
    else if (shown >= 0 && rowOfCommand(shown) >= 0)
        selectRow(rowOfCommand(shown));
    platform::person().message(QStringLiteral("%1 件のコマンドを追加しました。").arg(added));
    return true;
}

namespace {

// What the export writes the file in: pieces of this size at a time.
constexpr qsizetype kExportPiece = 1 << 20;
// The message names at most this many commands that cannot be written.
constexpr int kNamesShown = 20;

QString shownName(const QString& name) {
    if (name.isEmpty())
        return QStringLiteral("（名前なし）");
    QString shown = name;
    shown.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("「%1」").arg(shown);
}

QString namesList(const QStringList& names) {
    QStringList lines;
    for (int i = 0; i < names.size() && i < kNamesShown; ++i)
        lines << names[i];
    if (names.size() > kNamesShown)
        lines << QStringLiteral("ほか %1 件").arg(names.size() - kNamesShown);
    return lines.join(QLatin1Char('\n'));
}

const QString kFaultsExplained =
    QStringLiteral("一行の欄（名称・分類・概要）の改行、タグ（<COMMAND> など）を含む行、"
                   "「<----」で始まる説明や例の行、「3000」や「2000」だけの構文の行は、"
                   "読み込むと元どおりになりません。");

} // namespace

// Writes all commands, or those the search lists, to a tagged text file in
// the list's order, for the import to read back. A command the format
// cannot carry is never written wrong: it is named, and the person decides
// whether the others are written without it.
bool RbCmdRfcWin::FileExport_Action() {
    if (!RbDB::gRbDB)
        return true;
    store::Database& database = *RbDB::gRbDB;

    const QString all = QStringLiteral("すべてのコマンド");
    const QString listed = QStringLiteral("一覧のコマンド");
    const QString cancel = QStringLiteral("キャンセル");
    QString statement = QLatin1String("SELECT * FROM ") + reference::kCommandTable;
    // With no search text the list holds every command: nothing to choose.
    if (!CommandSearchFor->text().isEmpty()) {
        const QString answer = platform::person().choose(
            {QStringLiteral("どのコマンドを書き出しますか？"),
             QStringLiteral("一覧には、いまの検索で %1 件のコマンドが出ています。").arg(rowCount()),
             {all, listed},
             cancel});
        if (answer != all && answer != listed)
            return true;
        if (answer == listed) {
            statement = reference::searchRowsStatement(
                SearchBy->currentText(), SearchOption->currentText(), CommandSearchFor->text());
        }
    }

    const QString path = platform::person().chooseSaveFile(QStringLiteral("commands.txt"));
    if (path.isEmpty())
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        platform::person().message(QStringLiteral("The file \"%1\" could not be written.\n\n%2")
                                       .arg(QDir::toNativeSeparators(path), file.errorString()));
        return true;
    }

    QByteArray piece;
    piece.reserve(kExportPiece + kExportPiece / 4);
    QStringList unwritable;
    qsizetype written = 0;
    bool writeFailed = false;
    const bool read =
        store::readUtf8Commands(database, statement, [&](const reference::Utf8Command& command) {
            if (reference::taggedTextFaults(command) != 0) {
                unwritable << shownName(QString::fromUtf8(command.name));
                return true;
            }
            reference::appendTaggedEntry(piece, command);
            ++written;
            if (piece.size() >= kExportPiece) {
                writeFailed = file.write(piece) != piece.size();
                piece.resize(0);
            }
            return !writeFailed;
        });
    if (!read) {
        file.cancelWriting();
        BelDbUtil::DisplayDatabaseError(false, database);
        return true;
    }
    if (!writeFailed && !piece.isEmpty())
        writeFailed = file.write(piece) != piece.size();

    if (!unwritable.isEmpty()) {
        if (written == 0) {
            file.cancelWriting();
            platform::person().message(
                QStringLiteral("次のコマンドはタグ付きテキストに書き出せません。\n%1\n\n%2")
                    .arg(namesList(unwritable), kFaultsExplained));
            return true;
        }
        const QString writeOthers = QStringLiteral("ほかを書き出す");
        const QString answer = platform::person().confirm(
            {QStringLiteral("次の %1 件のコマンドはタグ付きテキストに書き出せません。\n%2")
                 .arg(unwritable.size())
                 .arg(namesList(unwritable)),
             kFaultsExplained + QStringLiteral("\nほかの %1 件を書き出しますか？").arg(written),
             writeOthers, cancel});
        if (answer != writeOthers) {
            file.cancelWriting();
            return true;
        }
    }
    if (writeFailed || !file.commit()) {
        platform::person().message(QStringLiteral("The file \"%1\" could not be written.\n\n%2")
                                       .arg(QDir::toNativeSeparators(path), file.errorString()));
        return true;
    }
    platform::person().message(QStringLiteral("%1 件のコマンドを書き出しました。").arg(written));
    return true;
}
