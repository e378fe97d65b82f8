#include "ui/kit/KitStil.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>

#include <functional>
#include <optional>

namespace kx {

int KitStil::ueberstand(const QFont& font)
{
    static QHash<QString, int> bekannt;
    const QString schluessel = font.key();
    if (const auto it = bekannt.constFind(schluessel); it != bekannt.cend())
        return *it;
    const QFontMetrics fm(font);
    // Glyph by glyph: the same ink as the laid-out string, without shaping a text for each new font.
    int oben = 0;
    for (const char16_t zeichen : u"ÄÖÜÉÂ")
        if (zeichen)
            oben = std::max(oben, -fm.boundingRect(QChar(zeichen)).top());
    return *bekannt.insert(schluessel, std::max(0, oben - fm.ascent()));
}

void KitStil::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        raumGeben(label);
        // A font set later (a row turned bold, a caption made smaller) needs its own room.
        label->removeEventFilter(this);
        label->installEventFilter(this);
    }
}

bool KitStil::eventFilter(QObject* objekt, QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        if (auto* label = qobject_cast<QLabel*>(objekt))
            raumGeben(label);
    return QProxyStyle::eventFilter(objekt, event);
}

namespace {

using Zeichnen = std::function<void(QPainter&, qreal, const QColor&)>;

// A small icon drawn at the sizes Qt asks for, in the text colour, faded.
QIcon gezeichnetJetzt(const QColor& farbe, const Zeichnen& zeichnen)
{
    QIcon icon;
    for (const int seite : {16, 32, 48}) {
        QPixmap bild(seite, seite);
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        zeichnen(p, qreal(seite), farbe);
        p.end();
        icon.addPixmap(bild);
    }
    return icon;
}

// Every line edit with a clear button asks for its icon when made, but it
// shows only once there is text: the pictures are drawn on first use.
class SpaetGezeichnet : public QIconEngine {
public:
    SpaetGezeichnet(QColor farbe, Zeichnen zeichnen)
        : m_farbe(farbe)
        , m_zeichnen(std::move(zeichnen))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return icon().availableSizes(mode, state); }
    QIconEngine* clone() const override { return new SpaetGezeichnet(m_farbe, m_zeichnen); }
    QString key() const override { return QStringLiteral("kx-spaet-gezeichnet"); }
    bool isNull() override { return false; }

private:
    const QIcon& icon()
    {
        if (!m_icon)
            m_icon = gezeichnetJetzt(m_farbe, m_zeichnen);
        return *m_icon;
    }

    QColor m_farbe;
    Zeichnen m_zeichnen;
    std::optional<QIcon> m_icon;
};

QIcon gezeichnet(const QPalette& palette, Zeichnen zeichnen)
{
    QColor farbe = palette.color(QPalette::Text);
    farbe.setAlphaF(0.45f);
    return QIcon(new SpaetGezeichnet(farbe, std::move(zeichnen)));
}

void kreuzImKreis(QPainter& p, qreal seite, const QColor& farbe)
{
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    const qreal rand = seite * 0.125;
    const QRectF kreis(rand, rand, seite - 2 * rand, seite - 2 * rand);
    p.drawEllipse(kreis);
    // The cross is cut out of the disc, so it shows the field behind it.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(QPen(Qt::black, seite / 10.0, Qt::SolidLine, Qt::RoundCap));
    const qreal arm = kreis.width() * 0.2;
    const QPointF mitte = kreis.center();
    p.drawLine(mitte + QPointF(-arm, -arm), mitte + QPointF(arm, arm));
    p.drawLine(mitte + QPointF(-arm, arm), mitte + QPointF(arm, -arm));
}

// Two chevrons pointing right, or down for a vertical bar.
void doppelpfeil(QPainter& p, qreal seite, const QColor& farbe, bool senkrecht)
{
    p.setPen(QPen(farbe, seite / 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (senkrecht) {
        p.translate(seite, 0);
        p.rotate(90);
    }
    for (const qreal x : {0.3, 0.55}) {
        const QPointF spitze(seite * (x + 0.15), seite * 0.5);
        p.drawPolyline(QList<QPointF>{{seite * x, seite * 0.3}, spitze, {seite * x, seite * 0.7}});
    }
}

} // namespace

QIcon KitStil::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    const QPalette& palette = option ? option->palette : widget ? widget->palette() : QApplication::palette();
    switch (icon) {
    case SP_LineEditClearButton:
        return gezeichnet(palette, kreuzImKreis);
    case SP_ToolBarHorizontalExtensionButton:
    case SP_ToolBarVerticalExtensionButton:
        return gezeichnet(palette, [senkrecht = icon == SP_ToolBarVerticalExtensionButton](QPainter& p, qreal seite,
                                                                                          const QColor& farbe) {
            doppelpfeil(p, seite, farbe, senkrecht);
        });
    default:
        return QProxyStyle::standardIcon(icon, option, widget);
    }
}

void KitStil::raumGeben(QLabel* label)
{
    QMargins rand = label->contentsMargins();
    const int noetig = ueberstand(label->font());
    if (rand.top() < noetig) {
        rand.setTop(noetig);
        label->setContentsMargins(rand);
    }
}

void KitStil::einrichten()
{
    QApplication::setStyle(new KitStil);
}

} // namespace kx
