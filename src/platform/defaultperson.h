#pragma once

#include "person.h"

#include <memory>

namespace platform {

// How person() makes the person it answers with while nobody installed one.
// The seam itself needs only QtCore, so the Qt person (a widgets class) is
// not named here: the widgets part of the platform registers it before
// main() runs (qtpersondefault.cpp).
using DefaultPersonMaker = std::unique_ptr<Person> (*)();
void setDefaultPersonMaker(DefaultPersonMaker make);

} // namespace platform
