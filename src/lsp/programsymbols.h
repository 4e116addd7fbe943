#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <QVector>

// The names a program defines and where it uses them, in the form the
// editor's features want them (0-based lines and columns): its labels and
// the jumps to them, its DIM variables and CONST constants and every place
// they are read or set. Taken from the checker's program model, so that the
// editor and the checker agree on what is a label and what uses it.
namespace lsp {

struct ProgramName {
    enum Kind { Label, Variable, Constant };
    Kind kind = Label;
    // As written, and as compared (upper case: the language ignores case).
    QString text;
    QString key;
    int line = 0;   // 0-based
    int column = 0; // 0-based, UTF-16 units
    int length = 0;
};

struct ProgramSymbols {
    // Each label where it is defined (the first definition of a name), each
    // DIM and CONST name where it is declared.
    QVector<ProgramName> definitions;
    // Every jump to a label (GOTO, GOSUB, ON...GOTO, a label after THEN or
    // ELSE, the error label of ERX and RX, MOVEPOS) and every other place a
    // declared name stands.
    QVector<ProgramName> uses;
    // How often a GOSUB calls each label (by key): the program's
    // subroutines.
    QHash<QString, int> gosubCount;

    const ProgramName* definitionOf(const QString& key) const;
    // The definition or use at a place of the program, if any.
    const ProgramName* nameAt(int line, int column) const;

private:
    friend ProgramSymbols programSymbols(QStringView program);
    QHash<QString, qsizetype> m_definitionKeys;
};

ProgramSymbols programSymbols(QStringView program);

} // namespace lsp
