/*
 * Drives the language server inside the test process with a ten-entry reference and, for the most
 * part, one sample program. A client wraps the server, feeds it framed messages and keeps what it
 * sends back. Replies to requests are there as soon as the feed returns, while diagnostics come
 * later from a delayed check and need the event loop to run. The tables give zero-based lines and
 * columns of the sample, so a change to that text shifts the expected places.
 */
#include "languageserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// The language server's features on a small reference of the test's own,
// through its messages as an editor sends them.
namespace {

// Several names join keywords with dots or slashes, and the tests expect a single part of them to
// be found: ON leads to ON...GOTO, and G6A to the group entry. A carriage return in the syntax
// text separates the forms for different controllers, so MOVE has two.
QVector<reference::ReferenceEntry> entries() {
    return {
        {1, QStringLiteral("MOVE"), QStringLiteral("複数のサーボを同時に動かします。"),
         QStringLiteral("MR-C2000: MOVE [a0], [a1], [a2]\rMR-C3000: MOVE [group], [angle], "
                        "[angle], ..."),
         true, true},
        {2, QStringLiteral("MOTOR"), QStringLiteral("サーボを有効にします。"),
         QStringLiteral("MOTOR [group]"), true, true},
        {3, QStringLiteral("GOTO"), QStringLiteral("ラベルへ移ります。"),
         QStringLiteral("GOTO [label]"), true, true},
        {4, QStringLiteral("GOSUB...RETURN"), QStringLiteral("サブルーチンを呼びます。"),
         QStringLiteral("GOSUB [label]"), true, true},
        {5, QStringLiteral("ON...GOTO"), QStringLiteral("値で分岐します。"),
         QStringLiteral("ON [variable] GOTO [label], ..."), true, true},
        {6, QStringLiteral("DIM...AS"), QStringLiteral("変数を宣言します。"),
         QStringLiteral("DIM [name] AS [type]"), true, true},
        {7, QStringLiteral("G6A/G6B/G6C/G6D/G6E"), QStringLiteral("6 個のサーボのグループです。"),
         QString(), true, false},
        {8, QStringLiteral("'$DEVICE"), QStringLiteral("コントローラーを指定します。"),
         QStringLiteral("'$DEVICE [name]"), true, true},
        {9, QStringLiteral("IF...THEN...ELSE...ENDIF"), QStringLiteral("条件で分岐します。"),
         QStringLiteral("IF [condition] THEN [label]"), true, true},
        {10, QStringLiteral("WAIT"), QStringLiteral("動き終わるまで待ちます。"),
         QStringLiteral("WAIT"), true, true},
    };
}

const QString kProgram = QStringLiteral("'$DEVICE MRC3024\n"
                                        "DIM 歩数 AS BYTE\n"
                                        "MOTOR G24\n"
                                        "メイン:\n"
                                        "\t歩数 = 0\n"
                                        "\tON 歩数 GOTO メイン, 歩く\n"
                                        "\tGOSUB 歩く\n"
                                        "\tGOTO メイン\n"
                                        "歩く:\n"
                                        "\tMOVE G6A, 100, , 76,\n"
                                        "\tWAIT\n"
                                        "\tRETURN\n");

// An editor's side of the talk without a pipe. Each test builds its own, so no open document or
// version carries over from one test to another.
class Client {
public:
    explicit Client(bool utf8 = false, const QJsonObject& options = {}) {
        // With no delay a check runs as soon as the event loop turns. A test that wants to see
        // changes gathered sets a longer one afterwards.
        server.setCheckDelay(0);
        // The handshake belongs to construction, since the tests send other requests right away.
        // Listing utf-8 first asks the server to count columns in bytes; otherwise it is offered
        // utf-16 alone.
        request(u"initialize"_qs,
                QJsonObject{{u"initializationOptions"_qs, options},
                            {u"capabilities"_qs,
                             QJsonObject{{u"general"_qs,
                                          QJsonObject{{u"positionEncodings"_qs,
                                                       utf8 ? QJsonArray{u"utf-8"_qs, u"utf-16"_qs}
                                                            : QJsonArray{u"utf-16"_qs}}}}}}});
        notify(u"initialized"_qs, {});
    }
    // Gives the result for the id just sent. Nothing is waited for, because the server's output
    // callback has filled messages by the time send() returns. No reply, or an error reply, gives
    // Undefined.
    QJsonValue request(const QString& method, const QJsonObject& params) {
        const int id = ++m_id;
        send({{u"jsonrpc"_qs, u"2.0"_qs},
              {u"id"_qs, id},
              {u"method"_qs, method},
              {u"params"_qs, params}});
        // The list holds the whole session, but ids rise from 1 and are not used twice, so an old
        // reply cannot match. Notifications read as id 0.
        for (const QJsonObject& message : std::as_const(messages)) {
            if (message.value(u"id").toInt() == id)
                return message.value(u"result");
        }
        return QJsonValue::Undefined;
    }
    void notify(const QString& method, const QJsonObject& params) {
        send({{u"jsonrpc"_qs, u"2.0"_qs}, {u"method"_qs, method}, {u"params"_qs, params}});
    }
    // Opens as version 1, so changes sent afterwards count from 2.
    void open(const QString& text, const QString& uri = u"file:///p.bas"_qs) {
        notify(u"textDocument/didOpen"_qs,
               {{u"textDocument"_qs, QJsonObject{{u"uri"_qs, uri},
                                                 {u"languageId"_qs, u"robobasic"_qs},
                                                 {u"version"_qs, 1},
                                                 {u"text"_qs, text}}}});
    }
    // Asks about the default document of open(). The character is in the encoding chosen at
    // construction.
    QJsonValue at(const QString& method, int line, int character) {
        return request(method, {{u"textDocument"_qs, QJsonObject{{u"uri"_qs, u"file:///p.bas"_qs}}},
                                {u"position"_qs,
                                 QJsonObject{{u"line"_qs, line}, {u"character"_qs, character}}}});
    }
    // The diagnostics published next.
    QJsonArray diagnostics() {
        // Counts the publications in the whole session; each comparison adds 0 or 1.
        const auto publications = [this] {
            qsizetype count = 0;
            for (const QJsonObject& message : std::as_const(messages))
                count += message.value(u"method").toString() == u"textDocument/publishDiagnostics";
            return count;
        };
        // Runs the event loop, which the delayed check needs, until more publications exist than
        // were already handed out. On a timeout the caller gets an array with a string in it and
        // not an empty one, so a test that expects no faults fails instead of passing.
        if (!QTest::qWaitFor([&] { return publications() > m_seen; }, 5000))
            return {QStringLiteral("no diagnostics")};
        // Marks all publications so far as seen. If several came in together they count as one
        // step, and the search from the end returns the newest.
        m_seen = publications();
        for (qsizetype i = messages.size() - 1; i >= 0; --i) {
            if (messages[i].value(u"method").toString() == u"textDocument/publishDiagnostics")
                return messages[i].value(u"params").toObject().value(u"diagnostics").toArray();
        }
        return {};
    }
    // Collects the labels of a completion reply in the order offered. A null or missing reply
    // gives an empty list.
    QStringList labels(const QJsonValue& completion) {
        QStringList out;
        for (const auto& item : completion.toObject().value(u"items").toArray())
            out << item.toObject().value(u"label").toString();
        return out;
    }

