#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <deque>

// The base protocol of the Language Server Protocol: messages framed by a
// "Content-Length: N" header block and a blank line, each body one JSON-RPC
// 2.0 object. Bytes arrive however the pipe hands them over, a header split
// in two or two messages in one read; the reader gathers them and gives out
// whole messages. Needs nothing but QtCore.
namespace lsp {

// What one framed message turned out to be.
struct ReadMessage {
    enum Kind {
        // A JSON object: `message` holds it.
        Message,
        // A body that is not a JSON object; the peer is owed a parse error.
        NotJson,
        // A header block without a usable Content-Length; it was skipped.
        BadHeader,
    };
    Kind kind = Message;
    QJsonObject message;
    // What was wrong, for the log (NotJson, BadHeader).
    QString problem;
};

class MessageReader {
public:
    // Takes the next bytes of the stream.
    void feed(QByteArrayView bytes);
    // Whether a whole message (or a fault) is waiting.
    bool hasNext() const { return !m_ready.empty(); }
    ReadMessage next();
    // The bytes of a message not yet complete.
    qsizetype pending() const { return m_buffer.size() - m_start; }

private:
    void parse();

    QByteArray m_buffer;
    // Where the unread part of m_buffer starts: the buffer is compacted only
    // now and then, so a large message read in many small pieces is not
    // copied again for each.
    qsizetype m_start = 0;
    // The body length of the message whose header has been read, else -1.
    qsizetype m_bodyLength = -1;
    std::deque<ReadMessage> m_ready;
};

// One message as it goes on the wire: header, blank line, compact JSON.
QByteArray frameMessage(const QJsonObject& message);

} // namespace lsp
