#include "commandprint.h"

#include "beldbutil.h"
#include "commandstore.h"
#include "database.h"
#include "person.h"
#include "printdocument.h"
#include "searchstatement.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace reference {

namespace {

const QString& cancelCaption() {
    static const QString caption = QCoreApplication::translate("CommandPrint", "キャンセル");
    return caption;
}

// Builds the pages with a progress dialog whose first half the layout
// fills and whose second half the painting fills.
class PagesProgress {
public:
    PagesProgress(const QString& label, int commands)
        : m_commands(commands),
          m_progress(platform::person().startProgress({label, cancelCaption(), 2LL * commands})) {}

    bool built(int done) {
        m_progress->setValue(done);
        return !m_progress->wasCanceled();
    }
    bool painted(int page, int pages) {
        m_progress->setValue(m_commands + qint64(m_commands) * page / std::max(pages, 1));
        return !m_progress->wasCanceled();
    }

private:
    int m_commands;
    std::unique_ptr<platform::Progress> m_progress;
};

class DocumentJob final : public platform::PrintJob {
public:
    DocumentJob(const PrintDocument& document, PagesProgress& progress)
        : m_document(document), m_progress(progress) {}
    void setUp(QPagedPaintDevice& device) override { m_document.setUp(device); }
    bool paint(QPagedPaintDevice& device) override {
        const int pages = m_document.pageCount();
        return m_document.paint(
            device, [this, pages](int page) { return m_progress.painted(page, pages); });
    }

private:
    const PrintDocument& m_document;
    PagesProgress& m_progress;
};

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

} // namespace

QVector<CommandPrint::Scope> CommandPrint::possibleScopes(const Selection& selection) {
    QVector<Scope> scopes;
    if (selection.shown)
        scopes << Scope::Shown;
    if (selection.searching && !selection.listed.isEmpty())
        scopes << Scope::Listed;
    scopes << Scope::All;
    return scopes;
}

std::optional<CommandPrint::Scope> CommandPrint::askScope(const Selection& selection,
                                                          const QString& question) {
    const QVector<Scope> scopes = possibleScopes(selection);
    if (scopes.size() == 1)
        return scopes.first();
    QStringList captions;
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
    const int answer = platform::person().choose({question, QString(), captions, cancelCaption()});
    if (answer < 0 || answer >= scopes.size())
        return std::nullopt;
    return scopes[answer];
}

std::optional<QVector<Command>> CommandPrint::read(const Selection& selection, Scope scope) {
    QVector<qint64> ids;
    store::CommandStore commands(m_database);
    switch (scope) {
    case Scope::Shown:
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
        int(commands->size()));
    if (!document.build(*commands, [&progress](int done) { return progress.built(done); }))
        return;
    DocumentJob job(document, progress);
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
    QString path = platform::person().chooseSaveFile(suggestedPdfName(*commands));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    PrintDocument document(printPageLayout());
    PagesProgress progress(QCoreApplication::translate("CommandPrint", "PDF を作っています。"),
                           int(commands->size()));
    if (!document.build(*commands, [&progress](int done) { return progress.built(done); }))
        return;
    const int pages = document.pageCount();
    QString error;
    if (writePdf(
            document, path, [&progress, pages](int page) { return progress.painted(page, pages); },
            &error))
        return;
    if (!error.isEmpty())
        platform::person().message(
            QCoreApplication::translate("CommandPrint", "PDF「%1」を書き出せませんでした。\n%2")
                .arg(QFileInfo(path).fileName(), error));
}

} // namespace reference