    // Never cleared: the counts in diagnostics() and the look at the last message after a close
    // rely on the full history.
    QList<QJsonObject> messages;
    lsp::MessageReader reader;
    // Declared after messages and reader because its output callback writes to both, so they are
    // built before it and destroyed after it.
    lsp::LanguageServer server{entries(),
                               [this](const QByteArray& bytes) {
                                   reader.feed(bytes);
                                   while (reader.hasNext())
                                       messages << reader.next().message;
                               },
                               [](const QString&) {}};

private:
    // The server handles the bytes within this call, and replies are parsed before it returns.
    void send(const QJsonObject& message) { server.feed(lsp::frameMessage(message)); }
    int m_id = 0;
    // How many publications diagnostics() has already accounted for.
    qsizetype m_seen = 0;
};

// A range within a single line; the end is the column behind the last character.
QJsonObject range(int line, int start, int end) {
    return lsp::rangeToJson({line, start}, {line, end});
}

} // namespace

class TestLspServer : public QObject {
    Q_OBJECT

private slots:
    void diagnosticsFollowTheText();
    void aNewerTextReplacesAnOlderCheck();
    void relatedPlacesAndTheEditorsDevice();
    void hoverOnWords_data();
    void hoverOnWords();
    void completionByPlace_data();
    void completionByPlace();
    void signatureHelpCountsArguments();
    void definitionsAndReferences_data();
    void definitionsAndReferences();
    void outlineAndLinks();
};

