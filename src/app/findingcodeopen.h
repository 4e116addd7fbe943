#pragma once

#include <QString>

// The pages of the checker's codes, asked for from outside the windows: a
// word RB101 on the command line or in a link tamsareferences:RB101, as the
// language server hands editors the codes of its findings.
namespace FindingCodeOpen {

// When the word is one of the checker's codes (any letter case), shows its
// page, whose entries open in the reference window; false for any other
// word, which is looked up in the reference as before.
bool showIfCode(const QString& word);

} // namespace FindingCodeOpen
