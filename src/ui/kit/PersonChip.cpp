/*
 * Builds the capsule's parts from a name, the external flag and an optional warning, and derives
 * the shorter forms of a name.
 */
#include "ui/kit/PersonChip.h"

namespace kx {

PersonChip::PersonChip(const QString& name, bool extern_, std::optional<QString> warnung, QWidget* parent)
    : Kapsel(parent)
{
    const Kit::Role vorne = name.isEmpty() ? Kit::Role::orange : Kit::Role::secondary;
    std::vector<Teil> teile{
        {.symbol = extern_ ? QStringLiteral("person.badge.clock") : QStringLiteral("person.fill"), .role = vorne},
        {.text = name.isEmpty() ? tr("— wer?") : name, .style = Kit::Text::caption2, .role = vorne},
    };
    if (warnung)
        teile.push_back({.text = *warnung, .style = Kit::Text::caption2, .bold = true, .role = Kit::Role::red});
    setTeile(std::move(teile));
    setInsets(6, 2);
    setFuellung(Fuellung{Kit::Role::quaternary, Kit::alpha::softFill});
    if (extern_)
        setRand(Rand{Kit::Role::secondary, Kit::alpha::dashedBorder, true});
}

QStringList PersonChip::kurzformen(const QString& name)
{
    const QStringList teile = name.split(u' ', Qt::SkipEmptyParts);
    // A single word has no shorter form, and an empty name comes back as the one entry.
    if (teile.size() < 2)
        return {name};
    QString kuerzel;
    for (const QString& teil : teile)
        kuerzel += teil.front();
    // Middle words count only in the initials: "Eva von Ort" gives "E. Ort" and "EvO".
    return {name, teile.front().front() + QStringLiteral(". ") + teile.back(), kuerzel};
}

} // namespace kx