void TestLspServer::diagnosticsFollowTheText() {
    // The same edits run once per encoding, so a column counted in the wrong unit shows up in one
    // of the passes.
    for (const bool utf8 : {false, true}) {
        Client client(utf8);
        client.open(kProgram + u"\tGOTO 歩け\n"_qs);
        const QJsonArray found = client.diagnostics();
        QCOMPARE(found.size(), 1);
        const QJsonObject diagnostic = found[0].toObject();
        // "歩け" at column 6 of line 13: 6 to 8 in UTF-16, 6 to 12 in UTF-8.
        QCOMPARE(diagnostic.value(u"range").toObject(), utf8 ? range(12, 6, 12) : range(12, 6, 8));
        QCOMPARE(diagnostic.value(u"severity").toInt(), 1);
        QVERIFY(diagnostic.value(u"message").toString().contains(u"歩け"));
        // An incremental change mends it: "け" becomes "く".
        client.notify(
            u"textDocument/didChange"_qs,
            {{u"textDocument"_qs,
              QJsonObject{{u"uri"_qs, u"file:///p.bas"_qs}, {u"version"_qs, 2}}},
             {u"contentChanges"_qs,
              QJsonArray{QJsonObject{{u"range"_qs, utf8 ? range(12, 9, 12) : range(12, 7, 8)},
                                     {u"text"_qs, u"く"_qs}}}}});
        // け is unit 7 to 8 in UTF-16 and byte 9 to 12 in UTF-8, behind the three bytes of 歩. The
        // server has to publish an empty list for a mended text: without it the old mark would
        // stay in the editor and this would time out.
        QCOMPARE(client.diagnostics(), QJsonArray());
        // A full change brings a new fault.
        client.notify(
            u"textDocument/didChange"_qs,
            {{u"textDocument"_qs,
              QJsonObject{{u"uri"_qs, u"file:///p.bas"_qs}, {u"version"_qs, 3}}},
             {u"contentChanges"_qs, QJsonArray{QJsonObject{{u"text"_qs, u"GOSUB どこ\n"_qs}}}}});
        // The change has no range, so it replaces the whole text. What is left is one GOSUB to a
        // label that does not exist.
        QCOMPARE(client.diagnostics().size(), 1);
        // Closing clears the marks.
        client.notify(u"textDocument/didClose"_qs,
                      {{u"textDocument"_qs, QJsonObject{{u"uri"_qs, u"file:///p.bas"_qs}}}});
        // Read without waiting: the close itself must publish the empty list, and as the last
        // message.
        QCOMPARE(client.messages.constLast().value(u"params").toObject().value(u"diagnostics"),
                 QJsonArray());
    }
}

void TestLspServer::aNewerTextReplacesAnOlderCheck() {
    Client client;
    // Replaces the delay of 0 set by the constructor, and must come before the open that starts
    // the first wait.
    client.server.setCheckDelay(50);
    // Connected before the document is opened, so that an early publication would be counted too.
    QSignalSpy published(&client.server, &lsp::LanguageServer::diagnosticsPublished);
    client.open(u"GOTO A\n"_qs);
    // Typing on before the pause: only the last text is checked.
    for (int version = 2; version <= 5; ++version) {
        client.notify(u"textDocument/didChange"_qs,
                      {{u"textDocument"_qs,
                        QJsonObject{{u"uri"_qs, u"file:///p.bas"_qs}, {u"version"_qs, version}}},
                       {u"contentChanges"_qs,
                        QJsonArray{QJsonObject{{u"text"_qs, u"GOTO B%1\n"_qs.arg(version)}}}}});
    }
    // The loop above does not run the event loop, so no delayed check can start between its
    // changes. The wait here is the first chance for one.
    QVERIFY(published.wait(5000));
    // Twice the check delay, time enough for a second, unwanted publication to show itself before
    // the count.
    QTest::qWait(100);
    QCOMPARE(published.size(), 1);
    // The signal's second argument is the version checked: 5, the last one sent.
    QCOMPARE(published[0][1].toInt(), 5);
    // The publication is already in messages, so this returns without waiting. B5 stands in the
    // last text and in none of the others.
    QVERIFY(client.diagnostics()[0].toObject().value(u"message").toString().contains(u"B5"));
}

