#include "programsymbols.h"

#include "programcheck.h"

#include <QSet>

namespace lsp {

namespace {

struct Word {
    QStringView text;
    QString key;
    int column = 0;
    bool word = false; // a name (not a number, string or symbol)
    bool isSymbol(char16_t c) const { return !word && text.size() == 1 && text[0] == c; }
};

QString keyOf(QStringView text) {
    return text.toString().toUpper();
}

// A program's lines: LF, CR LF and a lone CR end a line.
QVector<QStringView> linesOf(QStringView text) {
    QVector<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' || text[i] == u'\r') {
            lines.push_back(text.sliced(start, i - start));
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    lines.push_back(text.sliced(start));
    return lines;
}

} // namespace

const ProgramName* ProgramSymbols::definitionOf(const QString& key) const {
    for (const ProgramName& name : definitions) {
        if (name.key == key)
            return &name;
    }
    return nullptr;
}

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
    ProgramSymbols symbols;
    const QVector<QStringView> lines = linesOf(program);
    // The tokens of every line, read once.
    QVector<QVector<Word>> words(lines.size());
    QSet<QString> labels;
    QHash<QString, ProgramName::Kind> declared;
    for (int number = 0; number < lines.size(); ++number) {
        const QStringView line = lines[number];
        QVector<Word>& tokens = words[number];
        for (const reference::ProgramToken& token : reference::programLineTokens(line)) {
            if (token.kind == reference::ProgramToken::Comment)
                break;
            const QStringView text = line.sliced(token.start, token.length);
            const bool word = token.kind == reference::ProgramToken::Word;
            tokens.push_back({text, word ? keyOf(text) : QString(), token.start, word});
        }
        // A label: a name and a colon right after it at the line's start.
        if (tokens.size() > 1 && tokens[0].word && tokens[1].isSymbol(u':') &&
            tokens[1].column == tokens[0].column + tokens[0].text.size()) {
            if (!labels.contains(tokens[0].key)) {
                labels.insert(tokens[0].key);
                symbols.definitions.push_back({ProgramName::Label, tokens[0].text.toString(),
                                               tokens[0].key, number, tokens[0].column,
                                               int(tokens[0].text.size())});
            }
        }
        // DIM A, B AS BYTE and CONST C = 1, after a label or a ":" too.
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            const bool atStart = i == 0 || tokens[i - 1].isSymbol(u':');
            if (!atStart || !tokens[i].word)
                continue;
            if (tokens[i].key == u"DIM") {
                for (qsizetype k = i + 1; k < tokens.size() && !tokens[k].isSymbol(u':'); ++k) {
                    if (!tokens[k].word)
                        continue;
                    if (tokens[k].key == u"AS") {
                        ++k; // the type
                        continue;
                    }
                    if (!declared.contains(tokens[k].key)) {
                        declared.insert(tokens[k].key, ProgramName::Variable);
                        symbols.definitions.push_back(
                            {ProgramName::Variable, tokens[k].text.toString(), tokens[k].key,
                             number, tokens[k].column, int(tokens[k].text.size())});
                    }
                }
            } else if (tokens[i].key == u"CONST" && i + 1 < tokens.size() && tokens[i + 1].word &&
                       !declared.contains(tokens[i + 1].key)) {
                declared.insert(tokens[i + 1].key, ProgramName::Constant);
                symbols.definitions.push_back({ProgramName::Constant, tokens[i + 1].text.toString(),
                                               tokens[i + 1].key, number, tokens[i + 1].column,
                                               int(tokens[i + 1].text.size())});
            }
        }
    }
    QSet<qint64> definitionPlaces;
    for (const ProgramName& name : std::as_const(symbols.definitions))
        definitionPlaces.insert((qint64(name.line) << 32) | name.column);
    // The uses, now that every label and declaration is known.
    for (int number = 0; number < lines.size(); ++number) {
        const QVector<Word>& tokens = words[number];
        bool onJump = false; // in ON ... GOTO/GOSUB, after the GOTO
        bool statementIsOn = false;
        bool onGosub = false;
        bool errorLabel = false; // ERX/RX: the last argument is a label
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            const Word& token = tokens[i];
            if (token.isSymbol(u':')) {
                onJump = statementIsOn = onGosub = errorLabel = false;
                continue;
            }
            if (!token.word)
                continue;
            const bool atStart = i == 0 || tokens[i - 1].isSymbol(u':');
            if (atStart) {
                statementIsOn = token.key == u"ON";
                errorLabel = token.key == u"ERX" || token.key == u"RX";
            }
            if (statementIsOn && (token.key == u"GOTO" || token.key == u"GOSUB")) {
                onJump = true;
                onGosub = token.key == u"GOSUB";
                continue;
            }
            const QString& previous = i > 0 ? tokens[i - 1].key : QString();
            const bool jump =
                onJump || previous == u"GOTO" || previous == u"GOSUB" ||
                ((previous == u"THEN" || previous == u"ELSE") && labels.contains(token.key)) ||
                (errorLabel && i > 0 && tokens[i - 1].isSymbol(u',') && labels.contains(token.key));
            const bool definition =
                definitionPlaces.contains((qint64(number) << 32) | token.column);
            if (jump && !definition) {
                symbols.uses.push_back({ProgramName::Label, token.text.toString(), token.key,
                                        number, token.column, int(token.text.size())});
                if (previous == u"GOSUB" || onGosub)
                    ++symbols.gosubCount[token.key];
                continue;
            }
            const auto kind = declared.constFind(token.key);
            if (kind != declared.constEnd() && !definition) {
                symbols.uses.push_back({*kind, token.text.toString(), token.key, number,
                                        token.column, int(token.text.size())});
            }
        }
    }
    return symbols;
}

} // namespace lsp
