#pragma once

namespace RbDB {

// Provisions and opens the command database, then shows the reference
// window (bringing an open one to the front). Returns false when opening
// the database failed and the program has been asked to quit; the window is
// then not shown.
bool OpenRbDBWindow();

} // namespace RbDB
