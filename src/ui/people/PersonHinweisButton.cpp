/*
 * Runs a button that leads from a text to a person's card. zeigen matches the text against
 * candidates built from the participants and the pool, keeps the match together with the
 * participant list, and shows the button only when there is a match. A click turns the kept match
 * into copies of the records it names and opens a card on them.
 */
#include "ui/people/PersonHinweisButton.h"

#include "stores/PersonStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/people/PersonQuickView.h"

#include <QTextDocument>

#include <algorithm>

namespace kx {

PersonHinweisButton::PersonHinweisButton(const PersonStore& personen, QWidget* parent)
    : QToolButton(parent), m_personen(personen)
{
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    const int px = Kit::symbolPixels(12);
    setIconSize(QSize(px, px));
    setIcon(QIcon(symbolPixmap(QStringLiteral("person.crop.circle"), px, Kit::colour(Kit::Role::accent, palette()),
                               devicePixelRatioF())));
    setVisible(false);
    connect(this, &QToolButton::clicked, this, &PersonHinweisButton::oeffnen);
}

void PersonHinweisButton::zeigen(const QString& text, const std::vector<Beteiligter>& beteiligte)
{
    // Kept because oeffnen resolves the match's participant id against the same list it was found
    // in.
    m_beteiligte = beteiligte;
    // Built anew each time, so a changed pool or participant list shows at once.
    m_kandidat = PersonLinker::erwaehnt(text, PersonLinker::kandidaten(m_beteiligte, m_personen.personen()));
    const QString tipp = m_kandidat ? tr("Person: ") + m_kandidat->variante : QString();
    // Names are data: a name that looks like markup is shown as written.
    setToolTip(Qt::mightBeRichText(tipp) ? QStringLiteral("<p>") + tipp.toHtmlEscaped() + QStringLiteral("</p>") : tipp);
    setAccessibleName(tipp);
    setVisible(m_kandidat.has_value());
}

PersonQuickView* PersonHinweisButton::karte() const
{
    return m_karte;
}

void PersonHinweisButton::oeffnen()
{
    if (!m_kandidat)
        return;
    PersonQuickTarget ziel = PersonQuickTarget::fuer(*m_kandidat, m_beteiligte, m_personen);
    // m_karte is a QPointer and turns null once a closed card is deleted, so only a living one is
    // closed here.
    if (m_karte)
        m_karte->close();
    m_karte = new PersonQuickView(std::move(ziel), m_personen, window());
    m_karte->setAttribute(Qt::WA_DeleteOnClose);
    m_karte->open();
}

} // namespace kx
