/*
 * Finds a picture's two files in the resource folder, reads them on first use and picks one by
 * pixel ratio. Drawing and size queries both go through load(), while the application icon is
 * built from the files directly.
 */
#include "picture.h"

#include "resourcefolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString picturePath(const QString& name, const char* suffix) {
    return QDir(platform::BundleResourceFolderMBS()).filePath(name + QLatin1String(suffix));
}

} // namespace

Picture::Picture(QString name) : m_name(std::move(name)) {}

void Picture::load() const {
    // One image read is enough to stop: a picture with only one of its files is not searched for
    // again.
    if (!m_normal.isNull() || !m_double.isNull())
        return;
    m_normal = QImage(picturePath(m_name, ".png"));
    m_double = QImage(picturePath(m_name, "@2x.png"));
    m_normal.setDevicePixelRatio(1.0);
    m_double.setDevicePixelRatio(2.0);
}

QImage Picture::forDevicePixelRatio(qreal ratio) const {
    load();
    // With both files, ratio 1.5 gives the double image and 1.0 the normal one; a lone file serves
    // every ratio.
    if (m_normal.isNull() || (ratio > 1.0 && !m_double.isNull()))
        return m_double;
    return m_normal;
}

QSize Picture::size() const {
    const QImage image = forDevicePixelRatio(1.0);
    return image.deviceIndependentSize().toSize();
}

namespace pictures {

const Picture& icn_TamsaReferences_064() {
    static const Picture picture(QStringLiteral("icn_TamsaReferences_064"));
    return picture;
}

const Picture& Logo1() {
    static const Picture picture(QStringLiteral("Logo1"));
    return picture;
}

QIcon applicationIcon() {
    QIcon icon;
    for (const char* suffix : {".png", "@2x.png"}) {
        const QString path = picturePath(icn_TamsaReferences_064().name(), suffix);
        if (QFileInfo::exists(path))
            icon.addFile(path);
    }
    return icon;
}

} // namespace pictures