void TestLspServer::relatedPlacesAndTheEditorsDevice() {
    Client client(true);
    // A label defined twice points back at its first definition.
    client.open(u"前進:\n\tGOTO 前進\n前進:\n"_qs);
    const QJsonArray found = client.diagnostics();
    QCOMPARE(found.size(), 1);
    const QJsonObject twice = found[0].toObject();
    QCOMPARE(twice.value(u"range").toObject(), range(2, 0, 6));
    QVERIFY(!twice.value(u"code").toString().isEmpty());
    const QJsonArray related = twice.value(u"relatedInformation").toArray();
    QCOMPARE(related.size(), 1);
    QCOMPARE(related[0].toObject().value(u"location").toObject().value(u"uri").toString(),
             u"file:///p.bas");
    // The editor names the controller of a program without '$DEVICE: the
    // group G6A is no MR-C2000 word.
    const QString program = u"MOTOR G6A\nMOVE G6A, 100\n"_qs;
    Client unnamed;
    unnamed.open(program);
    // With no controller named by the program or the editor, the group is not complained about.
    QCOMPARE(unnamed.diagnostics(), QJsonArray());
    // The device comes in the initialization options and stands in for a '$DEVICE line the program
    // lacks.
    Client mrc2000(false, {{u"device"_qs, u"MRC2000"_qs}});
    mrc2000.open(program);
    const QJsonArray family = mrc2000.diagnostics();
    QVERIFY(!family.isEmpty());
    // Severity 2 is the protocol's Warning: the word exists, but not for this controller. "MOTOR "
    // is six units, so G6A runs from 6 to 9.
    QCOMPARE(family[0].toObject().value(u"severity").toInt(), 2);
    QCOMPARE(family[0].toObject().value(u"range").toObject(), range(0, 6, 9));
    QCOMPARE(related[0]
                 .toObject()
                 .value(u"location")
                 .toObject()
                 .value(u"range")
                 .toObject()
                 .value(u"start")
                 .toObject()
                 .value(u"line")
                 .toInt(),
             0);
}

// Each row gives a zero-based place in the sample and the pieces of text the hover must contain.
// Lines named in the hover text itself count from 1.
void TestLspServer::hoverOnWords_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("character");
    QTest::addColumn<QStringList>("shown");
    // Column 3 is in the middle of MOVE, which runs from 1 to 5 behind the tab. The two forms must
    // come out on lines of their own.
    QTest::newRow("command") << 9 << 3
                             << QStringList{u"**MOVE**"_qs, u"複数のサーボ"_qs,
                                            u"```robobasic\nMR-C2000: MOVE [a0]"_qs,
                                            u"\nMR-C3000: MOVE"_qs, u"MR-C3000, MR-C2000"_qs};
    // Column 1 is the first letter of ON. The keyword alone must lead to the entry whose name
    // joins two of them.
    QTest::newRow("keyword of a name") << 5 << 1 << QStringList{u"**ON...GOTO**"_qs};
    QTest::newRow("group") << 9 << 7 << QStringList{u"G6A/G6B"_qs, u"Controllers: MR-C3000"_qs};
    QTest::newRow("directive") << 0 << 3 << QStringList{u"**'$DEVICE**"_qs};
    QTest::newRow("label and its callers")
        << 6 << 8 << QStringList{u"**歩く**"_qs, u"line 9"_qs, u"lines 6, 7"_qs};
    QTest::newRow("variable") << 4 << 1 << QStringList{u"line 2"_qs, u"DIM 歩数 AS BYTE"_qs};
    // Column 6 is the number 0 behind the equals sign, which is no word to explain.
    QTest::newRow("nothing") << 4 << 6 << QStringList();
}

void TestLspServer::hoverOnWords() {
    QFETCH(int, line);
    QFETCH(int, character);
    QFETCH(QStringList, shown);
    Client client;
    client.open(kProgram);
    const QJsonValue hover = client.at(u"textDocument/hover"_qs, line, character);
    if (shown.isEmpty()) {
        // A null result is wanted, not a missing one; Undefined would fail here.
        QVERIFY(hover.isNull());
        return;
    }
    const QString text = hover.toObject().value(u"contents").toObject().value(u"value").toString();
    for (const QString& part : shown)
        QVERIFY2(text.contains(part), qPrintable(text));
}

