/*
 * Shows one participant either as a closed, clickable row or as a header above the person card. A
 * click changes nothing here; it only emits umschalten(), and the look follows when the owner
 * calls aktualisieren() with the new state. Opening builds a fresh card and closing deletes it,
 * while the header is made once and then merely hidden. m_karte doubles as the mark for "open", so
 * it must be reset together with its panel.
 */
#include "ui/team/PersonEintrag.h"

#include "model/ProjektTeam.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/team/PersonKarte.h"
#include "ui/team/TeamTeile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kx {

namespace {

// The content goes into a layout on the button instead of a button text. Callers cast layout() to
// QHBoxLayout, so the layout type has to stay as it is.
QPushButton* flacherKnopf(QWidget* parent)
{
    auto* k = new QPushButton(parent);
    k->setFlat(true);
    k->setCursor(Qt::PointingHandCursor);
    auto* zeile = new QHBoxLayout(k);
    zeile->setContentsMargins(Kit::space::small, Kit::space::tiny, Kit::space::small, Kit::space::tiny);
    zeile->setSpacing(Kit::space::row);
    return k;
}

// Labels inside a button let the clicks through to it.
template<class W> W* durchlaessig(W* w)
{
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

} // namespace

// Builds the closed row only, with empty labels; header and card stay null until the entry first
// opens.
PersonEintrag::PersonEintrag(const TeamZugriff& zugriff, const QUuid& beteiligterId, QWidget* parent)
    : QWidget(parent), m_z(zugriff), m_id(beteiligterId)
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::small);

    m_zeile = flacherKnopf(this);
    m_zeile->setObjectName(QStringLiteral("eintragZeile"));
    auto* z = static_cast<QHBoxLayout*>(m_zeile->layout());
    z->addWidget(durchlaessig(TeamTeile::symbol(QStringLiteral("chevron.right"), 9, Kit::Role::secondary, 1.0, m_zeile)));
    z->addWidget(durchlaessig(TeamTeile::symbol(QStringLiteral("person.crop.circle.fill"), 14, Kit::Role::accent, 0.7, m_zeile)));
    m_kennung = durchlaessig(TeamTeile::text({}, Kit::Text::caption, Kit::Role::tertiary, m_zeile));
    m_kennung->setObjectName(QStringLiteral("kennung"));
    m_kennung->setFont(Kit::monospaced(m_kennung->font()));
    z->addWidget(m_kennung);
    m_name = durchlaessig(TeamTeile::text({}, Kit::Text::body, Kit::Role::primary, m_zeile));
    m_name->setObjectName(QStringLiteral("nameLabel"));
    z->addWidget(m_name);
    m_funktion = durchlaessig(TeamTeile::text({}, Kit::Text::caption, Kit::Role::secondary, m_zeile));
    z->addWidget(m_funktion);
    m_externBadge = durchlaessig(TeamTeile::kapsel(tr("extern"), Kit::Role::secondary, Kit::Role::quaternary,
                                                   Kit::alpha::softFill, m_zeile));
    z->addWidget(m_externBadge);
    // Left out of durchlaessig() because a widget transparent for the mouse gets no tooltip, and
    // this one has its own. A press that a QLabel doesn't handle goes on to its parent, the
    // button.
    m_poolSymbol = TeamTeile::symbol(QStringLiteral("link.circle.fill"), 11, Kit::Role::accent, 1.0, m_zeile);
    m_poolSymbol->setToolTip(tr("Eigener Mitarbeiter (Pool)"));
    z->addWidget(m_poolSymbol);
    z->addStretch(1);
    spalte->addWidget(m_zeile);
    connect(m_zeile, &QPushButton::clicked, this, [this] { Q_EMIT umschalten(m_id); });
}

// The header of the open card, made when the entry first opens: most entries of a large team stay closed.
void PersonEintrag::kopfMachen()
{
    m_kopf = flacherKnopf(this);
    m_kopf->setObjectName(QStringLiteral("eintragKopf"));
    auto* k = static_cast<QHBoxLayout*>(m_kopf->layout());
    k->addWidget(durchlaessig(TeamTeile::symbol(QStringLiteral("chevron.down"), 9, Kit::Role::secondary, 1.0, m_kopf)));
    auto* kopfName = durchlaessig(TeamTeile::text({}, Kit::Text::body, Kit::Role::primary, m_kopf));
    // aktualisieren() finds the label by this name, so both places must agree.
    kopfName->setObjectName(QStringLiteral("kopfName"));
    kopfName->setFont(Kit::bold(kopfName->font()));
    k->addWidget(kopfName);
    k->addStretch(1);
    // Place 1 is right below the row at 0. The card's panel is appended later and so ends up under
    // the header.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, m_kopf);
    connect(m_kopf, &QPushButton::clicked, this, [this] { Q_EMIT umschalten(m_id); });
}

// May be called repeatedly with the same state. While the entry is open the hidden row isn't
// refreshed; closing fills all its labels anew, so no old text comes back.
void PersonEintrag::aktualisieren(const Project& projekt, const Beteiligter& b, bool offen)
{
    const QString name = b.name.isEmpty() ? tr("(ohne Name)") : b.name;
    m_zeile->setVisible(!offen);
    if (offen && !m_kopf)
        kopfMachen();
    if (m_kopf)
        m_kopf->setVisible(offen);
    if (!offen) {
        if (m_flaeche) {
            // Hidden at once but deleted only from the event loop, since the closing can be set
            // off from within the card's own signals. Both pointers are cleared here, so offen()
            // is false straight away and the next opening builds a new card.
            m_flaeche->hide();
            m_flaeche->deleteLater();
            m_flaeche = nullptr;
            m_karte = nullptr;
        }
        const QString kennung = ProjektTeam::kennung(projekt, b);
        m_kennung->setText(kennung);
        m_kennung->setVisible(!kennung.isEmpty());
        m_name->setText(name);
        m_funktion->setText(b.funktion);
        m_funktion->setVisible(!b.funktion.isEmpty());
        // The row looks at the link alone; the card checks the pool.
        m_externBadge->setVisible(!b.personId);
        m_poolSymbol->setVisible(b.personId.has_value());
        m_zeile->setAccessibleName(name);
        return;
    }
    // The header exists by now: kopfMachen() ran above if this is the first opening.
    m_kopf->findChild<QLabel*>(QStringLiteral("kopfName"))->setText(name);
    m_kopf->setAccessibleName(name);
    // A new card fills itself at the end of its constructor, so folgen() is needed only for a card
    // that was already there.
    if (!m_karte) {
        m_flaeche = new RundeFlaeche(Kit::alpha::fieldFill, Kit::radius::panel, this);
        auto* innen = new QVBoxLayout(m_flaeche);
        innen->setContentsMargins(0, 0, 0, 0);
        m_karte = new PersonKarte(m_z, m_id, m_flaeche);
        m_karte->setObjectName(QStringLiteral("karte"));
        innen->addWidget(m_karte);
        layout()->addWidget(m_flaeche);
        return;
    }
    m_karte->folgen();
}

} // namespace kx
