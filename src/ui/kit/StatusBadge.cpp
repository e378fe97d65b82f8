/*
 * Turns a session status into label and colour and hands both to the capsule it derives from. The
 * constructor and later changes both go through zeigeStatus(), so text, fill and accessible name
 * change together.
 */
#include "ui/kit/StatusBadge.h"

namespace kx {

StatusBadge::StatusBadge(SessionStatus status, QWidget* parent) : Kapsel(parent), m_status(status)
{
    zeigeStatus(status);
}

QString StatusBadge::label(SessionStatus status)
{
    // Without a default case the compiler can warn about a status left out; a value outside the
    // enumerators gives an empty text here and gray in farbe().
    switch (status) {
    case SessionStatus::recording: return tr("● läuft");
    case SessionStatus::recorded: return tr("aufgenommen");
    case SessionStatus::transcribed: return tr("transkribiert");
    case SessionStatus::analyzed: return tr("fertig");
    case SessionStatus::error: return tr("Fehler");
    }
    return {};
}

Kit::Role StatusBadge::farbe(SessionStatus status)
{
    switch (status) {
    case SessionStatus::recording: return Kit::Role::red;
    case SessionStatus::recorded: return Kit::Role::gray;
    case SessionStatus::transcribed: return Kit::Role::blue;
    case SessionStatus::analyzed: return Kit::Role::green;
    case SessionStatus::error: return Kit::Role::red;
    }
    return Kit::Role::gray;
}

void StatusBadge::zeigeStatus(SessionStatus status)
{
    m_status = status;
    // One role colours text and fill alike: recorded is gray throughout, while recording and error
    // share red and differ only in their label.
    const Kit::Role role = farbe(status);
    setTeile({{.text = label(status), .style = Kit::Text::caption, .bold = true, .role = role}});
    setInsets(8, 3);
    setFuellung(Fuellung{role, Kit::alpha::capsule});
    setAccessibleName(label(status));
}

} // namespace kx
