#pragma once

#include "programsymbols.h"
#include "textdocument.h"

#include "programreference.h"
#include "referenceentry.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVector>

// What the editor asks of one program at one place: hover, completion,
// signature help, links, definitions, references and the outline, each
// answered in the protocol's JSON from the program's text, its names and
// the reference. Pure functions of their arguments: no state, no I/O.
namespace lsp {

// The reference as the features read it: the checker's program reference
// (the word resolution the links use) and each entry's text.
class ReferenceData {
public:
    explicit ReferenceData(const QVector<reference::ReferenceEntry>& entries = {});

    const reference::ProgramReference& program() const { return m_program; }
    // The entry a word of the program names, as the links resolve it.
    const reference::ReferenceEntry* entryFor(QStringView word) const;
    // The words offered as commands: every keyword the entries' names are
    // made of that is written as a command is (letters, digits, "$"),
    // each with the first entry it names.
    struct Keyword {
        QString word;
        const reference::ReferenceEntry* entry = nullptr;
    };
    const QVector<Keyword>& keywords() const { return m_keywords; }

private:
    reference::ProgramReference m_program;
    QVector<reference::ReferenceEntry> m_entries;
    QHash<qint64, qsizetype> m_byId;
    QVector<Keyword> m_keywords;
};

// Everything a feature needs of one open program.
struct ProgramView {
    const TextDocument& document;
    const ProgramSymbols& symbols;
    const ReferenceData& reference;
    PositionEncoding encoding = PositionEncoding::Utf16;
};

// The word at a position: its line, its start and length (UTF-16 units of
// the line); a directive's word includes its "'$".
struct WordAt {
    int line = 0;
    int start = 0;
    int length = 0;
    QStringView text;
};
std::optional<WordAt> wordAt(const TextDocument& document, int line, qsizetype column);

// Hover as Markdown: an entry's name, summary, syntax and controllers; a
// label's line and its callers; a variable's or constant's declaration.
QJsonValue hover(const ProgramView& view, Position position);
QJsonValue completion(const ProgramView& view, Position position);
QJsonValue signatureHelp(const ProgramView& view, Position position);
QJsonArray documentLinks(const ProgramView& view);
QJsonValue definition(const ProgramView& view, const QString& uri, Position position);
QJsonValue references(const ProgramView& view, const QString& uri, Position position,
                      bool includeDeclaration);
QJsonArray documentSymbols(const ProgramView& view);

// The link that opens a word's page in the reference window.
QString referenceLink(QStringView word);
// The controller families an entry is marked for, as shown.
QString familiesOf(const reference::ReferenceEntry& entry);

} // namespace lsp
