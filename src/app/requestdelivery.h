#pragma once

#include <QString>
#include <QStringList>

// What later starts and links hand the running program (a word to look up,
// programs to open) and how it reaches the reference window: the window
// comes forward, shows the word's command, and the programs open beside it.
// A request waits, in the order requests came, while there is no reference
// window yet and while a question is open: a modal box runs its own event
// loop, and a look-up shown then would change the window behind the
// question, which would go on to act on what it asked about no longer.
namespace RequestDelivery {

// Delivers the request now, or once nothing is in its way.
void deliver(const QString& word, const QStringList& programs = {});

// Once the reference window is up at start: the start's own word first,
// then whatever came from later starts meanwhile.
void deliverAtStart(const QString& word);

// How many requests are waiting.
int waitingCount();

} // namespace RequestDelivery
