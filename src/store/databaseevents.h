#pragma once

#include <QObject>

// What a database tells the parts that show its commands: the commands
// changed in bulk (a reference update applied, shipped entries restored),
// so that a list or a program window showing them reads them again. The
// reference window's own saves and deletions refill its list themselves and
// say nothing here.
namespace store {

class DatabaseEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void commandsChanged();
};

} // namespace store
