// The language server on a 5,000-line motion program: one line changed in
// the editor until its diagnostics are published, against the checker alone
// on the same text; and a hover on a command word with a reference of
// 100,000 commands, held against a millisecond.

#include "benchmark.h"
#include "benchsupport.h"

#include "languageserver.h"
#include "referencereader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>

#include <cstdio>

namespace {

constexpr int kLines = 5000;

// Builds a JSON-RPC message. With a positive id it is a request, which the server has to answer;
// with the default 0 the id is left out and it is a notification, which gets no answer.
QJsonObject message(const QString& method, const QJsonObject& params, int id = 0) {
    QJsonObject out{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                    {QStringLiteral("method"), method},
                    {QStringLiteral("params"), params}};
    if (id > 0)
        out.insert(QStringLiteral("id"), id);
    return out;
}

const QString kUri = QStringLiteral("file:///bench.bas");

// A server with one program open, its first diagnostics published.
struct Session {
    // Both counters stand before the server so that they are initialised before it and outlive it,
    // since its callback writes to them.
    int published = 0;
    int answers = 0;
    lsp::LanguageServer server;

    // The callback keeps `this`, so a session must stay where it was constructed. The messages
    // follow the protocol's order: initialize, initialized, then didOpen.
    Session(const QVector<reference::ReferenceEntry>& entries, const QString& text)
        : server(
              entries,
              [this](const QByteArray& bytes) {
                  // Whatever is not a diagnostics message counts as an answer, including the reply
                  // to initialize, so callers compare `answers` with an earlier value and not with
                  // zero.
                  if (bytes.contains("publishDiagnostics"))
                      ++published;
                  else
                      ++answers;
              },
              [](const QString&) {}) {
        server.setCheckDelay(0);
        server.feed(lsp::frameMessage(message(
            QStringLiteral("initialize"), {{QStringLiteral("capabilities"), QJsonObject()}}, 1)));
        server.feed(lsp::frameMessage(message(QStringLiteral("initialized"), {})));
        server.feed(lsp::frameMessage(
            message(QStringLiteral("textDocument/didOpen"),
                    {{QStringLiteral("textDocument"),
                      QJsonObject{{QStringLiteral("uri"), kUri},
                                  {QStringLiteral("languageId"), QStringLiteral("robobasic")},
                                  {QStringLiteral("version"), 1},
                                  {QStringLiteral("text"), text}}}})));
        waitForPublished(1);
    }
    // Returns at once if the count is already reached; otherwise it runs the event loop, sleeping
    // between events, until the callback has counted far enough.
    void waitForPublished(int count) {
        while (published < count)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

void changeRow(const QVector<reference::ReferenceEntry>& entries) {
    const QString text = bench::motionProgram(kLines);
    Session session(entries, text);
    // One digit of a MOVE line in the middle, typed over and over.
    const int line = kLines / 2;
    // The program was opened as version 1, so the first change is sent as version 2.
    int version = 1;
    const auto change = [&] {
        ++version;
        // Consecutive versions end in different digits, so each change really alters the text the
        // previous one left.
        const QString digit = QString::number(version % 10);
        session.server.feed(lsp::frameMessage(message(
            QStringLiteral("textDocument/didChange"),
            {{QStringLiteral("textDocument"),
              QJsonObject{{QStringLiteral("uri"), kUri}, {QStringLiteral("version"), version}}},
             {QStringLiteral("contentChanges"),
              QJsonArray{
                  QJsonObject{{QStringLiteral("range"), lsp::rangeToJson({line, 0}, {line, 1})},
                              {QStringLiteral("text"), digit}}}}})));
        // The count is read after feed has returned, so this waits for diagnostics that are
        // published later, from the event loop.
        session.waitForPublished(session.published + 1);
    };
    const reference::ProgramReference reference(entries);
    const auto check = [&] { reference.checker().check(text); };
    const double limitMs = bench::medianMs(21, check);
    const double oursMs = bench::medianMs(21, change);
    bench::printRow(QStringLiteral("lsp-change-5000"), int(entries.size()), oursMs, limitMs);
}

// Takes the entries by value because it adds to them; the caller's list stays as it was read.
void hoverRow(QVector<reference::ReferenceEntry> entries) {
    // The reference grown to 100,000 commands.
    for (qint64 id = entries.size() + 1; entries.size() < 100000; ++id) {
        // The offset starts the added numbers above 100,000, apart from those of entries numbered
        // up to there. If 300 entries were read, the first one added is CMD301 with the number
        // 100301.
        entries.push_back({id + 100000, QStringLiteral("CMD%1").arg(id),
                           QStringLiteral("要約 %1").arg(id),
                           QStringLiteral("CMD%1 [a], [b]").arg(id), true, true});
    }
    Session session(entries, bench::motionProgram(kLines));
    // A MOVE in the middle of the program.
    const QString program = bench::motionProgram(kLines);
    const int line =
        int(program.left(program.indexOf(QStringLiteral("\t\tMOVE G6A"), program.size() / 2))
                .count(u'\n'));
    // Id 1 went to initialize; the first hover is sent with 2.
    int id = 1;
    const auto hover = [&] {
        const int answers = session.answers;
        session.server.feed(lsp::frameMessage(
            message(QStringLiteral("textDocument/hover"),
                    {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), kUri}}},
                     {QStringLiteral("position"), QJsonObject{{QStringLiteral("line"), line},
                                                              {QStringLiteral("character"), 3}}}},
                    ++id)));
        // No events are processed in between, so the answer has to arrive while feed runs. A
        // missing one is reported, but its time still enters the median.
        if (session.answers != answers + 1)
            std::fprintf(stderr, "# lsp-hover: no answer\n");
    };
    // One hover before the timing, so that work done only on first use is not measured.
    hover();
    // Held against the millisecond the editor's hover must stay under.
    bench::printRow(QStringLiteral("lsp-hover"), int(entries.size()), bench::medianMs(101, hover),
                    1.0);
}

void run() {
    const auto entries =
        store::readReferenceFile(QStringLiteral(TAMSA_BUILD_RESOURCES "/ROBOBASIC_COMMAND_JP.rsd"));
    if (!entries) {
        std::fprintf(stderr, "# lsp: the template database cannot be read\n");
        return;
    }
    changeRow(*entries);
    hoverRow(*entries);
}

} // namespace

// Being const at namespace scope, this has internal linkage, so the other benchmarks can name
// their own object `group` as well.
const bench::Group group("lsp", run);
