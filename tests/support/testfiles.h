#pragma once

#include "command.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

// A command for a fixture, written positionally: name, classify, abstract,
// mrc3000, mrc2000, structure, explanation, exsample.
struct CommandFixture : reference::Command {
    CommandFixture(QString name_ = {}, QString classify_ = {}, QString abstract_ = {},
                   bool mrc3000_ = true, bool mrc2000_ = true, QString structure_ = {},
                   QString explanation_ = {}, QString exsample_ = {}) {
        name = std::move(name_);
        classify = std::move(classify_);
        abstract = std::move(abstract_);
        mrc3000 = mrc3000_;
        mrc2000 = mrc2000_;
        structure = std::move(structure_);
        explanation = std::move(explanation_);
        exsample = std::move(exsample_);
    }
    CommandFixture(const reference::Command& command) : reference::Command(command) {}
};

// Creates a database file with the command table made by the program's own
// create statement and the given rows, written by a plain insert statement
// of their own rather than by the store under test.
void createCommandDatabase(const QString& path, const QList<CommandFixture>& commands = {});

// Every row of a query on the database file, each value as text ("NULL" for
// no value); a failing query gives one row "error: " and the message.
QList<QStringList> queryRows(const QString& path, const QString& sql);
// The single value of a query, such as a count.
QString queryValue(const QString& path, const QString& sql);

QByteArray readAll(const QString& path);
// Every command of the database file at `path`, in table order; none when
// it cannot be opened or read.
QList<reference::Command> commandsOf(const QString& path);
// A database file made as the build makes the template: the command table,
// then `entries` through the store's own import.
void createImportedDatabase(const QString& path, const QList<reference::Command>& entries);
void writeAll(const QString& path, const QByteArray& bytes);

} // namespace testsupport
