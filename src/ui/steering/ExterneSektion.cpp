#include "ui/steering/ExterneSektion.h"

#include "ui/kit/Kit.h"
#include "ui/kit/PersonChip.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/steering/ProjektBadge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace kx {

namespace {

// A caption with a symbol before it, in one role colour; answers the text.
QLabel* symbolText(const QString& symbol, const QString& text, Kit::Role rolle, QHBoxLayout* zeile, QWidget* parent)
{
    auto* bild = new QLabel(parent);
    bild->setPixmap(symbolPixmap(symbol, Kit::symbolPixels(10), Kit::colour(rolle, parent->palette()), parent->devicePixelRatioF()));
    QLabel* l = Kit::textLabel(text, Kit::Text::caption, parent);
    l->setWordWrap(false);
    Kit::setTextRole(l, rolle);
    auto* paar = new QHBoxLayout;
    paar->setSpacing(Kit::space::small);
    paar->addWidget(bild);
    paar->addWidget(l);
    zeile->addLayout(paar);
    return l;
}

} // namespace

ExterneSektion::ExterneSektion(QWidget* parent)
    : SectionCard(tr("Externe"), QStringLiteral("person.badge.clock"),
                  tr("Nur gebucht, keine Kapazitätsplanung — Stille und Überfälliges im Blick behalten."), parent)
    , m_liste(new QVBoxLayout)
{
    m_liste->setSpacing(Kit::space::row);
    inhalt()->addLayout(m_liste);
}

bool ExterneSektion::zeigen(const SteuerungsStand& stand)
{
    // A new horizon or a change elsewhere mostly leaves the rows as they are:
    // a row is rebuilt only when what it shows changes. The draft is taken
    // from the latest state at the click, so it never lags behind.
    const auto zeigtGleich = [](const SteuerungsStand::Extern& a, const SteuerungsStand::Extern& b) {
        return a.projekt->id == b.projekt->id && a.projekt->name == b.projekt->name
            && NachfassEntwurf::stilleSchwelle(*a.projekt) == NachfassEntwurf::stilleSchwelle(*b.projekt) && a.status == b.status;
    };
    const std::vector<SteuerungsStand::Extern> vorher = std::exchange(m_gezeigt, stand.externe);
    for (std::size_t i = 0; i < m_gezeigt.size(); ++i) {
        if (i < m_zeilen.size() && i < vorher.size() && zeigtGleich(m_gezeigt[i], vorher[i]))
            continue;
        Zeile neu = baueZeile(m_gezeigt[i], i);
        if (i < m_zeilen.size()) {
            delete m_zeilen[i].widget;
            m_zeilen[i] = neu;
        } else {
            m_zeilen.push_back(neu);
        }
        m_liste->insertWidget(int(i), neu.widget);
    }
    while (m_zeilen.size() > m_gezeigt.size()) {
        delete m_zeilen.back().widget;
        m_zeilen.pop_back();
    }
    setVisible(!m_zeilen.empty());
    return !m_zeilen.empty();
}

ExterneSektion::Zeile ExterneSektion::baueZeile(const SteuerungsStand::Extern& eintrag, std::size_t index)
{
    const Arbeitspool::ExternStatus& s = eintrag.status;
    auto* flaeche = new RundeFlaeche(0.5, Kit::radius::row, this);
    flaeche->setBackgroundRole(QPalette::Window);
    auto* zeile = new QHBoxLayout(flaeche);
    zeile->setContentsMargins(Kit::margins(Kit::space::row));
    zeile->setSpacing(Kit::space::medium);
    Zeile z{flaeche, new PersonChip(s.beteiligter.name, true, std::nullopt, flaeche),
            new ProjektBadge(eintrag.projekt->name, flaeche),
            Kit::textLabel(tr("%1 Aufgabe(n)").arg(s.gebuchteTasks.size()), Kit::Text::caption, flaeche), nullptr, nullptr,
            new QPushButton(symbolIcon(QStringLiteral("envelope")), tr("Nachfassen"), flaeche)};
    z.aufgaben->setWordWrap(false);
    Kit::setTextRole(z.aufgaben, Kit::Role::secondary);
    zeile->addWidget(z.person);
    zeile->addWidget(z.projekt);
    zeile->addWidget(z.aufgaben);
    if (s.ueberfaellig >= 1) {
        z.ueberfaellig = symbolText(QStringLiteral("calendar.badge.exclamationmark"),
                                    tr("%1 überfällig").arg(s.ueberfaellig), Kit::Role::red, zeile, flaeche);
    }
    const qint64 schwelle = NachfassEntwurf::stilleSchwelle(*eintrag.projekt);
    if (!s.stillSeitAT || *s.stillSeitAT >= schwelle) {
        z.stille = symbolText(QStringLiteral("zzz"),
                              s.stillSeitAT ? tr("still seit %1 AT").arg(*s.stillSeitAT) : tr("noch nie Rückmeldung"),
                              Kit::Role::orange, zeile, flaeche);
    }
    zeile->addStretch(1);
    z.nachfassen->setFont(Kit::font(Kit::Text::caption, z.nachfassen->font()));
    z.nachfassen->setToolTip(tr("Nachfass-Entwurf aus den gebuchten Aufgaben erzeugen"));
    zeile->addWidget(z.nachfassen);
    // The draft is a snapshot of the moment of the click: later changes do not reach it.
    connect(z.nachfassen, &QPushButton::clicked, this, [this, index] {
        if (index < m_gezeigt.size())
            Q_EMIT nachfassen(NachfassEntwurf{*m_gezeigt[index].projekt, m_gezeigt[index].status});
    });
    return z;
}

} // namespace kx
