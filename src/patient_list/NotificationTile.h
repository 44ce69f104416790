#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QPushButton>

/// A notification button of the station list: a tile of one colour with a
/// picture or a short caption, whose colour pulses while its notice waits.
/// The pulse changes the colour twenty times a second for as long as the
/// list is open, so the tile keeps its colour itself and paints a fill and
/// a ready-made image of its face: a push button would take a new palette
/// and lay out its caption again at every step.
class NotificationTile : public QPushButton
{
    Q_OBJECT

public:
    explicit NotificationTile(QWidget *parent = nullptr);

    /// How a change of colour reaches the screen: with the window's next
    /// paint, or when the caller repaints the tile itself (the pulse repaints
    /// the tiles of a step together, at once).
    enum class Repaint { Later, ByCaller };

    QColor backColor() const { return m_color; }
    /// Answers whether the colour changed; an unchanged tile is not repainted.
    bool setBackColor(const QColor &color, Repaint repaint = Repaint::Later);

    /// The caption's size in points (0: the font's own). A pulse that grows
    /// and shrinks the caption sets this rather than the button's font, which
    /// would lay out the strip of tiles again at every step.
    qreal captionPointSize() const { return m_captionPoints; }
    /// Answers whether the size changed, as setBackColor does.
    bool setCaptionPointSize(qreal points, Repaint repaint = Repaint::Later);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    /// What the face depends on.
    struct Look
    {
        QSize size;
        QFont font;
        QString text;
        qint64 picture = 0;
        bool enabled = true;
        bool active = true;
        const QStyle *style = nullptr;
        bool operator==(const Look &other) const
        {
            return size == other.size && font == other.font && text == other.text && picture == other.picture &&
                   enabled == other.enabled && active == other.active && style == other.style;
        }
    };
    /// The picture and caption as the style draws them on a flat button,
    /// over a transparent ground; made once per look.
    const QPixmap &face();
    /// The face over the tile's colour, opaque: a step of the pulse copies it
    /// to the window instead of filling the tile and blending its face over
    /// the fill. Made once per face and colour (a pulse has twelve).
    const QPixmap &faceOnColour(const QPixmap &face);
    QFont captionFont() const;

    QColor m_color;
    qreal m_captionPoints = 0;
    // A few looks at most: the antibiotic tile pulses its caption size too.
    QList<QPair<Look, QPixmap>> m_faces;
    QList<QPair<QPair<qint64, QRgb>, QPixmap>> m_tiles;
};
