#include "person.h"

#include "qtperson.h"

namespace platform {

namespace {
std::unique_ptr<Person>& installed() {
    static std::unique_ptr<Person> current;
    return current;
}
} // namespace

Person::~Person() = default;
Progress::~Progress() = default;

Person& person() {
    auto& current = installed();
    if (!current)
        current = std::make_unique<QtPerson>();
    return *current;
}

std::unique_ptr<Person> setPerson(std::unique_ptr<Person> person) {
    auto previous = std::move(installed());
    installed() = std::move(person);
    return previous;
}

} // namespace platform
