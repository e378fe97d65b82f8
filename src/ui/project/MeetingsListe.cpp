#include "ui/project/MeetingsListe.h"

#include "base/Clock.h"
#include "base/DateText.h"
#include "model/Session.h"
#include "stores/SessionStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/StatusBadge.h"
#include "ui/project/Abschnittstitel.h"
#include "ui/project/ProjectDetail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace kx {

namespace {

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
    , m_datum(DateText().humanized(session.createdAt, Clock::now()))
    , m_titel(session.title)
    , m_badge(new StatusBadge(session.status))
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_titel);
    setToolTip(m_titel.toHtmlEscaped());
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, Kit::space::tiny, 0, Kit::space::tiny);
    zeile->addStretch(1);
    zeile->addWidget(m_badge);
}

QSize MeetingZeile::sizeHint() const
{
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
    const int rechts = m_badge->geometry().left() - zeilenAbstand;
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QString text = fontMetrics().elidedText(m_titel, Qt::ElideRight, std::max(0, rechts - links));
    painter.drawText(QRect(links, innen.top(), std::max(0, rechts - links), innen.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
}

MeetingsListe::MeetingsListe(ProjectDetail& screen, QWidget* parent)
    : QWidget(parent)
    , m_screen(screen)
    , m_zeilen(new QVBoxLayout)
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::row);
    spalte->addWidget(new Abschnittstitel(QStringLiteral("calendar"), tr("Meetings")));
    m_zeilen->setContentsMargins({});
    m_zeilen->setSpacing(0);
    spalte->addLayout(m_zeilen);
    connect(&screen.umgebung().sessions, &SessionStore::sessionsChanged, this, &MeetingsListe::folgen);
    folgen();
}

void MeetingsListe::folgen()
{
    while (QLayoutItem* item = m_zeilen->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto meetings = m_screen.meetings();
    if (meetings.empty()) {
        auto* strich = Kit::textLabel(QStringLiteral("—"), Kit::Text::body, this);
        strich->setObjectName(QStringLiteral("keineMeetings"));
        Kit::setTextRole(strich, Kit::Role::secondary);
        m_zeilen->addWidget(strich);
        return;
    }
    for (const Session* s : meetings) {
        auto* zeile = new MeetingZeile(*s);
        // Queued: the meeting area takes this screen off the window.
        connect(zeile, &QPushButton::clicked, this, [this, id = s->id] {
            QMetaObject::invokeMethod(
                &m_screen,
                [screen = &m_screen, id] {
                    if (screen->umgebung().onOpenMeeting)
                        screen->umgebung().onOpenMeeting(id);
                },
                Qt::QueuedConnection);
        });
        m_zeilen->addWidget(zeile);
    }
}

QList<MeetingZeile*> MeetingsListe::zeilen() const
{
    QList<MeetingZeile*> out;
    for (int i = 0; i < m_zeilen->count(); ++i)
        if (auto* z = qobject_cast<MeetingZeile*>(m_zeilen->itemAt(i)->widget()))
            out.append(z);
    return out;
}

bool MeetingsListe::leer() const
{
    return findChild<QLabel*>(QStringLiteral("keineMeetings")) != nullptr;
}

} // namespace kx
