/*
 * Feeds hand-made bytes to the message reader and the endpoint, and edits to the text document,
 * all within the test process. The framing tests use a reader alone. The endpoint tests go through
 * a peer that parses the endpoint's output back into objects, so replies are checked by their
 * place in the order sent. The document tests need no messages and compare offsets and whole
 * texts.
 */
#include "framing.h"
#include "jsonrpc.h"
#include "textdocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// The language server's base protocol as bytes arrive from a pipe, its
// message handling and the editor's texts with the two position encodings.
namespace {

// Built by hand so that a body need not be valid JSON. The length is the byte count of the body,
// which is what the protocol asks for.
QByteArray framed(const QByteArray& body) {
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The params are pasted in as JSON text, so they must be valid by themselves.
QByteArray request(int id, const char* method, const QByteArray& params = "{}") {
    return framed(R"({"jsonrpc":"2.0","id":)" + QByteArray::number(id) + R"(,"method":")" + method +
                  R"(","params":)" + params + "}");
}

// Carries no id, which is what tells the endpoint that no reply is due.
QByteArray notification(const char* method, const QByteArray& params = "{}") {
    return framed(QByteArray(R"({"jsonrpc":"2.0","method":")") + method + R"(","params":)" +
                  params + "}");
}

// An endpoint with an echo request, whose answers and log lines are kept.
struct Peer {
    QList<QJsonObject> sent;
    QStringList log;
    lsp::MessageReader answers;
    // The endpoint writes framed bytes; they are parsed at once, so after feed() returns its
    // replies already stand in sent. The containers are declared before the endpoint because its
    // callbacks use them.
    lsp::Endpoint endpoint{[this](const QByteArray& bytes) {
                               answers.feed(bytes);
                               while (answers.hasNext())
                                   sent << answers.next().message;
                           },
                           [this](const QString& line) { log << line; }};
    Peer() {
        endpoint.onRequest(QStringLiteral("echo"), [](const QJsonObject& params) {
            return lsp::Endpoint::Answer{params.value(u"say"), {}};
        });
    }
    // The index is the reply's place in sent, not the request's id. A missing reply or one without
    // an error gives 0, so the comparison fails without reading past the list.
    int errorOf(int index) const {
        return sent.value(index).value(u"error").toObject().value(u"code").toInt();
    }
};

} // namespace

class TestLspProtocol : public QObject {
    Q_OBJECT

private slots:
    void framesInAnyPieces_data();
    void framesInAnyPieces();
    void badFramesAreSkipped();
    void errorsAndTheServerGoesOn();
    void lifeCycle();
    void positionsInBothEncodings_data();
    void positionsInBothEncodings();
    void incrementalChanges();
};

void TestLspProtocol::framesInAnyPieces_data() {
    // Each cut is an offset from the start of the stream, in rising order. The value -1 alone
    // stands for one byte per read.
    QTest::addColumn<QList<int>>("cuts");
    // Where the stream of two messages is cut into reads.
    QTest::newRow("two messages in one read") << QList<int>{};
    QTest::newRow("header split") << QList<int>{8};
    // "Content-Length: " is 16 bytes and the length 54 two more, so CR is at 18 and LF at 19.
    QTest::newRow("split between CR and LF") << QList<int>{19};
    QTest::newRow("body split") << QList<int>{40};
    QTest::newRow("byte by byte") << QList<int>{-1};
}

void TestLspProtocol::framesInAnyPieces() {
    QFETCH(QList<int>, cuts);
    // Content-Type is read past; the length counts bytes, not characters.
    const QByteArray first = R"({"jsonrpc":"2.0","method":"a","params":{"t":"前進"}})";
    // The first body is 54 bytes but 50 characters, as 前進 takes six bytes. A reader that counted
    // characters would start the second message at the wrong byte.
    const QByteArray stream =
        "Content-Length: " + QByteArray::number(first.size()) +
        "\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n" + first +
        framed(R"({"jsonrpc":"2.0","method":"b"})");
    lsp::MessageReader reader;
    if (cuts == QList<int>{-1}) {
        for (char byte : stream)
            reader.feed(QByteArrayView(&byte, 1));
    } else {
        qsizetype from = 0;
        for (int cut : cuts) {
            reader.feed(stream.sliced(from, cut - from));
            // The cuts in the table all fall before the end of the first message, so nothing may
            // be ready yet.
            QVERIFY(!reader.hasNext());
            from = cut;
        }
        reader.feed(stream.sliced(from));
    }
    QVERIFY(reader.hasNext());
    lsp::ReadMessage message = reader.next();
    QCOMPARE(message.kind, lsp::ReadMessage::Message);
    QCOMPARE(message.message.value(u"params").toObject().value(u"t").toString(), u"前進");
    QVERIFY(reader.hasNext());
    QCOMPARE(reader.next().message.value(u"method").toString(), u"b");
    QVERIFY(!reader.hasNext());
    // No bytes may be left over, or the next message would be read from the wrong place.
    QCOMPARE(reader.pending(), 0);
}

