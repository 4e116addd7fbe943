/*
 * Takes a window's selection to a print preview or a PDF file. print() and savePdf() begin alike:
 * askScope() settles which commands are meant and read() loads them from the database.
 * PrintDocument::build() then lays them out while PagesProgress shows the advance and passes a
 * cancel back as false. print() hands the finished document to the person as a DocumentJob,
 * whereas savePdf() has settled the path before the layout and goes on to writePdf() under the
 * same progress dialog.
 */
#include "commandprint.h"

#include "beldbutil.h"
#include "commandstore.h"
#include "database.h"
#include "pdffile.h"
#include "person.h"
#include "printdocument.h"
#include "searchstatement.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

namespace reference {

namespace {

// Translated at the first call and kept from then on, so a translator installed later does not
// change it.
const QString& cancelCaption() {
    static const QString caption = QCoreApplication::translate("CommandPrint", "キャンセル");
    return caption;
}

// A progress dialog for the layout and, for a PDF, the writing: the first
// half the layout fills and the second half the writing.
class PagesProgress {
public:
    // With writing, the range is twice the number of commands, so layout and writing weigh the
    // same whatever the page count. The LL literals make the product 64-bit before it could
    // overflow an int.
    PagesProgress(const QString& label, int commands, bool writing)
        : m_commands(commands), m_progress(platform::person().startProgress(
                                    {label, cancelCaption(), (writing ? 2LL : 1LL) * commands})) {}

