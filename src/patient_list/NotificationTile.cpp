#include "patient_list/NotificationTile.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

NotificationTile::NotificationTile(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
    // The tile paints every pixel of itself: Qt draws nothing under it first
    // and, with the fill on, counts it opaque, so a pulse step repaints the
    // tile alone and not the window behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(true);
}

bool NotificationTile::event(QEvent *event)
{
    const bool handled = QPushButton::event(event);
    // A style that polishes a button for drawing it over its parent takes
    // the opaque paint back; the tile still paints every pixel of itself.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        setAttribute(Qt::WA_OpaquePaintEvent);
    return handled;
}

bool NotificationTile::setBackColor(const QColor &color, Repaint repaint)
{
    if (color == m_color)
        return false;
    m_color = color;
    if (repaint == Repaint::Later)
        update();
    return true;
}

bool NotificationTile::setCaptionPointSize(qreal points, Repaint repaint)
{
    if (points == m_captionPoints)
        return false;
    m_captionPoints = points;
    if (repaint == Repaint::Later)
        update();
    return true;
}

QFont NotificationTile::captionFont() const
{
    QFont caption = font();
    if (m_captionPoints > 0)
        caption.setPointSizeF(m_captionPoints);
    return caption;
}

const QPixmap &NotificationTile::face()
{
    const QFont caption = captionFont();
    const Look look{size(), caption, text(), icon().cacheKey(), isEnabled(), isActiveWindow(), style()};
    for (const auto &[made, image] : std::as_const(m_faces)) {
        if (made == look)
            return image;
    }
    if (m_faces.size() >= 16)
        m_faces.clear();
    QStyleOptionButton option;
    initStyleOption(&option);
    option.fontMetrics = QFontMetrics(caption);
    // The face alone: the tile paints its own ground, a pressed tile its
    // own shade, and the focus frame comes over the face.
    option.state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_MouseOver | QStyle::State_HasFocus);
    QPixmap image(size() * devicePixelRatio());
    image.setDevicePixelRatio(devicePixelRatio());
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // In the tile's own font, as the button would draw it.
    painter.setFont(caption);
    style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, this);
    painter.end();
    m_faces.append({look, image});
    return m_faces.constLast().second;
}

const QPixmap &NotificationTile::faceOnColour(const QPixmap &face)
{
    const QPair<qint64, QRgb> key{face.cacheKey(), m_color.rgba()};
    for (const auto &[made, image] : std::as_const(m_tiles)) {
        if (made == key)
            return image;
    }
    if (m_tiles.size() >= 32)
        m_tiles.clear();
    QPixmap image(face.size());
    image.setDevicePixelRatio(face.devicePixelRatio());
    image.fill(m_color);
    QPainter painter(&image);
    painter.drawPixmap(0, 0, face);
    painter.end();
    m_tiles.append({key, image});
    return m_tiles.constLast().second;
}

void NotificationTile::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QStylePainter painter(this);
    const bool pressed = isDown() || isChecked();
    if (!pressed && !hasFocus() && m_color.alpha() == 255) {
        painter.drawPixmap(0, 0, faceOnColour(face()));
        return;
    }
    painter.fillRect(rect(), pressed ? m_color.darker(120) : m_color);
    QPoint shift;
    if (pressed)
        shift = {style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, nullptr, this),
                 style()->pixelMetric(QStyle::PM_ButtonShiftVertical, nullptr, this)};
    painter.drawPixmap(shift, face());
    if (hasFocus()) {
        QStyleOptionButton button;
        initStyleOption(&button);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &button, this);
        focus.backgroundColor = m_color;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
