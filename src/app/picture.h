#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// A picture among the application's resources, read from the resource folder
// on first use and kept until the program ends. "Name.png" is the picture at
// its normal size; "Name@2x.png", when present, is drawn instead on
// high-density screens.
class Picture {
public:
    explicit Picture(QString name);

    const QString& name() const { return m_name; }
    // The image to draw on a screen of this device pixel ratio; a null image
    // when the resource folder has neither file.
    QImage forDevicePixelRatio(qreal ratio) const;
    // The size in device-independent pixels (empty when missing).
    QSize size() const;

private:
    // Reads the files unless already read; a missing picture is looked for
    // again on the next use.
    void load() const;

    QString m_name;
    mutable QImage m_normal;
    mutable QImage m_double;
};

namespace pictures {

// The application icon, drawn for a 64 by 64 area.
const Picture& icn_TamsaReferences_064();
// The logo, drawn for a 330 by 60 area.
const Picture& Logo1();

// The icon of the application's windows, made from the application icon's
// files in the resource folder.
QIcon applicationIcon();

} // namespace pictures
