#pragma once

#include <QString>
#include <QVector>

// A kind of file the program names in its open-file dialogs.
struct FileType {
    QString name;
    QString extensions;
    QString macType;
    QString macCreator;
};

// The program's file types: a single one, "any", which stands for files of
// every kind.
class FileTypes1 {
public:
    static const FileTypes1& instance();
    const FileType& any() const { return m_types.front(); }
    const QVector<FileType>& types() const { return m_types; }

private:
    FileTypes1();
    QVector<FileType> m_types;
};
