/*
 * Shows a task's status as a capsule of symbol and label and, if a callback was passed, makes it a
 * button that opens a menu of the permitted next statuses. Picking an entry only calls the
 * callback; the capsule keeps its status until setStatus() is called. Its look is rebuilt as a
 * whole by aufbauen() from the status, the compact flag and the presence of the callback.
 */
#include "ui/kit/StatusKapsel.h"

#include "ui/kit/SymbolIcon.h"

#include <QMenu>

namespace kx {

namespace {

// Shared by aufbauen() and zeigtChevron(), which recognises the chevron by this name.
const QString chevronSymbol = QStringLiteral("chevron.up.chevron.down");

} // namespace

StatusKapsel::StatusKapsel(ProjektAufgabeStatus status, bool kompakt, Wechsel onWechsel, QWidget* parent)
    : Kapsel(parent)
    , m_status(status)
    , m_kompakt(kompakt)
    , m_onWechsel(std::move(onWechsel))
{
    // An empty callback leaves a mere display: no tooltip, no menu, no chevron.
    setInteraktiv(bool(m_onWechsel));
    if (m_onWechsel) {
        setToolTip(tr("Status wechseln (nur erlaubte Übergänge)"));
        connect(this, &QAbstractButton::clicked, this, &StatusKapsel::menuZeigen);
    }
    aufbauen();
}

QString StatusKapsel::symbol(ProjektAufgabeStatus status)
{
    switch (status) {
    case ProjektAufgabeStatus::geplant: return QStringLiteral("circle");
    case ProjektAufgabeStatus::imPool: return QStringLiteral("tray.circle");
    case ProjektAufgabeStatus::inBearbeitung: return QStringLiteral("circle.lefthalf.filled");
    case ProjektAufgabeStatus::inTest: return QStringLiteral("checkmark.seal");
    case ProjektAufgabeStatus::zurAbnahme: return QStringLiteral("hand.raised.circle");
    case ProjektAufgabeStatus::abgenommen: return QStringLiteral("checkmark.circle.fill");
    }
    return {};
}

Kit::Role StatusKapsel::farbe(ProjektAufgabeStatus status)
{
    switch (status) {
    case ProjektAufgabeStatus::geplant: return Kit::Role::secondary;
    case ProjektAufgabeStatus::imPool: return Kit::Role::purple;
    case ProjektAufgabeStatus::inBearbeitung: return Kit::Role::blue;
    case ProjektAufgabeStatus::inTest: return Kit::Role::yellow;
    case ProjektAufgabeStatus::zurAbnahme: return Kit::Role::orange;
    case ProjektAufgabeStatus::abgenommen: return Kit::Role::green;
    }
    return Kit::Role::secondary;
}

void StatusKapsel::setStatus(ProjektAufgabeStatus status)
{
    m_status = status;
    aufbauen();
}

bool StatusKapsel::zeigtChevron() const
{
    // back() is undefined on an empty list, hence the check before it.
    return !teile().empty() && teile().back().symbol == chevronSymbol;
}

void StatusKapsel::aufbauen()
{
    const Kit::Role role = farbe(m_status);
    // Compact imPool gives a purple symbol of 9 points with the short label and insets 6 and 2;
    // the full form takes 10 points, the long label and insets 8 and 3.
    std::vector<Teil> teile{
        {.symbol = symbol(m_status), .symbolPoints = m_kompakt ? 9.0 : 10.0, .role = role},
        {.text = m_kompakt ? kurzLabel(m_status) : uiLabel(m_status),
         .style = m_kompakt ? Kit::Text::caption2 : Kit::Text::caption,
         .role = role},
    };
    // Has to stay the last part, as zeigtChevron() looks only there.
    if (m_onWechsel)
        teile.push_back({.symbol = chevronSymbol, .symbolPoints = 7, .role = role, .alpha = Kit::alpha::chevron});
    setTeile(std::move(teile));
    setInsets(m_kompakt ? 6 : 8, m_kompakt ? 2 : 3);
    setFuellung(Fuellung{role, Kit::alpha::capsule});
}

std::unique_ptr<QMenu> StatusKapsel::wechselMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    // Worked out anew for each menu, so the entries fit the status shown at that moment.
    for (const ProjektAufgabeStatus ziel : erlaubteUebergaenge(m_status)) {
        QAction* action = menu->addAction(symbolIcon(symbol(ziel)), uiLabel(ziel));
        // The target is captured by value, because the loop variable is gone when the entry is
        // chosen.
        connect(action, &QAction::triggered, this, [this, ziel] {
            if (m_onWechsel)
                m_onWechsel(ziel);
        });
    }
    return menu;
}

void StatusKapsel::menuZeigen()
{
    const std::unique_ptr<QMenu> menu = wechselMenu();
    // Opens at the capsule's lower left corner. exec() returns only after the menu has closed, so
    // the menu outlives the choice and is deleted on leaving.
    menu->exec(mapToGlobal(QPoint(0, height())));
}

} // namespace kx