// Each row is a line typed at the end of the sample with the cursor behind its last character. The
// unwanted words show that the place, and not just the letters typed, decides what is offered.
void TestLspServer::completionByPlace_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<QStringList>("unwanted");
    QTest::newRow("command") << u"\tMO"_qs << QStringList{u"MOVE"_qs, u"MOTOR"_qs}
                             << QStringList{u"WAIT"_qs, u"G6A"_qs};
    // Behind a jump the labels are offered, and neither commands nor variables.
    QTest::newRow("after GOTO") << u"\tGOTO "_qs << QStringList{u"メイン"_qs, u"歩く"_qs}
                                << QStringList{u"MOVE"_qs, u"歩数"_qs};
    // Both labels could follow GOSUB, but 歩 is already typed, so メイン is left out.
    QTest::newRow("after GOSUB, typed")
        << u"\tGOSUB 歩"_qs << QStringList{u"歩く"_qs} << QStringList{u"メイン"_qs};
    // The list behind ON...GOTO takes several labels, so they must still be offered after a comma.
    QTest::newRow("ON...GOTO list")
        << u"\tON 歩数 GOTO メイン, "_qs << QStringList{u"メイン"_qs, u"歩く"_qs}
        << QStringList{u"MOVE"_qs};
    // Either a label or another command may follow THEN, so both kinds are wanted.
    QTest::newRow("after THEN") << u"\tIF 歩数 = 1 THEN "_qs << QStringList{u"歩く"_qs, u"GOTO"_qs}
                                << QStringList();
    QTest::newRow("group after MOVE")
        << u"\tMOVE "_qs << QStringList{u"G6A"_qs, u"G24"_qs} << QStringList();
    QTest::newRow("group after MOTOR, typed")
        << u"MOTOR G2"_qs << QStringList{u"G24"_qs} << QStringList{u"G6A"_qs};
    // The group belongs in the first argument of MOVE. Behind the comma a value is expected, and
    // variables take its place.
    QTest::newRow("no group past the first argument")
        << u"\tMOVE G6A, "_qs << QStringList{u"歩数"_qs} << QStringList{u"G6A"_qs};
    // At the start of a statement a variable may be assigned, whereas the label 歩く, which begins
    // with the same character, does not fit.
    QTest::newRow("variable") << u"\t歩"_qs << QStringList{u"歩数"_qs} << QStringList{u"歩く"_qs};
}

void TestLspServer::completionByPlace() {
    QFETCH(QString, line);
    QFETCH(QStringList, wanted);
    QFETCH(QStringList, unwanted);
    Client client;
    client.open(kProgram + line);
    const QJsonValue result = client.at(u"textDocument/completion"_qs, 12, int(line.size()));
    const QStringList labels = client.labels(result);
    for (const QString& word : wanted)
        QVERIFY2(labels.contains(word), qPrintable(labels.join(u' ')));
    for (const QString& word : unwanted)
        QVERIFY2(!labels.contains(word), qPrintable(labels.join(u' ')));
    // Only this row looks inside an item. MOVE must come first, with the first of its two forms as
    // the detail and the description as documentation.
    if (line == u"\tMO") {
        const QJsonObject move = result.toObject().value(u"items").toArray()[0].toObject();
        QCOMPARE(move.value(u"detail").toString(), u"MR-C2000: MOVE [a0], [a1], [a2]");
        QVERIFY(move.value(u"documentation")
                    .toObject()
                    .value(u"value")
                    .toString()
                    .contains(u"複数のサーボ"));
    }
}

void TestLspServer::signatureHelpCountsArguments() {
    Client client;
    client.open(kProgram);
    // After "MOVE G6A, 100, " on line 10: the third argument of the
    // MR-C3000 form, which '$DEVICE MRC3024 names.
    const QJsonObject help = client.at(u"textDocument/signatureHelp"_qs, 9, 16).toObject();
    // Both forms are returned, split at the carriage return in the syntax text. The active one is
    // index 1, the MR-C3000 form.
    QCOMPARE(help.value(u"signatures").toArray().size(), 2);
    QCOMPARE(help.value(u"activeSignature").toInt(), 1);
    // The cursor at column 16 is behind two commas: "\tMOVE " is 6 units, "G6A, " 5 and "100, " 5.
    // Counting from zero that is parameter 2.
    QCOMPARE(help.value(u"activeParameter").toInt(), 2);
    const QJsonObject form = help.value(u"signatures").toArray()[1].toObject();
    const QJsonArray third =
        form.value(u"parameters").toArray()[2].toObject().value(u"label").toArray();
    // A parameter's label is a pair of offsets into the form's own text, start and end, so the
    // length is their difference.
    QCOMPARE(
        form.value(u"label").toString().mid(third[0].toInt(), third[1].toInt() - third[0].toInt()),
        u"[angle]");
    // No arguments to count in WAIT, and none outside a command.
    QVERIFY(client.at(u"textDocument/signatureHelp"_qs, 10, 5).isNull());
}

