#pragma once

class QCoreApplication;

// SIGTERM and SIGINT end the program as closing its window does: unsaved
// edits are asked about (and, kept, the program goes on), the database is
// closed and the socket removed. Without a reference window the event loop
// simply ends. Calling it again sets the handlers again (a test puts the
// defaults back in between) and changes nothing else.
namespace EndSignals {

void closeOnEndSignals(QCoreApplication& app);

} // namespace EndSignals
