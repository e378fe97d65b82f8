/*
 * Draws one step as a circle with a title and an optional line below, clickable only while an
 * action is on offer. setZustand derives m_klickbar from the state; focus, cursor and tooltip
 * follow that flag, while being enabled also depends on the lock from setGesperrt. zeile() picks
 * the line for the accessible description, sizeHint and paintEvent, so the three agree. While the
 * step runs, a timer turns the arc.
 */
#include "ui/meeting/StepTile.h"

#include "ui/kit/Kit.h"
#include "ui/kit/KlickFlaeche.h"
#include "ui/kit/SymbolIcon.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTimer>

namespace kx {

namespace {

constexpr int kreis = 40;
constexpr int minBreite = 76;
constexpr int maxTextBreite = 130;

} // namespace

StepTile::StepTile(const QString& titel, const QString& icon, QWidget* parent)
    : QAbstractButton(parent), m_titel(titel), m_icon(icon), m_dreher(new QTimer(this))
{
    setAccessibleName(titel);
    setFocusPolicy(Qt::NoFocus);
    // 30 degrees every 80 ms makes twelve ticks, so one turn takes 960 ms.
    m_dreher->setInterval(80);
    connect(m_dreher, &QTimer::timeout, this, [this] {
        m_winkel = (m_winkel + 30) % 360;
        update();
    });
}

void StepTile::setZustand(FlowCard::StepState state, const QString& aktion, const QString& fortschritt, bool klickbar)
{
    m_state = state;
    m_aktion = aktion;
    m_fortschritt = fortschritt;
    // The caller's flag counts only for done and ready: a running step passed with true still ends
    // up false, so zeile() shows its progress instead of the action word.
    m_klickbar = klickbar && (state == FlowCard::StepState::done || state == FlowCard::StepState::ready);
    setEnabled(m_klickbar && !m_gesperrt);
    setFocusPolicy(m_klickbar ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(m_klickbar ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(m_klickbar ? m_aktion : QString());
    setAccessibleDescription(zeile()); // the line painted under the title
    if (state == FlowCard::StepState::running)
        m_dreher->start();
    else
        m_dreher->stop();
    updateGeometry();
    update();
}

// m_klickbar stays as it is, so a locked tile keeps its action word and can be clicked again after
// unlocking without a new setZustand. Both setters combine the two stored flags, so their order
// does not matter.
void StepTile::setGesperrt(bool gesperrt)
{
    m_gesperrt = gesperrt;
    setEnabled(m_klickbar && !m_gesperrt);
}

void StepTile::keyPressEvent(QKeyEvent* event)
{
    if (!KlickFlaeche::eingabeKlickt(*this, event))
        QAbstractButton::keyPressEvent(event);
}

QString StepTile::zeile() const
{
    if (m_klickbar)
        return m_aktion;
    if (m_state == FlowCard::StepState::running)
        return m_fortschritt;
    return {};
}

QSize StepTile::sizeHint() const
{
    const QFontMetrics titelMass(Kit::font(Kit::Text::caption, font()));
    const QFontMetrics zeileMass(Kit::font(Kit::Text::caption2, font()));
    int breite = std::max(minBreite, titelMass.horizontalAdvance(m_titel) + 8);
    int hoehe = kreis + Kit::space::stepGap + titelMass.height();
    const QString z = zeile();
    if (!z.isEmpty()) {
        // The 1000 is just ample height for measuring. A 100 px wide line asks for 104 px; three
        // wrapped lines still reserve the height of two.
        const QRect r = zeileMass.boundingRect(QRect(0, 0, maxTextBreite, 1000), Qt::TextWordWrap | Qt::AlignHCenter, z);
        breite = std::max(breite, std::min(maxTextBreite, r.width() + 4));
        hoehe += Kit::space::stepGap + std::min(r.height(), 2 * zeileMass.lineSpacing());
    }
    return {breite, hoehe};
}

void StepTile::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A disabled tile keeps its colours: the running tile above all, and
    // one without an action is told by its missing action word.
    QPalette pal = palette();
    pal.setCurrentColorGroup(QPalette::Active);
    Kit::Role role = Kit::Role::secondary;
    if (m_state == FlowCard::StepState::done)
        role = Kit::Role::green;
    else if (m_state != FlowCard::StepState::waiting)
        role = Kit::Role::accent;
    QColor farbe = Kit::colour(role, pal);

    const QRect kreisRect((width() - kreis) / 2, 0, kreis, kreis);
    p.setPen(Qt::NoPen);
    p.setBrush(Kit::withAlpha(farbe, 0.14));
    p.drawEllipse(kreisRect);
    if (m_state == FlowCard::StepState::running) {
        p.setPen(QPen(farbe, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Insetting 40 px by 13 on each side leaves a 14 px arc. Qt counts sixteenths of a degree
        // counter-clockwise, so the negated angle turns clockwise: 30 becomes -480. The span of
        // 270 degrees leaves a quarter open.
        p.drawArc(kreisRect.adjusted(13, 13, -13, -13), -m_winkel * 16, 270 * 16);
    } else {
        const QString symbol = m_state == FlowCard::StepState::done ? QStringLiteral("checkmark") : m_icon;
        const int px = Kit::symbolPixels(15);
        const QPixmap pm = symbolPixmap(symbol, px, farbe, devicePixelRatioF());
        // QRect::center() rounds down for an even size: a circle from x 18 to 57 gives 37, and the
        // added 1 reaches the true middle, 38.
        p.drawPixmap(kreisRect.center().x() - px / 2 + 1, kreisRect.center().y() - px / 2 + 1, pm);
    }

    const QFont titelFont = Kit::font(Kit::Text::caption, font());
    QFont titelMedium = titelFont;
    titelMedium.setWeight(QFont::Medium);
    p.setFont(titelMedium);
    p.setPen(Kit::colour(Kit::Role::primary, pal));
    const int titelTop = kreis + Kit::space::stepGap;
    const int titelHoehe = QFontMetrics(titelMedium).height();
    p.drawText(QRect(0, titelTop, width(), titelHoehe), Qt::AlignHCenter | Qt::AlignTop, m_titel);

    const QString z = zeile();
    if (!z.isEmpty()) {
        p.setFont(Kit::font(Kit::Text::caption2, font()));
        const bool akzent = m_klickbar && m_state == FlowCard::StepState::ready;
        p.setPen(Kit::colour(akzent ? Kit::Role::accent : Kit::Role::secondary, pal));
        const int top = titelTop + titelHoehe + Kit::space::stepGap;
        p.drawText(QRect(0, top, width(), height() - top), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, z);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect fokus;
        fokus.initFrom(this);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, fokus);
    }
}

} // namespace kx
