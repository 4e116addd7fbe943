#pragma once

namespace RbDB {

// Start-up's use of the database module: Initialize, then act on what it
// reports. When the database could not be opened or created (the module
// has reported why) the program is asked to quit with status 1; otherwise
// the program from now on quits when its last window closes. Returns whether
// the database is open.
bool OpenDatabase();

// Provisions and opens the command database, then shows the reference
// window (bringing an open one to the front). Returns false when opening
// the database failed and the program has been asked to quit; the window is
// then not shown.
bool OpenRbDBWindow();

} // namespace RbDB