    bool built(int done) {
        m_progress->setValue(done);
        return !m_progress->wasCanceled();
    }
    // Maps the pages onto the second half: with 10 commands and 4 pages, page 2 gives 10 + 10 * 2
    // / 4 = 15 of 20. The std::max avoids a division by zero when there are no pages. As in
    // built(), false asks the caller to stop; neither may be called after end(), which leaves
    // m_progress null.
    bool painted(int page, int pages) {
        m_progress->setValue(m_commands + qint64(m_commands) * page / std::max(pages, 1));
        return !m_progress->wasCanceled();
    }
    // Closes the dialog: what follows shows its own.
    void end() { m_progress.reset(); }

private:
    int m_commands;
    std::unique_ptr<platform::Progress> m_progress;
};

// The pages for the print preview, painted again for the printer.
class DocumentJob final : public platform::PrintJob {
public:
    explicit DocumentJob(const PrintDocument& document) : m_document(document) {}
    void setUp(QPagedPaintDevice& device) override { m_document.setUp(device); }
    bool paint(QPagedPaintDevice& device) override { return m_document.paint(device); }

private:
    // Only a reference: the document must outlive the job and the print() call that uses it.
    const PrintDocument& m_document;
};

// A single command with a name lends it to the file: " IN/OUT " becomes "IN_OUT.pdf". Several
// commands, or one whose name is blank, get the fixed name.
QString suggestedPdfName(const QVector<Command>& commands) {
    if (commands.size() == 1 && !commands.first().name.trimmed().isEmpty()) {
        QString name = commands.first().name.trimmed();
        // Characters no file name may hold on some system.
        static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
        for (QChar& c : name)
            if (forbidden.contains(c))
                c = QLatin1Char('_');
        return name + QStringLiteral(".pdf");
    }
    return QStringLiteral("RoboBASIC_reference.pdf");
}

bool confirmReplace(const QString& path) {
    platform::ConfirmRequest request;
    request.message =
        QCoreApplication::translate("CommandPrint", "「%1」はすでにあります。置き換えますか？")
            .arg(QFileInfo(path).fileName());
    request.explanation = QCoreApplication::translate(
        "CommandPrint", "置き換えると、いまのファイルの中身は失われます。");
    request.actionCaption = QCoreApplication::translate("CommandPrint", "置き換え");
    request.cancelCaption = cancelCaption();
    return platform::person().confirm(request) == platform::Answer::Action;
}

PdfInfo pdfInfo(const QVector<Command>& commands, const PrintDocument& document) {
    PdfInfo info;
    info.title = QCoreApplication::translate("CommandPrint", "RoboBASIC コマンドリファレンス");
    if (commands.size() == 1 && !commands.first().name.trimmed().isEmpty())
        info.title = commands.first().name.trimmed() + QStringLiteral(" — ") + info.title;
    info.author = QStringLiteral("TamsaReferences");
    // The commands' names, as many as a viewer's information window shows.
    constexpr int kNamedInSubject = 40;
    QStringList names;
    // With 45 commands this takes 40 names and the ellipsis follows; with exactly 40 there is no
    // ellipsis.
    for (int i = 0; i < commands.size() && i < kNamedInSubject; ++i)
        names << commands[i].name.trimmed();
    if (commands.size() > kNamedInSubject)
        names << QStringLiteral("…");
    info.subject = names.join(QStringLiteral(", "));
    info.language = document.isCjk() ? QStringLiteral("ja") : QStringLiteral("en");
    info.created = QDateTime::currentDateTimeUtc();
    return info;
}

} // namespace

QVector<CommandPrint::Scope> CommandPrint::possibleScopes(const Selection& selection) {
    QVector<Scope> scopes;
    if (selection.shown)
        scopes << Scope::Shown;
    // Without a search the list would only repeat All, and an empty result leaves nothing to
    // print.
    if (selection.searching && !selection.listed.isEmpty())
        scopes << Scope::Listed;
    scopes << Scope::All;
    return scopes;
}

std::optional<CommandPrint::Scope> CommandPrint::askScope(const Selection& selection,
                                                          const QString& question) {
    const QVector<Scope> scopes = possibleScopes(selection);
    // A lone scope is All, which possibleScopes() adds in every case, so there is nothing to ask.
    if (scopes.size() == 1)
        return scopes.first();
    QStringList captions;
    // One caption per scope, in the same order: the answer is an index into captions but is used
    // on scopes.
    for (Scope scope : scopes) {
        switch (scope) {
        case Scope::Shown:
            captions << QCoreApplication::translate("CommandPrint", "表示中のコマンド");
            break;
        case Scope::Listed:
            captions << QCoreApplication::translate("CommandPrint", "一覧のコマンド（%1 件）")
                            .arg(selection.listed.size());
            break;
        case Scope::All:
            captions << QCoreApplication::translate("CommandPrint", "すべてのコマンド");
            break;
        }
    }
    const int answer =
        platform::person().choose({question, QString(), captions, cancelCaption(), QString()});
    // Anything outside the scopes counts as a cancel, which also guards the lookup below.
    if (answer < 0 || answer >= scopes.size())
        return std::nullopt;
    return scopes[answer];
}

// Collects the ids first, then loads the commands one by one in that order. A database failure is
// shown here and gives nullopt, so callers add no message; an empty vector means that none of the
// ids was found. print() and savePdf() stop on both.
std::optional<QVector<Command>> CommandPrint::read(const Selection& selection, Scope scope) {
    QVector<qint64> ids;
    store::CommandStore commands(m_database);
    switch (scope) {
    case Scope::Shown:
        // Needs selection.shown to hold a value; possibleScopes() offers Shown only then.
        ids << *selection.shown;
        break;
    case Scope::Listed:
        ids = selection.listed;
        break;
    case Scope::All: {
        const std::optional<CommandRows> rows = commands.list(allCommandsStatement());
        if (!rows) {
            BelDbUtil::DisplayDatabaseError(false, m_database);
            return std::nullopt;
        }
        for (const CommandRow& row : *rows)
            ids << row.commandId;
        break;
    }
    }
    QVector<Command> read;
    read.reserve(ids.size());
    for (qint64 id : ids) {
        const store::CommandStore::Found found = commands.find(id);
        if (found.outcome == store::CommandStore::Outcome::Failed) {
            BelDbUtil::DisplayDatabaseError(false, m_database);
            return std::nullopt;
        }
        // A command deleted behind the window's back is left out.
        if (found.outcome == store::CommandStore::Outcome::Done)
            read << found.command;
    }
    return read;
}

void CommandPrint::print(const Selection& selection) {
    const std::optional<Scope> scope = askScope(
        selection, QCoreApplication::translate("CommandPrint", "どのコマンドを印刷しますか？"));
    if (!scope)
        return;
    const std::optional<QVector<Command>> commands = read(selection, *scope);
    if (!commands || commands->isEmpty())
        return;
    PrintDocument document(printPageLayout());
    PagesProgress progress(
        QCoreApplication::translate("CommandPrint", "印刷するページを作っています。"),
        int(commands->size()), false);
    const bool built =
        document.build(*commands, [&progress](int done) { return progress.built(done); });
    // The preview shows the pages; the progress is over before it opens.
    progress.end();
    if (!built) {
        // No error text means there is no failure to report, so a layout that was merely stopped
        // ends quietly.
        if (!document.error().isEmpty())
            platform::person().message(document.error());
        return;
    }
    DocumentJob job(document);
    platform::person().print(
        {QCoreApplication::translate("CommandPrint", "RoboBASIC コマンドリファレンス")}, job);
}

void CommandPrint::savePdf(const Selection& selection) {
    const std::optional<Scope> scope =
        askScope(selection, QCoreApplication::translate("CommandPrint",
                                                        "どのコマンドを PDF に書き出しますか？"));
    if (!scope)
        return;
    const std::optional<QVector<Command>> commands = read(selection, *scope);
    if (!commands || commands->isEmpty())
        return;
    // Asked before the layout, so backing out here costs no work.
    QString path = platform::person().chooseSaveFile(suggestedPdfName(*commands));
    if (path.isEmpty())
        return;
    // The dialog asked about the name as typed; a name without a suffix
    // gets ".pdf", and a file of that name is asked about here.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".pdf");
        if (QFileInfo::exists(path) && !confirmReplace(path))
            return;
    }
    PrintDocument document(printPageLayout());
    PagesProgress progress(QCoreApplication::translate("CommandPrint", "PDF を作っています。"),
                           int(commands->size()), true);
    if (!document.build(*commands, [&progress](int done) { return progress.built(done); })) {
        // Closed first, so that the message does not compete with an application-modal progress
        // dialog.
        progress.end();
        if (!document.error().isEmpty())
            platform::person().message(
                QCoreApplication::translate("CommandPrint", "PDF「%1」を書き出せませんでした。\n%2")
                    .arg(QFileInfo(path).fileName(), document.error()));
        return;
    }
    // Read after build() has succeeded, since painted() scales each page against the finished
    // total.
    const int pages = document.pageCount();
    QString error;
    const bool written = writePdf(
        document, path, pdfInfo(*commands, document),
        [&progress, pages](int page) { return progress.painted(page, pages); }, &error);
    progress.end();
    // A false result with an empty error is a stop without a failure to report; only a real error
    // text reaches the person.
    if (written || error.isEmpty())
        return;
    platform::person().message(
        QCoreApplication::translate("CommandPrint", "PDF「%1」を書き出せませんでした。\n%2")
            .arg(QFileInfo(path).fileName(), error));
}

} // namespace reference