void TestLspProtocol::badFramesAreSkipped() {
    lsp::MessageReader reader;
    // The misspelt key leaves no usable length. The reader must give up that header alone and find
    // the good frame right behind it.
    reader.feed("Content-Lenght: 5\r\n\r\n" + framed("{\"a\":1}"));
    reader.feed("Content-Length: -3\r\n\r\n");
    // "[1]" is valid JSON but no object, and counts as NotJson like the broken text. Since the
    // lengths are right, the reader knows where the next frame starts.
    reader.feed(framed("{not json") + framed("[1]") + framed("{\"b\":2}"));
    QList<lsp::ReadMessage::Kind> kinds;
    while (reader.hasNext())
        kinds << reader.next().kind;
    QCOMPARE(kinds,
             (QList<lsp::ReadMessage::Kind>{lsp::ReadMessage::BadHeader, lsp::ReadMessage::Message,
                                            lsp::ReadMessage::BadHeader, lsp::ReadMessage::NotJson,
                                            lsp::ReadMessage::NotJson, lsp::ReadMessage::Message}));
}

void TestLspProtocol::errorsAndTheServerGoesOn() {
    Peer peer;
    peer.endpoint.feed(request(1, "initialize"));
    // The frame is sound but its JSON is cut off, so id 2 cannot be read and the error reply
    // carries a null id.
    peer.endpoint.feed(framed("{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":"));
    peer.endpoint.feed(request(3, "textDocument/unknown"));
    peer.endpoint.feed(notification("textDocument/unknown"));
    peer.endpoint.feed(notification("$/cancelRequest", R"({"id":3})"));
    peer.endpoint.feed("Content-Length: x\r\n\r\n");
    peer.endpoint.feed(request(4, "echo", R"({"say":"まだ動く"})"));
    // Seven inputs give four replies: initialize, the parse error, the unknown method and the
    // echo. The two notifications and the bad header get none.
    QCOMPARE(peer.sent.size(), 4);
    QCOMPARE(peer.errorOf(1), int(lsp::ParseError));
    QVERIFY(peer.sent[1].value(u"id").isNull());
    QCOMPARE(peer.errorOf(2), int(lsp::MethodNotFound));
    QCOMPARE(peer.sent[2].value(u"id").toInt(), 3);
    QCOMPARE(peer.sent[3].value(u"result").toString(), u"まだ動く");
    // The body that was no JSON, the unknown notification and the bad
    // header are on the log; $/ notifications may be ignored silently.
    QCOMPARE(peer.log.size(), 3);
}

void TestLspProtocol::lifeCycle() {
    Peer peer;
    peer.endpoint.feed(request(1, "echo", R"({"say":1})"));
    QCOMPARE(peer.errorOf(0), int(lsp::ServerNotInitialized));
    // Both calls come in one read. They are answered in turn as replies 1 and 2, and the second
    // initialize is refused.
    peer.endpoint.feed(request(2, "initialize") + request(3, "initialize"));
    QCOMPARE(peer.errorOf(2), int(lsp::InvalidRequest));
    peer.endpoint.feed(request(4, "shutdown"));
    // Asks whether the key is there, because a shutdown result may well be null.
    QVERIFY(peer.sent[3].contains(u"result"));
    QVERIFY(peer.endpoint.isShutDown());
    peer.endpoint.feed(request(5, "echo", R"({"say":1})"));
    QCOMPARE(peer.errorOf(4), int(lsp::InvalidRequest));
    QCOMPARE(peer.sent[4].value(u"id").toInt(), 5);
    // No status exists until exit arrives; shutdown alone does not end the server.
    QVERIFY(!peer.endpoint.exitStatus());
    peer.endpoint.feed(notification("exit"));
    QCOMPARE(peer.endpoint.exitStatus(), std::optional<int>(0));

    // exit without shutdown: the protocol's status 1.
    Peer early;
    early.endpoint.feed(request(1, "initialize") + notification("exit"));
    QCOMPARE(early.endpoint.exitStatus(), std::optional<int>(1));
}

void TestLspProtocol::positionsInBothEncodings_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("utf16");
    QTest::addColumn<int>("utf8");
    // Where the word starts on the line, counted in each encoding.
    QTest::newRow("ascii") << u"  GOTO MAIN"_qs << u"MAIN"_qs << 7 << 7;
    // Four characters, a colon, a tab and "GOSUB " make 12 units; the four characters take three
    // bytes each, which makes 20.
    QTest::newRow("japanese") << u"前進歩行:\tGOSUB 歩く"_qs << u"歩く"_qs << 12 << 20;
    QTest::newRow("korean") << u"앞으로: GOTO 뒤로"_qs << u"뒤로"_qs << 10 << 16;
    // 𠮷 is a surrogate pair: two units in UTF-16 but four bytes in UTF-8. Counting characters
    // would give 14 instead of 15.
    QTest::newRow("beyond the BMP") << u"' 𠮷 ラベル: GOTO X"_qs << u"X"_qs << 15 << 23;
}

void TestLspProtocol::positionsInBothEncodings() {
    QFETCH(QString, line);
    QFETCH(QString, word);
    QFETCH(int, utf16);
    QFETCH(int, utf8);
    const lsp::TextDocument document(u"MAIN:\r\n"_qs + line + u"\nEND"_qs, 1);
    QCOMPARE(document.lineCount(), 3);
    QCOMPARE(document.line(1), line);
    // "MAIN:" and its CR LF take 7 units. The offset counts QString units, so both encodings must
    // lead to the same number.
    const qsizetype at = 7 + line.indexOf(word);
    QCOMPARE(document.offsetOf({1, utf16}, lsp::PositionEncoding::Utf16), at);
    QCOMPARE(document.offsetOf({1, utf8}, lsp::PositionEncoding::Utf8), at);
    QCOMPARE(document.positionOf(1, line.indexOf(word), lsp::PositionEncoding::Utf8),
             (lsp::Position{1, utf8}));
    // Past the line's end is its end; past the text's end is the end.
    QCOMPARE(document.offsetOf({1, 999}, lsp::PositionEncoding::Utf8), 7 + line.size());
    QCOMPARE(document.offsetOf({9, 0}, lsp::PositionEncoding::Utf16), document.text().size());
}

void TestLspProtocol::incrementalChanges() {
    lsp::TextDocument document(u"前進:\n  GOTO 前準\n"_qs, 1);
    // The protocol's own example of a change: a range and its new text.
    const QJsonObject change =
        QJsonDocument::fromJson(R"({"range":{"start":{"line":1,"character":8},
        "end":{"line":1,"character":9}},"text":"進"})")
            .object();
    // "  GOTO 前" is eight units, so the range from 8 to 9 covers just 準.
    const QJsonObject range = change.value(u"range").toObject();
    document.replace(lsp::positionFromJson(range.value(u"start").toObject()),
                     lsp::positionFromJson(range.value(u"end").toObject()),
                     change.value(u"text").toString(), lsp::PositionEncoding::Utf16);
    QCOMPARE(document.text(), u"前進:\n  GOTO 前進\n"_qs);
    // In UTF-8 "進" is bytes 10-13 of its line; a new line inserted there.
    document.replace({1, 10}, {1, 13}, u"退\n  GOSUB 前進"_qs, lsp::PositionEncoding::Utf8);
    QCOMPARE(document.text(), u"前進:\n  GOTO 前退\n  GOSUB 前進\n"_qs);
    // Three line breaks make four lines, the last one empty.
    QCOMPARE(document.lineCount(), 4);
    QCOMPARE(document.line(2), u"  GOSUB 前進");
    // Deleting across lines.
    document.replace({0, 3}, {2, 2}, u""_qs, lsp::PositionEncoding::Utf16);
    // The cut ran from behind "前進:" to behind the two spaces of the third line, taking the GOTO
    // line and two line breaks with it.
    QCOMPARE(document.text(), u"前進:GOSUB 前進\n"_qs);
}

QTEST_GUILESS_MAIN(TestLspProtocol)
#include "test_lspprotocol.moc"
