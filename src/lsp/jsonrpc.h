#pragma once

#include "framing.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

// JSON-RPC 2.0 as the Language Server Protocol uses it: requests answered
// by their handlers, notifications handed on, and the protocol's life
// cycle (initialize first, nothing but exit after shutdown). A bad message
// gets the protocol's error answer, or a line on the log when it has no id
// to answer; the endpoint reads on. Needs nothing but QtCore.
namespace lsp {

// The error codes of JSON-RPC and of the protocol.
enum ErrorCode {
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    InternalError = -32603,
    ServerNotInitialized = -32002,
    RequestCancelled = -32800,
};

struct ResponseError {
    int code = InternalError;
    QString message;
};

class Endpoint {
public:
    // What a request's handler answers: a result, or an error.
    struct Answer {
        QJsonValue result;
        std::optional<ResponseError> error;
    };
    using RequestHandler = std::function<Answer(const QJsonObject& params)>;
    using NotificationHandler = std::function<void(const QJsonObject& params)>;
    // Where framed messages go (standard output) and log lines go
    // (standard error).
    using Writer = std::function<void(const QByteArray&)>;
    using Logger = std::function<void(const QString&)>;

    Endpoint(Writer writer, Logger logger);

    void onRequest(const QString& method, const RequestHandler& handler);
    void onNotification(const QString& method, const NotificationHandler& handler);

    // Takes the next bytes from the client and handles every message they
    // complete.
    void feed(QByteArrayView bytes);
    // Handles one message.
    void handle(const QJsonObject& message);

    void notify(const QString& method, const QJsonValue& params);

    // Whether shutdown has been asked for.
    bool isShutDown() const { return m_shutDown; }
    // Set when the client has sent exit: the process's exit status (0 after
    // a shutdown, 1 without).
    std::optional<int> exitStatus() const { return m_exitStatus; }

private:
    void send(const QJsonObject& message);
    void answerError(const QJsonValue& id, int code, const QString& message);

    Writer m_writer;
    Logger m_logger;
    MessageReader m_reader;
    QHash<QString, RequestHandler> m_requests;
    QHash<QString, NotificationHandler> m_notifications;
    bool m_initialized = false;
    bool m_shutDown = false;
    std::optional<int> m_exitStatus;
};

} // namespace lsp
