#pragma once

#include "jsonrpc.h"
#include "lspfeatures.h"
#include "programsymbols.h"
#include "textdocument.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

// The language server for RoboBASIC programs: the editor's open programs,
// the checker's findings pushed as diagnostics, and the reference's text
// and the program's names at the editor's places. Bytes in through feed(),
// framed messages out through the writer. A change is checked when typing
// pauses: each change restarts the wait, so the check of an older text
// never starts once a newer one has come. The check runs on this thread,
// between messages: a program of thousands of lines takes a millisecond or
// two, less than handing it to another thread costs on a busy machine.
// Needs nothing but QtCore.
namespace lsp {

class LanguageServer : public QObject {
    Q_OBJECT
public:
    LanguageServer(const QVector<reference::ReferenceEntry>& entries, Endpoint::Writer writer,
                   Endpoint::Logger logger, QObject* parent = nullptr);

    void feed(QByteArrayView bytes) { m_endpoint.feed(bytes); }
    Endpoint& endpoint() { return m_endpoint; }
    const ReferenceData& reference() const { return m_reference; }

    // The controller family (2000, 3000) assumed for programs without
    // '$DEVICE, until the client's initializationOptions name one.
    void setFamily(int family) { m_family = family; }
    // How long typing must pause before a changed program is checked.
    void setCheckDelay(int milliseconds) { m_checkTimer.setInterval(milliseconds); }

signals:
    // After every publication of a program's diagnostics.
    void diagnosticsPublished(const QString& uri, int version);

private:
    struct Document {
        TextDocument text;
        // The names of the text as it is now, made when first asked for.
        mutable std::optional<ProgramSymbols> symbols;
    };

    void registerHandlers();
    Endpoint::Answer initialize(const QJsonObject& params);
    void didOpen(const QJsonObject& params);
    void didChange(const QJsonObject& params);
    void didClose(const QJsonObject& params);
    // The open program a request's textDocument names, or nothing.
    Document* documentOf(const QJsonObject& params);
    ProgramView viewOf(const Document& document) const;
    void scheduleCheck(const QString& uri);
    void runChecks();

    ReferenceData m_reference;
    Endpoint m_endpoint;
    PositionEncoding m_encoding = PositionEncoding::Utf16;
    // The family the client's settings name for programs without '$DEVICE.
    int m_family = 0;
    QHash<QString, Document> m_documents;
    QSet<QString> m_toCheck;
    QTimer m_checkTimer;
};

// The diagnostics of a program in the protocol's form: each finding's
// range, severity, code with a link to its page, and the places related to
// it (in the same document). `family` is the controller family (2000, 3000)
// assumed for a program without '$DEVICE, 0 for none.
QJsonArray diagnosticsOf(const reference::ProgramChecker& checker, const TextDocument& document,
                         PositionEncoding encoding, const QString& uri, int family = 0);

} // namespace lsp
