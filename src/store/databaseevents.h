#pragma once

#include <QObject>

// What a database tells the parts that show its commands: the commands
// changed (a reference update applied, shipped entries restored, and the
// reference window's own saves, deletions and imports), so that a list or a
// program window showing them reads them again. The reference window
// refills its own list after its own changes and ignores what it says here
// itself.
namespace store {

class DatabaseEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void commandsChanged();
};

} // namespace store
