/*
 * Keeps the programs an editor has open and answers its requests about them, and sends it the
 * checker's findings. The endpoint calls the handlers registered here: the open, change and close
 * notifications update the stored documents, while feature requests get a view made of the text,
 * its symbols, the reference and the position encoding. Symbols are worked out when a view first
 * needs them and dropped when the text changes. Checks do not run inside a notification: changed
 * programs are collected and checked when a shared timer runs out, so an event loop must be
 * running.
 */
#include "languageserver.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace lsp {

namespace {

// The protocol's severities.
int severityOf(reference::FindingSeverity severity) {
    switch (severity) {
    case reference::FindingSeverity::Error:
        return 1;
    case reference::FindingSeverity::Warning:
        return 2;
    case reference::FindingSeverity::Note:
        return 3;
    }
    return 3;
}

// A missing object or key gives an empty string, which finds no document because didOpen() stores
// none under an empty URI.
QString uriOf(const QJsonObject& params) {
    return params.value(u"textDocument").toObject().value(u"uri").toString();
}

Position positionOf(const QJsonObject& params) {
    return positionFromJson(params.value(u"position").toObject());
}

// Looks at a single UTF-16 unit: combining marks stay with their letter, while half of a surrogate
// pair ends the name.
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c.isMark() || c == u'_';
}

} // namespace

QJsonArray diagnosticsOf(const reference::ProgramChecker& checker, const TextDocument& document,
                         PositionEncoding encoding, const QString& uri, int family) {
    QJsonArray diagnostics;
    // Findings count lines and columns from 1, the document from 0.
    const auto place = [&document, encoding](int line, int column) {
        return document.positionOf(line - 1, column - 1, encoding);
    };
    for (const reference::ProgramFinding& finding :
         checker.run(document.text(), {family}).findings) {
        const int line = finding.line - 1;
        const QStringView text = document.line(line);
        // Clamped so that a column beyond the line gives the line's end instead of an index
        // outside the text.
        const int start = std::clamp(finding.column - 1, 0, int(text.size()));
        // The finding's extent, else the name there, else one character:
        // an editor underlines nothing for an empty range.
        int end = start + finding.length;
        // In "X = FOO+1" a finding at column 5 without a length starts at 4 and runs to 7, where
        // "+" stops it. At column 8 the "+" itself is no name character, so the range is 7 to 8.
        // At the line's end nothing is left to mark and the range stays empty.
        if (finding.length <= 0) {
            end = start;
            while (end < text.size() && isNameChar(text[end]))
                ++end;
            if (end == start)
                end = std::min(int(text.size()), start + 1);
        }
        QJsonObject diagnostic{
            {QStringLiteral("range"), rangeToJson(document.positionOf(line, start, encoding),
                                                  document.positionOf(line, end, encoding))},
            {QStringLiteral("severity"), severityOf(finding.severity)},
            {QStringLiteral("source"), QStringLiteral("tamsareferences")},
            {QStringLiteral("message"), finding.message}};
        if (!finding.code.isEmpty()) {
            diagnostic.insert(QStringLiteral("code"), finding.code);
            // The code's page, which the reference window opens.
            diagnostic.insert(QStringLiteral("codeDescription"),
                              QJsonObject{{QStringLiteral("href"), referenceLink(finding.code)}});
        }
        QJsonArray related;
        // Related places lie in the same program, hence the same URI. They are points, not
        // extents; a missing column is raised to 1 so that it does not become -1 after the
        // conversion.
        for (const reference::RelatedLocation& location : finding.related) {
            // Line 0 is the program's start.
            const Position at = location.line > 0
                                    ? place(location.line, std::max(location.column, 1))
                                    : Position{0, 0};
            related.append(
                QJsonObject{{QStringLiteral("location"),
                             QJsonObject{{QStringLiteral("uri"), uri},
                                         {QStringLiteral("range"), rangeToJson(at, at)}}},
                            {QStringLiteral("message"), location.message}});
        }
        if (!related.isEmpty())
            diagnostic.insert(QStringLiteral("relatedInformation"), related);
        diagnostics.append(diagnostic);
    }
    return diagnostics;
}

LanguageServer::LanguageServer(const QVector<reference::ReferenceEntry>& entries,
                               Endpoint::Writer writer, Endpoint::Logger logger, QObject* parent)
    : QObject(parent), m_reference(entries), m_endpoint(std::move(writer), std::move(logger)) {
    // Single-shot, and started again by each change: with edits at 0, 150 and 300 ms, the one
    // check runs at about 500 ms.
    m_checkTimer.setSingleShot(true);
    m_checkTimer.setInterval(200);
    connect(&m_checkTimer, &QTimer::timeout, this, &LanguageServer::runChecks);
    registerHandlers();
}

