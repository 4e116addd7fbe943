// Makes the PDF of a whole shipped reference from its template database,
// with the program's own page layout, for the documentation:
//
//     makereferencepdf <database file> <PDF file> <ja|en>
//
// The commands come in the list's order (the order in which the program
// lists them without a search). The Japanese reference is on A4 with the
// program's Japanese texts, the English one on Letter with its English
// texts. The PDF is written under a temporary name and renamed, so an
// interrupted build leaves no half file behind; the same database always
// gives the same bytes (the creation date is SOURCE_DATE_EPOCH's, or none).

#include "command.h"
#include "commandstore.h"
#include "database.h"
#include "language.h"
#include "pdffile.h"
#include "printdocument.h"
#include "searchstatement.h"

#include <QFile>
#include <QGuiApplication>
#include <QHashSeed>
#include <QString>

#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "makereferencepdf: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // The PDF writer writes its fonts in the order of a hash table: with
    // the same seed in every run they come in the same order.
    QHashSeed::setDeterministicGlobalSeed();
    // Fonts need a GUI application; the build has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString language = argc == 4 ? QString::fromLatin1(argv[3]) : QString();
    if (argc != 4 || (language != QLatin1String("ja") && language != QLatin1String("en")))
        return fail(QStringLiteral("usage: makereferencepdf <database file> <PDF file> <ja|en>"));
    const QString databasePath = QFile::decodeName(argv[1]);
    const QString pdfPath = QFile::decodeName(argv[2]);
    if (!QFile::exists(databasePath))
        return fail(QStringLiteral("%1 does not exist").arg(databasePath));
    if (!platform::language::install(language))
        return fail(QStringLiteral("the program has no %1 translation").arg(language));

    store::Database database;
    database.setDatabaseFile(databasePath);
    if (!database.connect())
        return fail(
            QStringLiteral("cannot open %1: %2").arg(databasePath, database.errorMessage()));
    store::CommandStore commands(database);
    const std::optional<reference::CommandRows> rows =
        commands.list(reference::searchStatement(QString(), QString(), QString()));
    if (!rows)
        return fail(QStringLiteral("cannot list the commands: %1").arg(database.errorMessage()));
    QVector<reference::Command> entries;
    entries.reserve(rows->size());
    for (const reference::CommandRow& row : *rows) {
        const store::CommandStore::Found found = commands.find(row.commandId);
        if (found.outcome != store::CommandStore::Outcome::Done)
            return fail(QStringLiteral("cannot read command %1").arg(row.commandId));
        entries << found.command;
    }
    database.close();
    if (entries.isEmpty())
        return fail(QStringLiteral("%1 holds no command").arg(databasePath));

    const bool english = language == QLatin1String("en");
    reference::PrintDocument document(
        reference::printPageLayout(english ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : QLocale(QLocale::Japanese, QLocale::Japan)));
    if (!document.build(entries))
        return fail(QStringLiteral("cannot lay out the pages: %1").arg(document.error()));

    reference::PdfInfo info;
    info.title = QGuiApplication::translate("CommandPrint", "RoboBASIC コマンドリファレンス");
    info.author = QStringLiteral("Belvane Utilities");
    info.subject = english ? QStringLiteral("The commands of RoboBASIC, the programming language "
                                            "of the MR-C3000 and MR-C2000 robot controllers")
                           : QStringLiteral("ロボット制御ボード MR-C3000・MR-C2000 のプログラム"
                                            "言語 RoboBASIC のコマンド");
    info.language = language;
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    if (ok)
        info.created = QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC);
    QString error;
    if (!reference::writePdf(document, pdfPath, info, {}, &error))
        return fail(QStringLiteral("cannot write %1: %2").arg(pdfPath, error));
    std::printf("%s: %lld commands on %d pages\n", QFile::encodeName(pdfPath).constData(),
                static_cast<long long>(entries.size()), document.pageCount());
    return 0;
}
