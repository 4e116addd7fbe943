#pragma once

#include "features.h"
#include "jsonrpc.h"
#include "programsymbols.h"
#include "textdocument.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

// The language server for RoboBASIC programs: the editor's open programs,
// the checker's findings pushed as diagnostics, and the reference's text
// and the program's names at the editor's places. Bytes in through feed(),
// framed messages out through the writer; the check runs off this thread,
// and a result for a text that has changed since is dropped. Needs nothing
// but QtCore.
namespace lsp {

class LanguageServer : public QObject {
    Q_OBJECT
public:
    LanguageServer(const QVector<reference::ReferenceEntry>& entries, Endpoint::Writer writer,
                   Endpoint::Logger logger, QObject* parent = nullptr);
    ~LanguageServer() override;

    void feed(QByteArrayView bytes) { m_endpoint.feed(bytes); }
    Endpoint& endpoint() { return m_endpoint; }
    const ReferenceData& reference() const { return m_reference; }

    // How long typing must pause before a changed program is checked.
    void setCheckDelay(int milliseconds) { m_checkTimer.setInterval(milliseconds); }
    // Waits until no check runs (the end of the program, a test).
    void waitForChecks();

signals:
    // After every publication of a program's diagnostics.
    void diagnosticsPublished(const QString& uri, int version);

private:
    struct Document {
        TextDocument text;
        // The names of the text as it is now, made when first asked for.
        mutable std::optional<ProgramSymbols> symbols;
        bool checking = false;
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
    void startChecks();
    void startCheck(const QString& uri, Document& document);
    void checked(const QString& uri, int version, const QJsonArray& diagnostics);

    ReferenceData m_reference;
    Endpoint m_endpoint;
    PositionEncoding m_encoding = PositionEncoding::Utf16;
    QHash<QString, Document> m_documents;
    QSet<QString> m_toCheck;
    QTimer m_checkTimer;
    // The checks' threads: each check ends before the server does.
    QThreadPool m_pool;
};

// The diagnostics of a program in the protocol's form.
QJsonArray diagnosticsOf(const reference::ProgramChecker& checker, const TextDocument& document,
                         PositionEncoding encoding);

} // namespace lsp