void LanguageServer::registerHandlers() {
    m_endpoint.onRequest(QStringLiteral("initialize"),
                         [this](const QJsonObject& params) { return initialize(params); });
    // An empty handler keeps the endpoint from logging this expected notification as unknown;
    // didSave below is there for the same reason.
    m_endpoint.onNotification(QStringLiteral("initialized"), [](const QJsonObject&) {});
    m_endpoint.onNotification(QStringLiteral("textDocument/didOpen"),
                              [this](const QJsonObject& params) { didOpen(params); });
    m_endpoint.onNotification(QStringLiteral("textDocument/didChange"),
                              [this](const QJsonObject& params) { didChange(params); });
    m_endpoint.onNotification(QStringLiteral("textDocument/didClose"),
                              [this](const QJsonObject& params) { didClose(params); });
    m_endpoint.onNotification(QStringLiteral("textDocument/didSave"), [](const QJsonObject&) {});
    // Each feature: the open program's view and the position, or no result
    // for a program not open.
    const auto feature = [this](const QString& method, auto answer) {
        // The answer function is captured by copy because the stored handler outlives this call.
        // The document is looked up anew for each request, so no pointer to it is kept between
        // messages.
        m_endpoint.onRequest(method, [this, answer](const QJsonObject& params) {
            const Document* document = documentOf(params);
            if (!document)
                return Endpoint::Answer{QJsonValue::Null, {}};
            return Endpoint::Answer{answer(viewOf(*document), params), {}};
        });
    };
    feature(QStringLiteral("textDocument/hover"),
            [](const ProgramView& view, const QJsonObject& params) {
                return hover(view, positionOf(params));
            });
    feature(QStringLiteral("textDocument/completion"),
            [](const ProgramView& view, const QJsonObject& params) {
                return completion(view, positionOf(params));
            });
    feature(QStringLiteral("textDocument/signatureHelp"),
            [](const ProgramView& view, const QJsonObject& params) {
                return signatureHelp(view, positionOf(params));
            });
    feature(QStringLiteral("textDocument/documentLink"),
            [](const ProgramView& view, const QJsonObject&) -> QJsonValue {
                return documentLinks(view);
            });
    feature(QStringLiteral("textDocument/definition"),
            [](const ProgramView& view, const QJsonObject& params) {
                return definition(view, uriOf(params), positionOf(params));
            });
    feature(QStringLiteral("textDocument/references"),
            [](const ProgramView& view, const QJsonObject& params) {
                // Without a context the flag reads as false, and the declaration is left out.
                return references(
                    view, uriOf(params), positionOf(params),
                    params.value(u"context").toObject().value(u"includeDeclaration").toBool());
            });
    feature(QStringLiteral("textDocument/documentSymbol"),
            [](const ProgramView& view, const QJsonObject&) -> QJsonValue {
                return documentSymbols(view);
            });
}

Endpoint::Answer LanguageServer::initialize(const QJsonObject& params) {
    // UTF-8 when the client offers it (its own positions are then in
    // bytes, as most editors keep their text), else the protocol's UTF-16.
    const QJsonArray offered = params.value(u"capabilities")
                                   .toObject()
                                   .value(u"general")
                                   .toObject()
                                   .value(u"positionEncodings")
                                   .toArray();
    // Set once, before programs are opened: edits, requests and diagnostics all convert positions
    // with it, so it must stay the one announced in the reply.
    m_encoding = offered.contains(QStringLiteral("utf-8")) ? PositionEncoding::Utf8
                                                           : PositionEncoding::Utf16;
    // The controller programs without '$DEVICE are written for, as the
    // editor's settings name it ({"device": "MRC3024"}); without one, the
    // command line's --device, else none: the family's rules stay off.
    const QString device =
        params.value(u"initializationOptions").toObject().value(u"device").toString();
    // An empty name leaves the family as it was, so the setting given at start survives.
    if (!device.isEmpty())
        m_family = reference::deviceFamily(device);
    // What is announced here must match registerHandlers(): a client asks for a feature because it
    // is listed, and sends edits as ranges because of the incremental sync that didChange()
    // applies.
    const QJsonObject capabilities{
        {QStringLiteral("positionEncoding"),
         m_encoding == PositionEncoding::Utf8 ? QStringLiteral("utf-8") : QStringLiteral("utf-16")},
        {QStringLiteral("textDocumentSync"),
         QJsonObject{{QStringLiteral("openClose"), true},
                     {QStringLiteral("change"), 2}}}, // incremental
        {QStringLiteral("hoverProvider"), true},
        {QStringLiteral("completionProvider"),
         QJsonObject{{QStringLiteral("triggerCharacters"),
                      QJsonArray{QStringLiteral(" "), QStringLiteral(",")}}}},
        {QStringLiteral("signatureHelpProvider"),
         QJsonObject{{QStringLiteral("triggerCharacters"),
                      QJsonArray{QStringLiteral(" "), QStringLiteral(",")}}}},
        {QStringLiteral("definitionProvider"), true},
        {QStringLiteral("referencesProvider"), true},
        {QStringLiteral("documentSymbolProvider"), true},
        {QStringLiteral("documentLinkProvider"),
         QJsonObject{{QStringLiteral("resolveProvider"), false}}}};
    return {QJsonObject{
                {QStringLiteral("capabilities"), capabilities},
                {QStringLiteral("serverInfo"),
                 QJsonObject{{QStringLiteral("name"), QStringLiteral("tamsareferences")},
                             {QStringLiteral("version"), QCoreApplication::applicationVersion()}}}},
            {}};
}

