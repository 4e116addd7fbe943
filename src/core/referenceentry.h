#pragma once

#include <QString>
#include <QtGlobal>

// One entry of the reference as the program checker, the program window and
// the language server see it: who it is, what it is called, what it says in
// a line, how it is written and which controllers have it. A plain value:
// the store reads it, nothing above it cares where from.
namespace reference {

struct ReferenceEntry {
    qint64 commandId = 0;
    QString name;
    QString abstract;
    QString syntax;
    bool mrc3000 = true;
    bool mrc2000 = true;
};

} // namespace reference
