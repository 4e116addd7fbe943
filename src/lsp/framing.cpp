/*
 * Cuts an incoming byte stream into messages framed by Content-Length, and frames outgoing ones
 * the same way. Fed bytes gather in one buffer; parse() moves an offset over it, alternating
 * between looking for a header block and waiting for the body it announced. Finished messages and
 * faults queue in arrival order until next() takes them. A fault uses up its own bytes, so reading
 * goes on behind it.
 */
#include "framing.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace lsp {

namespace {

constexpr QByteArrayView headerEnd("\r\n\r\n");

// The Content-Length of a header block, or -1 when it has none or a bad one.
// Field names are case-insensitive; other fields (Content-Type) are read
// past.
qsizetype contentLength(QByteArrayView header) {
    // When the field comes twice the last one counts. A line without a colon spoils the whole
    // block, and so does an empty block.
    qsizetype length = -1;
    qsizetype from = 0;
    while (from <= header.size()) {
        qsizetype end = header.indexOf(QByteArrayView("\r\n"), from);
        if (end < 0)
            end = header.size();
        const QByteArrayView field = header.sliced(from, end - from);
        const qsizetype colon = field.indexOf(':');
        if (colon < 0)
            return -1;
        const QByteArray name = field.first(colon).trimmed().toByteArray().toLower();
        if (name == "content-length") {
            bool ok = false;
            const qlonglong value = field.sliced(colon + 1).trimmed().toLongLong(&ok);
            // A negative length is refused, as -1 is how parse() knows that no header has been
            // read.
            if (!ok || value < 0)
                return -1;
            length = qsizetype(value);
        }
        from = end + 2;
    }
    return length;
}

} // namespace

void MessageReader::feed(QByteArrayView bytes) {
    // Removing copies the unread rest, so it waits until at least half the buffer is used up: with
    // 60 of 100 bytes read, 40 are moved.
    if (m_start > 0 && m_start >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_start);
        m_start = 0;
    }
    m_buffer.append(bytes);
    parse();
}

// Call only when hasNext() is true: the front of an empty queue is undefined.
ReadMessage MessageReader::next() {
    ReadMessage message = std::move(m_ready.front());
    m_ready.pop_front();
    return message;
}

void MessageReader::parse() {
    for (;;) {
        const QByteArrayView unread = QByteArrayView(m_buffer).sliced(m_start);
        if (m_bodyLength < 0) {
            // Nothing is consumed until the blank line is whole, so one split between two reads is
            // found on the later call.
            const qsizetype end = unread.indexOf(headerEnd);
            if (end < 0)
                return;
            const QByteArrayView header = unread.first(end);
            // For "Content-Length: 2" the blank line is found at 17, so the body starts 21 bytes
            // on.
            m_start += end + headerEnd.size();
            m_bodyLength = contentLength(header);
            if (m_bodyLength < 0) {
                // Nothing tells where the body ends: the header block goes,
                // and the next one is looked for after it.
                m_ready.push_back({ReadMessage::BadHeader,
                                   {},
                                   QStringLiteral("a header without a valid Content-Length: %1")
                                       .arg(QString::fromUtf8(header.first(
                                           std::min<qsizetype>(header.size(), 200))))});
            }
            continue;
        }
        if (unread.size() < m_bodyLength)
            return;
        const QByteArrayView body = unread.first(m_bodyLength);
        // Offset and state move on before the JSON is looked at, so a broken body does not shift
        // the next header.
        m_start += m_bodyLength;
        m_bodyLength = -1;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(body.toByteArray(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            m_ready.push_back({ReadMessage::NotJson,
                               {},
                               error.error != QJsonParseError::NoError
                                   ? QStringLiteral("a body that is not JSON: %1 at %2")
                                         .arg(error.errorString())
                                         .arg(error.offset)
                                   : QStringLiteral("a body that is not a JSON object")});
            continue;
        }
        m_ready.push_back({ReadMessage::Message, document.object(), {}});
    }
}

QByteArray frameMessage(const QJsonObject& message) {
    // The length counts the UTF-8 bytes of the body, not its characters: "é" counts as 2.
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    QByteArray framed = "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    framed += body;
    return framed;
}

} // namespace lsp