// Columns here count UTF-8 bytes, and usedOn lists the lines of the uses in order, without the
// defining line.
void TestLspServer::definitionsAndReferences_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("character");
    QTest::addColumn<int>("definedOn");
    QTest::addColumn<QList<int>>("usedOn");
    // 歩く begins at byte 7 and byte 8 is inside its first character; such a place must still find
    // the word.
    QTest::newRow("label from GOSUB") << 6 << 8 << 8 << QList<int>{5, 6};
    // "\tON " is 4 bytes, 歩数 6 and " GOTO " 6, so byte 16 is where メイン begins.
    QTest::newRow("label from ON...GOTO") << 5 << 16 << 3 << QList<int>{5, 7};
    QTest::newRow("label where defined") << 3 << 1 << 3 << QList<int>{5, 7};
    QTest::newRow("variable") << 5 << 4 << 1 << QList<int>{4, 5};
}

void TestLspServer::definitionsAndReferences() {
    QFETCH(int, line);
    QFETCH(int, character);
    QFETCH(int, definedOn);
    QFETCH(QList<int>, usedOn);
    Client client(true);
    client.open(kProgram);
    const QJsonObject defined =
        client.at(u"textDocument/definition"_qs, line, character).toObject();
    QCOMPARE(defined.value(u"uri").toString(), u"file:///p.bas");
    QCOMPARE(defined.value(u"range").toObject().value(u"start").toObject().value(u"line").toInt(),
             definedOn);
    // The declaration is left out on request, so a search started on the definition itself must
    // not list that line.
    const QJsonArray found =
        client
            .request(
                u"textDocument/references"_qs,
                {{u"textDocument"_qs, QJsonObject{{u"uri"_qs, u"file:///p.bas"_qs}}},
                 {u"position"_qs, QJsonObject{{u"line"_qs, line}, {u"character"_qs, character}}},
                 {u"context"_qs, QJsonObject{{u"includeDeclaration"_qs, false}}}})
            .toArray();
    QList<int> lines;
    for (const auto& place : found)
        lines << place.toObject()
                     .value(u"range")
                     .toObject()
                     .value(u"start")
                     .toObject()
                     .value(u"line")
                     .toInt();
    // Compares the whole list, so a doubled use or a different order fails too.
    QCOMPARE(lines, usedOn);
}

void TestLspServer::outlineAndLinks() {
    Client client;
    client.open(kProgram);
    const QJsonArray symbols =
        client
            .request(u"textDocument/documentSymbol"_qs,
                     {{u"textDocument"_qs, QJsonObject{{u"uri"_qs, u"file:///p.bas"_qs}}}})
            .toArray();
    // The outline holds the two labels; the variable is not part of it.
    QCOMPARE(symbols.size(), 2);
    QCOMPARE(symbols[0].toObject().value(u"name").toString(), u"メイン");
    QCOMPARE(symbols[0].toObject().value(u"range").toObject(), lsp::rangeToJson({3, 0}, {7, 9}));
    QCOMPARE(symbols[1].toObject().value(u"name").toString(), u"歩く");
    // A GOSUB calls it: a subroutine.
    QCOMPARE(symbols[1].toObject().value(u"kind").toInt(), 12);
    const QJsonArray links =
        client
            .request(u"textDocument/documentLink"_qs,
                     {{u"textDocument"_qs, QJsonObject{{u"uri"_qs, u"file:///p.bas"_qs}}}})
            .toArray();
    // Link targets are percent-encoded UTF-8. 歩 becomes %E6%AD%A9, and both 歩く and 歩数 begin with
    // it, so one filter below finds a link to either.
    QStringList targets;
    for (const auto& link : links)
        targets << link.toObject().value(u"target").toString();
    // Links come in text order, so the directive on the first line leads. Its quote and dollar
    // sign are encoded as %27 and %24.
    QCOMPARE(targets.first(), u"tamsareferences:%27%24DEVICE");
    QVERIFY(targets.contains(u"tamsareferences:MOVE"));
    // The link names the word as written in the program, not the joined name of its entry.
    QVERIFY(targets.contains(u"tamsareferences:G6A"));
    // Labels and variables are the program's own, not the reference's.
    QCOMPARE(targets.filter(u"%E6%AD%A9"_qs), QStringList());
}

// No GUI is needed, but the core application this sets up is: the delayed checks depend on its
// event loop.
QTEST_GUILESS_MAIN(TestLspServer)
#include "test_lspserver.moc"
