/*
 * Shows the chosen person as a capsule or a bare symbol and builds the menu for choosing another.
 * m_felder holds the whole state: setFelder() replaces it and redraws, and a click has zeigeMenu()
 * build a fresh menu from it. Choosing an entry calls a callback in m_felder and leaves the
 * display alone, so the choice shows only once the host calls setFelder() again.
 */
#include "ui/kit/PersonDropdown.h"

#include "base/Isoliert.h"
#include "model/TextMatch.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QMenu>

#include <algorithm>

namespace kx {

namespace {

QAction* eintrag(QMenu& menu, const QString& symbol, const QString& text)
{
    QAction* action = menu.addAction(symbolIcon(symbol), Kit::woertlich(text));
    action->setProperty("symbol", symbol);
    return action;
}

// i18n: wörtlich — these two stand as written in every language.
QString ohneName(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("(ohne Name)") : name;
}

} // namespace

PersonDropdown::PersonDropdown(Felder felder, QWidget* parent)
    : Kapsel(parent)
{
    setInteraktiv(true);
    setToolTip(tr("Verantwortliche Person zuordnen"));
    connect(this, &QAbstractButton::clicked, this, &PersonDropdown::zeigeMenu);
    setFelder(std::move(felder));
}

void PersonDropdown::setFelder(Felder felder)
{
    m_felder = std::move(felder);
    darstellen();
}

bool PersonDropdown::nameMatchesPerson() const
{
    // A chosen id counts without a look at the names, or at whether it is still among the
    // participants.
    if (m_felder.selectedId)
        return true;
    return std::any_of(m_felder.personen.begin(), m_felder.personen.end(),
                       [&](const Beteiligter& b) { return TextMatch::gleich(b.name, m_felder.name); });
}

std::vector<Person> PersonDropdown::poolKandidaten() const
{
    std::vector<Person> kandidaten;
    for (const Person& person : m_felder.pool) {
        // Only the link through personId takes someone out; a participant who merely has the same
        // name leaves the pool person on offer.
        const bool verknuepft = std::any_of(m_felder.personen.begin(), m_felder.personen.end(),
                                            [&](const Beteiligter& b) { return b.personId == person.id; });
        if (!verknuepft)
            kandidaten.push_back(person);
    }
    return kandidaten;
}

std::unique_ptr<QMenu> PersonDropdown::menu()
{
    // The menu has both a Qt parent and a unique_ptr. Deleting it takes it off the parent's list
    // of children, so the caller must let go of it before the dropdown is destroyed.
    auto menu = std::make_unique<QMenu>(this);
    const Felder& f = m_felder;

    if (f.ichSelbst) {
        // Someone who already takes part is selected as that participant. Otherwise the person is
        // handed to onAusPool, which avoids a second participant for the same person.
        const auto ich = std::find_if(f.personen.begin(), f.personen.end(),
                                      [&](const Beteiligter& b) { return b.personId == f.ichSelbst->id; });
        if (ich != f.personen.end()) {
            // The handler keeps its own copy, since a setFelder() while the menu is open replaces
            // the list behind the iterator. The callback itself is read from m_felder only when
            // the entry is triggered.
            const Beteiligter teilnehmer = *ich;
            connect(eintrag(*menu, QStringLiteral("person.crop.circle.badge.checkmark"), tr("Mir zuweisen")),
                    &QAction::triggered, this, [this, teilnehmer] { m_felder.onSelect(teilnehmer); });
        } else if (f.onAusPool) {
            const Person ichSelbst = *f.ichSelbst;
            connect(eintrag(*menu, QStringLiteral("person.crop.circle.badge.plus"), tr("Mir zuweisen")),
                    &QAction::triggered, this, [this, ichSelbst] { m_felder.onAusPool(ichSelbst); });
        }
        menu->addSeparator();
    }

    // A free-text name without an id is not "Niemand": then neither this entry nor a participant
    // carries the checkmark.
    const bool niemand = !f.selectedId && f.name.isEmpty();
    connect(eintrag(*menu, niemand ? QStringLiteral("checkmark") : QStringLiteral("person.slash"), tr("Niemand")),
            &QAction::triggered, this, [this] { m_felder.onSelect(std::nullopt); });

    if (!f.personen.empty())
        menu->addSeparator();
    for (const Beteiligter& b : f.personen) {
        // Compared by the participant's own id, not by personId, so two participants with equal
        // names are still told apart.
        const bool gewaehlt = f.selectedId && *f.selectedId == b.id;
        connect(eintrag(*menu, gewaehlt ? QStringLiteral("checkmark") : QStringLiteral("person"), ohneName(b.name)),
                &QAction::triggered, this, [this, b] { m_felder.onSelect(b); });
    }

    const std::vector<Person> kandidaten = poolKandidaten();
    // Without onAusPool the submenu is left out, as its entries would have nothing to call.
    if (f.onAusPool && !kandidaten.empty()) {
        menu->addSeparator();
        QMenu* unter = menu->addMenu(symbolIcon(QStringLiteral("person.badge.plus")), tr("Aus dem Mitarbeiter-Pool"));
        unter->menuAction()->setProperty("symbol", QStringLiteral("person.badge.plus"));
        for (const Person& p : kandidaten) {
            const QString symbol = p.typ == Person::Typ::kiAgent ? QStringLiteral("cpu") : QStringLiteral("person.badge.plus");
            connect(eintrag(*unter, symbol, ohneName(p.name)), &QAction::triggered, this,
                    [this, p] { m_felder.onAusPool(p); });
        }
    }

    // Asks for the whole pool, not the candidates. The entry is disabled because it only informs
    // and has no callback.
    if (f.personen.empty() && f.pool.empty()) {
        menu->addSeparator();
        QAction* hinweis = menu->addAction(tr("Kein Team und kein Mitarbeiter-Pool — erst Personen anlegen."));
        hinweis->setEnabled(false);
    }

    // Offered only for a name that belongs to nobody yet: with "Eva" typed, no id chosen and no
    // participant matching "Eva", the entry appears; choosing an id or adding such a participant
    // removes it.
    if (f.onAdopt && !f.name.isEmpty() && !nameMatchesPerson()) {
        menu->addSeparator();
        const QString name = f.name;
        connect(eintrag(*menu, QStringLiteral("person.badge.plus"), tr("„%1“ ins Team übernehmen").arg(isoliert(name))),
                &QAction::triggered, this, [this, name] { m_felder.onAdopt(name); });
    }
    return menu;
}

void PersonDropdown::darstellen()
{
    const bool gewaehlt = m_felder.selectedId.has_value();
    // With a single part and no text, the colour alone shows whether an id is chosen, and the
    // accessible name has to say what the symbol is for.
    if (m_felder.darstellung == Darstellung::symbol) {
        setTeile({{.symbol = QStringLiteral("person.crop.circle.badge.checkmark"), .symbolPoints = 12,
                   .role = gewaehlt ? Kit::Role::accent : Kit::Role::secondary}});
        setInsets(Kit::space::tiny, Kit::space::tiny);
        setFuellung(std::nullopt);
        setAccessibleName(tr("Verantwortliche Person zuordnen"));
        return;
    }
    // Icon and its colour follow the id, the text follows the name. A free-text name without an id
    // therefore stands in the primary colour beside the unfilled, secondary icon.
    setTeile({
        {.symbol = gewaehlt ? QStringLiteral("person.crop.circle.fill") : QStringLiteral("person.crop.circle"),
         .symbolPoints = 12,
         .role = gewaehlt ? Kit::Role::accent : Kit::Role::secondary},
        m_felder.name.isEmpty() ? Teil{.text = tr("Wer?"), .style = Kit::Text::callout, .role = Kit::Role::secondary}
                                : Teil{.text = m_felder.name, .style = Kit::Text::callout, .role = Kit::Role::primary},
        {.symbol = QStringLiteral("chevron.up.chevron.down"), .symbolPoints = 8, .role = Kit::Role::tertiary},
    });
    setAbstand(Kit::space::small);
    setInsets(Kit::space::medium, Kit::space::small);
    setFuellung(Fuellung{Kit::Role::quaternary, Kit::alpha::softFill});
}

void PersonDropdown::zeigeMenu()
{
    // exec() returns only when the menu has closed, so the local pointer keeps it alive while it
    // is open. It opens at the capsule's lower left corner.
    const std::unique_ptr<QMenu> offen = menu();
    offen->exec(mapToGlobal(QPoint(0, height())));
}

} // namespace kx
