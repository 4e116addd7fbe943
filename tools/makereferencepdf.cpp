// Makes the PDF of the whole shipped reference from the template database,
// with the program's own page layout, for the documentation:
//
//     makereferencepdf <database file> <PDF file>
//
// The commands come in the list's order (the order in which the program
// lists them without a search); the paper is the locale's. The PDF is
// written under a temporary name and renamed, so an interrupted build
// leaves no half file behind.

#include "command.h"
#include "commandstore.h"
#include "database.h"
#include "printdocument.h"
#include "searchstatement.h"

#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "makereferencepdf: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // Fonts need a GUI application; the build has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return fail(QStringLiteral("usage: makereferencepdf <database file> <PDF file>"));
    const QString databasePath = QFile::decodeName(argv[1]);
    const QString pdfPath = QFile::decodeName(argv[2]);
    if (!QFile::exists(databasePath))
        return fail(QStringLiteral("%1 does not exist").arg(databasePath));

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

    reference::PrintDocument document(reference::printPageLayout(QLocale::system()));
    document.build(entries);
    QString error;
    if (!reference::writePdf(document, pdfPath, {}, &error))
        return fail(QStringLiteral("cannot write %1: %2").arg(pdfPath, error));
    std::printf("%s: %lld commands on %d pages\n", QFile::encodeName(pdfPath).constData(),
                static_cast<long long>(entries.size()), document.pageCount());
    return 0;
}
