/*
 * Lists a project's meetings as clickable rows that paint their own date and title. Store changes
 * and the turn of the day both nudge one Nachzug, which runs folgen(); that hands the meeting ids
 * to the ZeilenListe. The list calls back to make a row or refresh one, and both callbacks get the
 * session through sitzung(). Session pointers are therefore used only within a call, while rows
 * and clicks carry the id.
 */
#include "ui/project/MeetingsListe.h"

#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Tageswechsel.h"
#include "model/Session.h"
#include "stores/SessionStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KlickFlaeche.h"
#include "ui/kit/Nachzug.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/kit/StatusBadge.h"
#include "ui/project/Abschnittstitel.h"
#include "ui/project/ProjectDetail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace kx {

namespace {

// A fixed date column lets the titles of all rows start at the same x: 130 + 10 = 140 from the
// row's left edge.
constexpr int datumBreite = 130;
constexpr int zeilenAbstand = 10;

QFont datumSchrift(const QFont& basis)
{
    return Kit::font(Kit::Text::caption, basis);
}

} // namespace

MeetingZeile::MeetingZeile(const Session& session, QWidget* parent)
    : QPushButton(parent)
    , m_sessionId(session.id)
    , m_badge(new StatusBadge(session.status))
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, Kit::space::tiny, 0, Kit::space::tiny);
    // Only the badge is in the layout, pushed to the right by the stretch; paintEvent() draws the
    // rest into the space before it.
    zeile->addStretch(1);
    zeile->addWidget(m_badge);
    zeigen(session);
}

void MeetingZeile::keyPressEvent(QKeyEvent* event)
{
    if (!KlickFlaeche::eingabeKlickt(*this, event))
        QPushButton::keyPressEvent(event);
}

void MeetingZeile::zeigen(const Session& session)
{
    // The date text depends on today as well as on the session, so it can change while the stored
    // meeting stays the same.
    const QString datum = DateText().humanized(session.createdAt, Clock::now());
    // Checked ahead of the early return below, since a change of status alone leaves date and
    // title equal.
    if (session.status != m_badge->status())
        m_badge->zeigeStatus(session.status);
    const QString titel = session.titelAnzeige();
    if (datum == m_datum && titel == m_titel)
        return;
    m_datum = datum;
    m_titel = titel;
    setAccessibleName(m_titel);
    setAccessibleDescription(m_datum); // painted beside the title
    setToolTip(m_titel.toHtmlEscaped());
    update();
}

QSize MeetingZeile::sizeHint() const
{
    // The taller of text and badge sets the height. The width counts a flat 200 for the title, 330
    // in all, because a longer title is cut when painted and must not widen the column.
    const int hoehe = std::max(fontMetrics().height(), m_badge->sizeHint().height()) + 2 * Kit::space::tiny;
    return {datumBreite + 200, hoehe};
}

