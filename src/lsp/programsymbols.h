#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <QVector>

// The names a program defines and where it uses them: its labels and the
// jumps to them, its DIM variables and CONST constants and every place
// they are read or set. What the editor's go-to-definition, references,
// outline and label completion stand on.
//
// This is a scan of the program's tokens of its own, kept behind this one
// function so that the checker's program model, once it keeps labels and
// declarations with their places, can take its place without the features
// above changing.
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
    // Every jump to a label (GOTO, GOSUB, ON...GOTO/GOSUB, a label after
    // THEN or ELSE, the error label of ERX and RX) and every other place a
    // declared name stands.
    QVector<ProgramName> uses;
    // The labels a GOSUB calls (keys): the program's subroutines.
    QHash<QString, int> gosubCount;

    const ProgramName* definitionOf(const QString& key) const;
    // The definition or use at a place of the program, if any.
    const ProgramName* nameAt(int line, int column) const;
};

ProgramSymbols programSymbols(QStringView program);

} // namespace lsp
