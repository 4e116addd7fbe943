#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// A home folder of the test's own: HOME points into a temporary folder, so
// the user's Documents folder is <temp>/Documents (created unless told
// otherwise), and the resource folder points at <temp>/resources.
class TempHome {
public:
    explicit TempHome(bool createDocuments = true);
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return m_dir.path(); }
    QString documents() const;
    QString resources() const;
    QString databaseFile() const;
    QString templateFile() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    QByteArray m_oldXdgConfig;
    QByteArray m_oldXdgDocuments;
};

// Creates a database file with the command table made by the program's own
// create statement and the given rows (each: name, classify, abstract,
// mrc3000, mrc2000, structure, explanation, exsample).
struct CommandFixture {
    QString name;
    QString classify;
    QString abstract;
    bool mrc3000 = true;
    bool mrc2000 = true;
    QString structure;
    QString explanation;
    QString exsample;
};
void createCommandDatabase(const QString& path, const QList<CommandFixture>& commands = {});

QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);

} // namespace testsupport
