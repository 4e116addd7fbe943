#pragma once

#include "referenceentry.h"

#include <QVector>

// The language server on the process's standard input and output, as
// editors start it: messages in on standard input, answers and diagnostics
// out on standard output, log lines on standard error. Runs the event loop
// of the QCoreApplication that must exist until the client sends exit (or
// closes standard input); returns the exit status: 0 after shutdown and
// exit, 1 otherwise. `family` (2000, 3000, 0 for none) is the controller
// assumed for programs without '$DEVICE unless the client names one.
namespace lsp {

int runOverStdio(const QVector<reference::ReferenceEntry>& entries, int family = 0);

} // namespace lsp