void MeetingZeile::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    if (underMouse() || hasFocus()) {
        QStyleOptionButton option;
        initStyleOption(&option);
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
    }
    const QRect innen = rect().adjusted(0, Kit::space::tiny, 0, -Kit::space::tiny);
    painter.setFont(datumSchrift(font()));
    painter.setPen(Kit::colour(Kit::Role::secondary, palette()));
    painter.drawText(QRect(innen.left(), innen.top(), datumBreite, innen.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     m_datum);
    // The title on one line up to the badge, which always stays visible.
    const int links = innen.left() + datumBreite + zeilenAbstand;
    // With the badge at x = 330 the title runs from 140 to 320 and gets 180 pixels. On a very
    // narrow row the difference turns negative, hence the clamp to 0 below.
    const int rechts = m_badge->geometry().left() - zeilenAbstand;
    // Back from the caption font to the widget's own, the one fontMetrics() measures when the
    // title is cut.
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QString text = fontMetrics().elidedText(m_titel, Qt::ElideRight, std::max(0, rechts - links));
    painter.drawText(QRect(links, innen.top(), std::max(0, rechts - links), innen.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
}

MeetingsListe::MeetingsListe(ProjectDetail& screen, QWidget* parent)
    : QWidget(parent)
    , m_screen(screen)
    , m_liste(new ZeilenListe([this](const QString& id) { return machZeile(id); },
                              [this](QWidget* zeile, const QString& id) {
                                  // The cast holds because machZeile() makes nothing but
                                  // MeetingZeile. A meeting that is gone leaves its row as it was.
                                  if (const Session* s = sitzung(id))
                                      static_cast<MeetingZeile*>(zeile)->zeigen(*s);
                              }))
    , m_strich(Kit::textLabel(QStringLiteral("—"), Kit::Text::body, nullptr))
    , m_nachzug(new Nachzug(this, [this] { folgen(); }))
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::row);
    spalte->addWidget(new Abschnittstitel(QStringLiteral("calendar"), tr("Meetings")));
    // Each row brings its own padding above and below, so the list adds none.
    m_liste->layout()->setSpacing(0);
    spalte->addWidget(m_liste);
    m_strich->setObjectName(QStringLiteral("keineMeetings"));
    Kit::setTextRole(m_strich, Kit::Role::secondary);
    spalte->addWidget(m_strich);
    connect(&screen.umgebung().sessions, &SessionStore::sessionsChanged, m_nachzug, &Nachzug::anstossen);
    // "Heute" and "Gestern" beside each meeting move with the day.
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, m_nachzug, &Nachzug::anstossen);
    folgen();
}

void MeetingsListe::folgen()
{
    // Rows are built as far as the screen's scroll area shows; it exists once the screen is laid out.
    if (!m_beobachtet && m_screen.hauptScroll()) {
        m_liste->beobachte(m_screen.hauptScroll());
        m_beobachtet = true;
    }
    const auto meetings = m_screen.meetings();
    ZeilenListe::Gruppe gruppe;
    for (const Session* s : meetings) {
        // Filled before setGruppen(), so that rows made or refreshed during that call find their
        // session here without a search in the store.
        m_stand.insert(s->id, s);
        gruppe.zeilen.push_back(s->id);
    }
    m_strich->setVisible(meetings.empty());
    m_liste->setVisible(!meetings.empty());
    m_liste->setGruppen({std::move(gruppe)});
    // The pointers hold only until the store's next change.
    m_stand.clear();
}

const Session* MeetingsListe::sitzung(const QString& id) const
{
    // Rows made or refreshed later, while the view scrolls, read the store as it is then.
    if (const Session* s = m_stand.value(id))
        return s;
    return m_screen.umgebung().sessions.session(id);
}

QWidget* MeetingsListe::machZeile(const QString& id)
{
    // A meeting gone since the last follow gets a blank row until the next one removes it.
    static const Session leer;
    const Session* s = sitzung(id);
    auto* zeile = new MeetingZeile(s ? *s : leer);
    // Queued: the meeting area takes this screen off the window.
    connect(zeile, &QPushButton::clicked, this, [this, id] {
        // The screen is the context object, so the pending call is dropped if the screen is
        // destroyed first. The id is captured by value and outlives the row, and the handler is
        // looked up when the call runs, not when the row was made.
        QMetaObject::invokeMethod(
            &m_screen,
            [screen = &m_screen, id] {
                if (screen->umgebung().onOpenMeeting)
                    screen->umgebung().onOpenMeeting(id);
            },
            Qt::QueuedConnection);
    });
    return zeile;
}

QList<MeetingZeile*> MeetingsListe::zeilen() const
{
    QList<MeetingZeile*> out;
    // Rows are built on demand, so there may be fewer of them than the project has meetings.
    for (QWidget* z : m_liste->zeilen())
        out.append(static_cast<MeetingZeile*>(z));
    return out;
}

bool MeetingsListe::leer() const
{
    // isHidden() reports what folgen() last set, even before the window is shown; isVisible()
    // would be false until then.
    return !m_strich->isHidden();
}

} // namespace kx
