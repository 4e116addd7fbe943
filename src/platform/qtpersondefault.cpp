#include "defaultperson.h"
#include "qtperson.h"

namespace {

// Every program that links the widgets part answers with the Qt person
// unless a test installs another. This object is linked whole (see
// CMakeLists.txt), so the registration runs although nothing names it.
[[maybe_unused]] const bool registered = [] {
    platform::setDefaultPersonMaker([]() -> std::unique_ptr<platform::Person> {
        return std::make_unique<platform::QtPerson>();
    });
    return true;
}();

} // namespace
