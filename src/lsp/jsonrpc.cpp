/*
 * Turns the messages a MessageReader gives out into handler calls and writes the answers back
 * framed. The owner registers handlers by method name, then feeds bytes; handle() sorts each
 * message into response, notification or request and checks it against the life-cycle flags before
 * a handler is looked up. Handlers run synchronously, so an answer is written before the next
 * message is taken. After exit the status is set and queued messages are left alone.
 */
#include "jsonrpc.h"

#include <QJsonArray>

namespace lsp {

Endpoint::Endpoint(Writer writer, Logger logger)
    : m_writer(std::move(writer)), m_logger(std::move(logger)) {}

// A second handler for the same method replaces the first. Handlers are called in place in the
// hash, so register them before feeding, not from within a handler.
void Endpoint::onRequest(const QString& method, const RequestHandler& handler) {
    m_requests.insert(method, handler);
}

void Endpoint::onNotification(const QString& method, const NotificationHandler& handler) {
    m_notifications.insert(method, handler);
}

void Endpoint::feed(QByteArrayView bytes) {
    m_reader.feed(bytes);
    while (m_reader.hasNext() && !m_exitStatus) {
        const ReadMessage read = m_reader.next();
        switch (read.kind) {
        case ReadMessage::Message:
            handle(read.message);
            break;
        case ReadMessage::NotJson:
            m_logger(read.problem);
            // The id could not be read from such a body, so the answer carries null, as JSON-RPC
            // asks.
            answerError(QJsonValue::Null, ParseError, read.problem);
            break;
        case ReadMessage::BadHeader:
            m_logger(read.problem);
            break;
        }
    }
}

void Endpoint::handle(const QJsonObject& message) {
    const QString method = message.value(u"method").toString();
    const bool hasId = message.contains(u"id");
    const QJsonValue id = message.value(u"id");
    // Parameters that are missing or sent as an array reach the handler as an empty object.
    const QJsonObject params = message.value(u"params").toObject();
    if (method.isEmpty()) {
        // A response to a request of ours (the server sends none that wait
        // for an answer), or nothing at all.
        if (!message.contains(u"result") && !message.contains(u"error"))
            answerError(hasId ? id : QJsonValue::Null, InvalidRequest,
                        QStringLiteral("a message without a method"));
        return;
    }
    if (!hasId) {
        // Looked at before the life-cycle check, so exit works in every state, even before
        // initialize, where the status is 1.
        if (method == u"exit") {
            m_exitStatus = m_shutDown ? 0 : 1;
            return;
        }
        if (m_shutDown || (!m_initialized && method != u"initialized"))
            return;
        const auto handler = m_notifications.constFind(method);
        if (handler != m_notifications.constEnd())
            (*handler)(params);
        else if (!method.startsWith(u"$/"))
            m_logger(QStringLiteral("an unknown notification: %1").arg(method));
        return;
    }
    // An id that is present but null gets here as well, since only a missing id makes a
    // notification.
    if (!id.isString() && !id.isDouble()) {
        answerError(QJsonValue::Null, InvalidRequest,
                    QStringLiteral("an id that is neither "
                                   "a number nor a string"));
        return;
    }
    if (m_shutDown) {
        answerError(id, InvalidRequest, QStringLiteral("the server has been shut down"));
        return;
    }
    if (method == u"initialize") {
        if (m_initialized) {
            answerError(id, InvalidRequest, QStringLiteral("initialize was sent twice"));
            return;
        }
        // Set before the handler runs; control then falls through to the lookup below, and the
        // registered handler makes the answer.
        m_initialized = true;
    } else if (!m_initialized) {
        answerError(id, ServerNotInitialized, QStringLiteral("initialize comes first"));
        return;
    } else if (method == u"shutdown") {
        // Answered here without a registered handler; from now on requests get an error and
        // notifications other than exit are dropped.
        m_shutDown = true;
        send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
              {QStringLiteral("id"), id},
              {QStringLiteral("result"), QJsonValue::Null}});
        return;
    }
    const auto handler = m_requests.constFind(method);
    if (handler == m_requests.constEnd()) {
        answerError(id, MethodNotFound, QStringLiteral("unknown method: %1").arg(method));
        return;
    }
    const Answer answer = (*handler)(params);
    // An error wins over whatever the handler put in the result.
    if (answer.error) {
        answerError(id, answer.error->code, answer.error->message);
        return;
    }
    send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
          {QStringLiteral("id"), id},
          {QStringLiteral("result"), answer.result}});
}

void Endpoint::notify(const QString& method, const QJsonValue& params) {
    send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
          {QStringLiteral("method"), method},
          {QStringLiteral("params"), params}});
}

void Endpoint::send(const QJsonObject& message) {
    m_writer(frameMessage(message));
}

void Endpoint::answerError(const QJsonValue& id, int code, const QString& message) {
    send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
          {QStringLiteral("id"), id},
          {QStringLiteral("error"),
           QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}}}});
}

} // namespace lsp
