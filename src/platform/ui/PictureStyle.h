#pragma once

#include <QHash>
#include <QIcon>
#include <QPair>
#include <QProxyStyle>

namespace ui {

/// The program's style: the platform's own look, with each of its standard
/// pictures (the arrows of a month calendar, a message box's sign, the
/// notification buttons' pictures) decoded once per program. The style
/// builds such a picture by reading and decoding its image files anew on
/// every request, and a patient's workspace asks for dozens of them each
/// time it opens.
class PictureStyle : public QProxyStyle
{
    Q_OBJECT

public:
    /// Wraps `base` (taken over), or the application's default style.
    explicit PictureStyle(QStyle *base = nullptr);

    QIcon standardIcon(StandardPixmap picture, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    // By picture and writing direction: a few arrows point the other way
    // for right-to-left text.
    mutable QHash<QPair<int, int>, QIcon> m_decoded;
};

} // namespace ui
