/*
 * Starts the built program with --lsp as a child process and checks what it answers over its
 * standard input and output, first through a small client written here and then through Neovim.
 * The client frames each message, writes it, then reads until a message fits what the caller wants
 * and drops those that do not. Calls must therefore follow the order in which the server sends
 * things. The long session keeps one document open and edits it, so later positions depend on
 * earlier changes. Both tests use the same sample program, and the positions they expect are tied
 * to its text.
 */
#include "framing.h"
#include "testsupport.h"
#include "textdocument.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

// `tamsareferences --lsp` as editors run it: the program in a process of
// its own, no display, spoken to over a pipe, on a home folder of the
// test's own (so the shipped reference is the one read).
namespace {

// The directory macro is a string literal joined to the rest at compile time, so the sample is
// found whatever the working directory is.
const QString kProgramFile = QStringLiteral(TAMSA_SOURCE_DIR "/tests/lsp/walk_ja.bas");
// Just a name for the document: its text travels in didOpen, and the tests never open this path.
const QString kUri = QStringLiteral("file:///work/walk_ja.bas");

class PipeClient {
public:
    PipeClient() {
        // The child gets a copy of the environment as it stands now, so the test's home must be
        // set up before a client is built.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Qt's xcb platform cannot start without a display. With both display variables removed, a
        // program that tried to open a GUI in this mode would fail here instead of passing
        // unnoticed.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(TAMSA_PROGRAM), {QStringLiteral("--lsp")});
    }
    // A failed check returns from the test early and lands here with the server still running. The
    // wait after the kill lets the process end before QProcess is destroyed.
    ~PipeClient() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QProcess& process() { return m_process; }

    void send(const QJsonObject& message) {
        // Written in two pieces, the header apart from the body, as a pipe
        // may hand it over.
        const QByteArray bytes = lsp::frameMessage(message);
        // The cut lies inside the header, three bytes before the blank line. With "Content-Length:
        // 120" the blank line begins at 19, so 16 bytes go first and the digits come with the
        // second piece.
        const qsizetype cut = bytes.indexOf("\r\n\r\n") - 3;
        m_process.write(bytes.first(cut));
        // There is no event loop here, so the write has to be pushed out by hand. Without this
        // wait both pieces could sit in QProcess's buffer and leave together.
        m_process.waitForBytesWritten();
        m_process.write(bytes.sliced(cut));
        m_process.waitForBytesWritten();
    }
    void notify(const QString& method, const QJsonObject& params) {
        send({{u"jsonrpc"_qs, u"2.0"_qs}, {u"method"_qs, method}, {u"params"_qs, params}});
    }
    // Sends a call and blocks until the reply with the same id is read. A timeout and an error
    // reply, which carries no result, both come back as Undefined.
    QJsonValue request(const QString& method, const QJsonObject& params) {
        // Ids start at 1. A message without an id reads as 0 through toInt(), so a notification is
        // not taken for the reply.
        const int id = ++m_id;
        send({{u"jsonrpc"_qs, u"2.0"_qs},
              {u"id"_qs, id},
              {u"method"_qs, method},
              {u"params"_qs, params}});
        const std::optional<QJsonObject> answer = waitFor(
            [id](const QJsonObject& message) { return message.value(u"id").toInt() == id; });
        return answer ? answer->value(u"result") : QJsonValue(QJsonValue::Undefined);
    }
    // Line and character count from zero, the character in UTF-16 units as agreed at initialize.
    QJsonValue at(const QString& method, int line, int character) {
        return request(method, {{u"textDocument"_qs, QJsonObject{{u"uri"_qs, kUri}}},
                                {u"position"_qs,
                                 QJsonObject{{u"line"_qs, line}, {u"character"_qs, character}}}});
    }
    // The next diagnostics published.
    std::optional<QJsonArray> diagnostics() {
        // A publication that arrives while request() is waiting is dropped there, so call this
        // after a change and before the next request.
        const std::optional<QJsonObject> message = waitFor([](const QJsonObject& message) {
            return message.value(u"method").toString() == u"textDocument/publishDiagnostics";
        });
        // No value means nothing came in time; an empty array means the server published that
        // there are no faults.
        if (!message)
            return std::nullopt;
        return message->value(u"params").toObject().value(u"diagnostics").toArray();
    }

private:
    // Returns the first message the predicate accepts. Frames that are not valid messages are
    // passed over too, and what stands behind the match stays in the reader for the next call.
    template <typename Wanted> std::optional<QJsonObject> waitFor(Wanted wanted) {
        for (;;) {
            // One read can bring several messages, so the reader is emptied before blocking;
            // waiting first could hang on data already here.
            while (m_reader.hasNext()) {
                const lsp::ReadMessage read = m_reader.next();
                if (read.kind == lsp::ReadMessage::Message && wanted(read.message))
                    return read.message;
            }
            // The 30 seconds apply to each read, not to the whole search. The wait also fails when
            // the process has ended, so a crash does not loop forever.
            if (!m_process.waitForReadyRead(30000))
                return std::nullopt;
            m_reader.feed(m_process.readAllStandardOutput());
        }
    }