void LanguageServer::didOpen(const QJsonObject& params) {
    const QJsonObject item = params.value(u"textDocument").toObject();
    const QString uri = item.value(u"uri").toString();
    if (uri.isEmpty())
        return;
    // Creates the entry, or reuses the one of a program opened again, whose text and version are
    // then replaced.
    Document& document = m_documents[uri];
    document.text = TextDocument(item.value(u"text").toString(), item.value(u"version").toInt());
    // The symbols belong to the old text; viewOf() would go on using them if they were kept.
    document.symbols.reset();
    scheduleCheck(uri);
}

void LanguageServer::didChange(const QJsonObject& params) {
    Document* document = documentOf(params);
    if (!document)
        return;
    // The order matters, as each range refers to the text the changes before it left. On "X",
    // inserting "A" at column 0 and then "B" at column 1 gives "AX" and then "ABX".
    for (const auto& value : params.value(u"contentChanges").toArray()) {
        const QJsonObject change = value.toObject();
        const QString text = change.value(u"text").toString();
        if (change.contains(u"range")) {
            const QJsonObject range = change.value(u"range").toObject();
            document->text.replace(positionFromJson(range.value(u"start").toObject()),
                                   positionFromJson(range.value(u"end").toObject()), text,
                                   m_encoding);
        } else {
            // A change without a range carries the whole new text.
            document->text.setText(text);
        }
    }
    // Without a usable version the old one is counted up, 7 becoming 8, so that diagnostics for
    // the new text still carry a new number.
    document->text.setVersion(params.value(u"textDocument")
                                  .toObject()
                                  .value(u"version")
                                  .toInt(document->text.version() + 1));
    document->symbols.reset();
    scheduleCheck(uriOf(params));
}

void LanguageServer::didClose(const QJsonObject& params) {
    const QString uri = uriOf(params);
    // A program that was not open has no marks to clear, so nothing is sent.
    if (!m_documents.remove(uri))
        return;
    // Takes back a check still waiting for the timer, which would have no text to work on.
    m_toCheck.remove(uri);
    // The editor forgets the program's marks with it.
    m_endpoint.notify(
        QStringLiteral("textDocument/publishDiagnostics"),
        QJsonObject{{QStringLiteral("uri"), uri}, {QStringLiteral("diagnostics"), QJsonArray()}});
}

// The pointer leads into the hash and holds only until a document is added or removed: use it
// within the same message. Null when the program is not open.
LanguageServer::Document* LanguageServer::documentOf(const QJsonObject& params) {
    const auto found = m_documents.find(uriOf(params));
    return found == m_documents.end() ? nullptr : &*found;
}

// Fills the symbols even though the document is const, so several requests between two edits share
// one pass over the text. This relies on every change of the text resetting them.
ProgramView LanguageServer::viewOf(const Document& document) const {
    if (!document.symbols)
        document.symbols = programSymbols(document.text.text());
    return {document.text, *document.symbols, m_reference, m_encoding};
}

void LanguageServer::scheduleCheck(const QString& uri) {
    // A set, so a program edited many times during the wait is checked once. The timer is shared:
    // an edit in one program also puts off the check of the others.
    m_toCheck.insert(uri);
    // Each change restarts the wait: typing is checked when it pauses.
    m_checkTimer.start();
}

void LanguageServer::runChecks() {
    // The set is emptied before the work starts, so a check asked for while the loop runs, say by
    // a slot of the signal below, goes into the next round and does not disturb this iteration.
    const QSet<QString> uris = std::exchange(m_toCheck, {});
    for (const QString& uri : uris) {
        const auto found = m_documents.constFind(uri);
        if (found == m_documents.constEnd())
            continue;
        const TextDocument& text = found->text;
        // The version tells the editor which text the findings belong to, so it can drop them if
        // it has moved on. The full list is sent each time, and an empty one clears earlier marks.
        m_endpoint.notify(QStringLiteral("textDocument/publishDiagnostics"),
                          QJsonObject{{QStringLiteral("uri"), uri},
                                      {QStringLiteral("version"), text.version()},
                                      {QStringLiteral("diagnostics"),
                                       diagnosticsOf(m_reference.program().checker(), text,
                                                     m_encoding, uri, m_family)}});
        // Emitted after the notification has gone to the writer, so a listener can take the
        // message as handed over.
        emit diagnosticsPublished(uri, text.version());
    }
}

} // namespace lsp
