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
    CommandFixture(QString name_ = {}, QString classify_ = {}, QString abstract_ = {},
                   bool mrc3000_ = true, bool mrc2000_ = true, QString structure_ = {},
                   QString explanation_ = {}, QString exsample_ = {})
        : name(std::move(name_)), classify(std::move(classify_)), abstract(std::move(abstract_)),
          mrc3000(mrc3000_), mrc2000(mrc2000_), structure(std::move(structure_)),
          explanation(std::move(explanation_)), exsample(std::move(exsample_)) {}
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