    QProcess m_process;
    lsp::MessageReader m_reader;
    int m_id = 0;
};

// Gives an empty string when the file cannot be opened; the caller checks for that before sending
// it.
QString programText() {
    QFile file(kProgramFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestLspClient : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each test function, so no test sees the home
    // folder another one left. The client is local to its test and is gone before the folder is.
    void init() { m_home = std::make_unique<testsupport::TempHome>(); }
    void cleanup() { m_home.reset(); }

    void aSessionAsAnEditorHasIt();
    void neovimDrivesIt();

private:
    std::unique_ptr<testsupport::TempHome> m_home;
};

void TestLspClient::aSessionAsAnEditorHasIt() {
    PipeClient client;
    QVERIFY(client.process().waitForStarted());
    // The client states no capabilities, so the server has to fall back on the protocol's default
    // encoding, UTF-16.
    const QJsonObject initialized =
        client
            .request(u"initialize"_qs, {{u"processId"_qs, QJsonValue::Null},
                                        {u"rootUri"_qs, QJsonValue::Null},
                                        {u"capabilities"_qs, QJsonObject()}})
            .toObject();
    QCOMPARE(initialized.value(u"capabilities").toObject().value(u"positionEncoding").toString(),
             u"utf-16");
    client.notify(u"initialized"_qs, {});
    const QString text = programText();
    QVERIFY(!text.isEmpty());
    client.notify(u"textDocument/didOpen"_qs,
                  {{u"textDocument"_qs, QJsonObject{{u"uri"_qs, kUri},
                                                    {u"languageId"_qs, u"robobasic"_qs},
                                                    {u"version"_qs, 1},
                                                    {u"text"_qs, text}}}});
    // The one fault: "GOTO 後進" on line 25, the label underlined.
    std::optional<QJsonArray> found = client.diagnostics();
    QVERIFY(found);
    QCOMPARE(found->size(), 1);
    const QJsonObject diagnostic = found->first().toObject();
    QCOMPARE(diagnostic.value(u"range").toObject(), lsp::rangeToJson({24, 6}, {24, 8}));
    // Severity 1 is the protocol's Error.
    QCOMPARE(diagnostic.value(u"severity").toInt(), 1);
    QVERIFY(diagnostic.value(u"message").toString().contains(u"後進"));
    // The checker's code, and a link to its page.
    const QString code = diagnostic.value(u"code").toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^RB[0-9]{3}$")).match(code).hasMatch(),
             qPrintable(code));
    QCOMPARE(diagnostic.value(u"codeDescription").toObject().value(u"href").toString(),
             QStringLiteral("tamsareferences:") + code);

    const QString hover = client.at(u"textDocument/hover"_qs, 14, 2)
                              .toObject()
                              .value(u"contents")
                              .toObject()
                              .value(u"value")
                              .toString();
    QVERIFY2(hover.startsWith(u"**MOVE**") && hover.contains(u"```robobasic") &&
                 hover.contains(u"MR-C3000"),
             qPrintable(hover));

    const QJsonObject definition = client.at(u"textDocument/definition"_qs, 9, 22).toObject();
    // The target is the two-character label on the 19th line, the same place Neovim reports below
    // as 19.
    QCOMPARE(definition.value(u"range").toObject(), lsp::rangeToJson({18, 0}, {18, 2}));

    const QJsonArray outline = client
                                   .request(u"textDocument/documentSymbol"_qs,
                                            {{u"textDocument"_qs, QJsonObject{{u"uri"_qs, kUri}}}})
                                   .toArray();
    QStringList names;
    for (const auto& symbol : outline)
        names << symbol.toObject().value(u"name").toString();
    QCOMPARE(names, (QStringList{u"メイン"_qs, u"起動"_qs, u"前進"_qs}));

    // "MO" typed at the start of a new line after line 14.
    client.notify(u"textDocument/didChange"_qs,
                  {{u"textDocument"_qs, QJsonObject{{u"uri"_qs, kUri}, {u"version"_qs, 2}}},
                   {u"contentChanges"_qs,
                    QJsonArray{QJsonObject{{u"range"_qs, lsp::rangeToJson({14, 0}, {14, 0})},
                                           {u"text"_qs, u"\tMO\n"_qs}}}}});
    // Takes the publication for version 2 now, so that it cannot be mistaken for the one for
    // version 3.
    QVERIFY(client.diagnostics());
    QStringList offered;
    for (const auto& item :
         client.at(u"textDocument/completion"_qs, 14, 3).toObject().value(u"items").toArray())
        offered << item.toObject().value(u"label").toString();
    QVERIFY2(offered.contains(u"MOVE") && offered.contains(u"MOTOR") && !offered.contains(u"WAIT"),
             qPrintable(offered.join(u' ')));

    // Undo the typing and mend the label: the error goes.
    client.notify(u"textDocument/didChange"_qs,
                  {{u"textDocument"_qs, QJsonObject{{u"uri"_qs, kUri}, {u"version"_qs, 3}}},
                   {u"contentChanges"_qs,
                    QJsonArray{QJsonObject{{u"range"_qs, lsp::rangeToJson({14, 0}, {15, 0})},
                                           {u"text"_qs, QString()}},
                               QJsonObject{{u"range"_qs, lsp::rangeToJson({24, 6}, {24, 8})},
                                           {u"text"_qs, u"メイン"_qs}}}}});
    found = client.diagnostics();
    QVERIFY(found);
    QCOMPARE(*found, QJsonArray());

    // isNull() is false for Undefined, so a timeout or an error reply fails here; the result must
    // be there and be null.
    QVERIFY(client.request(u"shutdown"_qs, {}).isNull());
    client.notify(u"exit"_qs, {});
    // Nobody kills the server here: it must leave by itself on exit, with status 0 because
    // shutdown came first.
    QVERIFY(client.process().waitForFinished(30000));
    QCOMPARE(client.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.process().exitCode(), 0);
}

// Neovim runs a Lua script that gets the program, the sample and the output path through
// environment variables. The script's findings come back as lines in a file in the temporary home.
void TestLspClient::neovimDrivesIt() {
    const QString nvim = QStandardPaths::findExecutable(QStringLiteral("nvim"));
    if (nvim.isEmpty())
        QSKIP("Neovim (nvim) is not installed; make test installs it");
    const QString out = QDir(m_home->path()).filePath(QStringLiteral("nvim-out.txt"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAMSA_PROGRAM"), QStringLiteral(TAMSA_PROGRAM));
    environment.insert(QStringLiteral("TAMSA_OUT"), out);
    environment.insert(QStringLiteral("TAMSA_FILE"), kProgramFile);
    environment.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(nvim,
                  {QStringLiteral("--headless"), QStringLiteral("--clean"), QStringLiteral("-c"),
                   QStringLiteral("luafile " TAMSA_SOURCE_DIR "/tests/lsp/nvim_client.lua")});
    QVERIFY(process.waitForFinished(120000));
    QFile file(out);
    // If the script failed before writing, Neovim's error output is the message shown.
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(process.readAllStandardError()));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // One line each for diagnostic, hover and definition, with places counted from 1: the label's
    // bytes 6 to 12 appear as 7-13.
    QCOMPARE(lines.size(), 3);
    // Neovim counts columns in bytes: "\tGOTO " is 6, "後進" 6 more.
    QVERIFY2(lines[0].startsWith(u"diagnostic 25:7-13 1 ") && lines[0].contains(u"後進"),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(u"hover **MOVE**"), qPrintable(lines[1]));
    QCOMPARE(lines[2], u"definition 19");
}

// A main without a GUI application, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestLspClient)
#include "test_lspclient.moc"
