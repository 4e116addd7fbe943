#pragma once

#include "testfiles.h"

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

} // namespace testsupport
