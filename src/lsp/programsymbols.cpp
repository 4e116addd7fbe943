/*
 * Turns the parsed program into the flat lists of definitions and uses that the editor features
 * search. programSymbols parses the text once, enters labels before variables and constants, and
 * sorts the uses by place. The lookups then go by key through a hash, or by position through the
 * lists.
 */
#include "programsymbols.h"

#include "programmodel.h"

#include <algorithm>

namespace lsp {

namespace {

ProgramName nameAt(ProgramName::Kind kind, const QString& text, const QString& key,
                   const reference::ProgramRange& range) {
    return {kind, text, key, range.line - 1, range.column - 1, range.length};
}

} // namespace

// The hash keeps indexes, since pointers would break as the vector grows. The pointer returned
// holds only while the definitions stay unchanged.
const ProgramName* ProgramSymbols::definitionOf(const QString& key) const {
    const auto found = m_definitionKeys.constFind(key);
    return found == m_definitionKeys.constEnd() ? nullptr : &definitions[*found];
}

// The end counts as inside: a name at column 4 of length 3 answers for 4 to 7, so a cursor just
// behind it still finds it. Definitions are tried before uses.
const ProgramName* ProgramSymbols::nameAt(int line, int column) const {
    const auto at = [line, column](const ProgramName& name) {
        return name.line == line && column >= name.column && column <= name.column + name.length;
    };
    for (const ProgramName& name : definitions) {
        if (at(name))
            return &name;
    }
    for (const ProgramName& name : uses) {
        if (at(name))
            return &name;
    }
    return nullptr;
}

ProgramSymbols programSymbols(QStringView program) {
    const reference::ProgramModel model = reference::parseProgram(program);
    ProgramSymbols symbols;
    for (const reference::ProgramLabel& label : model.labels) {
        if (label.duplicate)
            continue;
        symbols.m_definitionKeys.insert(label.key, symbols.definitions.size());
        symbols.definitions.push_back(
            nameAt(ProgramName::Label, label.name, label.key, label.range));
    }
    for (const reference::ProgramName& name : model.names) {
        // A repeated declaration is skipped together with its uses.
        if (name.duplicate)
            continue;
        const ProgramName::Kind kind = name.kind == reference::ProgramName::Constant
                                           ? ProgramName::Constant
                                           : ProgramName::Variable;
        // A label of the same name keeps the place; the model tells them
        // apart by where they stand.
        if (!symbols.m_definitionKeys.contains(name.key)) {
            symbols.m_definitionKeys.insert(name.key, symbols.definitions.size());
            symbols.definitions.push_back(nameAt(kind, name.name, name.key, name.declaration));
        }
        // A use carries the declared spelling; its range marks the place.
        for (const reference::ProgramRange& use : name.uses)
            symbols.uses.push_back(nameAt(kind, name.name, name.key, use));
    }
    for (const reference::LabelUse& use : model.labelUses) {
        // Uses are kept even when no label of that key is declared.
        symbols.uses.push_back(nameAt(ProgramName::Label, use.name, use.key, use.range));
        if (use.kind == reference::LabelUseKind::Gosub)
            ++symbols.gosubCount[use.key];
    }
    // In the order of the text, as references are listed.
    std::stable_sort(symbols.uses.begin(), symbols.uses.end(),
                     [](const ProgramName& a, const ProgramName& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return symbols;
}

} // namespace lsp
