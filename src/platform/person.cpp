/*
 * Holds the one installed Person and the count of open questions. person() makes the default on
 * first need with the registered maker, unless setPerson() has put one in place.
 */
#include "person.h"

#include "defaultperson.h"

#include <QtGlobal>

namespace platform {

namespace {
std::unique_ptr<Person>& installed() {
    static std::unique_ptr<Person> current;
    return current;
}

// A count, not a flag, since questions can nest: when the inner of two closes, 1 remains and
// questionOpen() stays true.
int& openQuestions() {
    static int open = 0;
    return open;
}

DefaultPersonMaker& defaultMaker() {
    // Being local, this is initialised on first use, so registering before main() works in any
    // order.
    static DefaultPersonMaker make = nullptr;
    return make;
}
} // namespace

void setDefaultPersonMaker(DefaultPersonMaker make) {
    defaultMaker() = make;
}

QuestionOpen::QuestionOpen() {
    ++openQuestions();
}

QuestionOpen::~QuestionOpen() {
    --openQuestions();
}

bool questionOpen() {
    return openQuestions() > 0;
}

Person::~Person() = default;

QString Person::chooseFileToOpen(const OpenFileRequest& request) {
    return chooseFile(request.fileType);
}
Progress::~Progress() = default;
PrintJob::~PrintJob() = default;

Person& person() {
    auto& current = installed();
    if (!current) {
        // A program without widgets that reaches the person without
        // installing one is a mistake of its own; there is nobody to ask.
        const DefaultPersonMaker make = defaultMaker();
        if (!make)
            qFatal("no person installed and no default registered");
        current = make();
    }
    return *current;
}

// Returns null when nobody was installed yet; after installing null, person() makes a default
// again.
std::unique_ptr<Person> setPerson(std::unique_ptr<Person> person) {
    auto previous = std::move(installed());
    installed() = std::move(person);
    return previous;
}

} // namespace platform
