/*
 * Draws one proposed row as a card: the title with a badge for merged rows, a line for each filled
 * role and, at the bottom, the names of the old rows behind it. The constructor builds all of it
 * in one go and reads the row and the old matrix only then; the card's own code keeps no reference
 * to either. rolle() appends to the layout the constructor has installed, so it cannot run before
 * that.
 */
#include "ui/review/RaciZeilenKarte.h"

#include "ui/kit/Kapsel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace kx {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal kapselAlpha = 0.14;
constexpr int buchstabenBreite = 12;

} // namespace

RaciZeilenKarte::RaciZeilenKarte(const RaciKonsolidierung::Zeile& zeile, const std::vector<RACIEintrag>& alt, QWidget* parent)
    : RundeFlaeche(Kit::Role::quaternary, Kit::alpha::cardFill, Kit::radius::row, parent)
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::medium));
    spalte->setSpacing(Kit::space::small);
    // A row that names no sources is treated like one with an empty list: it gets neither the
    // badge nor the origin line.
    const std::vector<qint64> quellen = zeile.quellen.value_or(std::vector<qint64>{});

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::row);
    auto* titel = Kit::textLabel(zeile.aufgabe.value_or(QString()), Kit::Text::callout, this);
    titel->setFont(Kit::bold(titel->font()));
    kopf->addWidget(titel, 1, Qt::AlignTop);
    // A single source means nothing was merged, so the badge starts at two: sources 2 and 5 give
    // "führt 2 Zeilen zusammen".
    if (quellen.size() > 1) {
        auto* kapsel = new Kapsel(this);
        kapsel->setTeile({{.text = tr("führt %1 Zeilen zusammen").arg(quellen.size()),
                           .style = Kit::Text::caption2,
                           .role = Kit::Role::accent}});
        kapsel->setInsets(Kit::space::row, Kit::space::tiny);
        kapsel->setFuellung(Kapsel::Fuellung{.role = Kit::Role::accent, .alpha = kapselAlpha});
        kapsel->setAccessibleName(kapsel->sichtbarerText());
        kopf->addWidget(kapsel, 0, Qt::AlignTop);
    }
    spalte->addLayout(kopf);

    rolle(u"R"_s, zeile.responsible);
    rolle(u"A"_s, zeile.accountable);
    rolle(u"C"_s, zeile.consulted);
    rolle(u"I"_s, zeile.informed);

    if (quellen.size() >= 2) {
        auto* aus = Kit::textLabel(herkunft(quellen, alt), Kit::Text::caption2, this);
        Kit::setTextRole(aus, Kit::Role::tertiary);
        // Caps the origin at two lines of its own font plus 2 pixels, for example 30 at a line
        // spacing of 14, so a row merged from many old ones does not stretch the card.
        aus->setMaximumHeight(QFontMetrics(aus->font()).lineSpacing() * 2 + 2);
        spalte->addWidget(aus);
    }
}

QString RaciZeilenKarte::herkunft(const std::vector<qint64>& quellen, const std::vector<RACIEintrag>& alt)
{
    QStringList namen;
    // Numbers outside the old matrix are passed over: with 4 old rows, the sources 1 and 7 name
    // row 1 alone.
    for (const qint64 nummer : quellen)
        if (nummer >= 0 && static_cast<std::size_t>(nummer) < alt.size())
            namen.append(alt[static_cast<std::size_t>(nummer)].aufgabe);
    return tr("aus: ") + namen.join(u" · "_s);
}

void RaciZeilenKarte::rolle(const QString& buchstabe, const std::optional<QString>& wert)
{
    if (!wert || wert->isEmpty())
        return;
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(Kit::space::row);
    auto* marke = Kit::textLabel(buchstabe, Kit::Text::caption, this);
    marke->setFont(Kit::bold(marke->font()));
    // The letters differ in width; a fixed column makes the values start at the same place in
    // every line.
    marke->setFixedWidth(buchstabenBreite);
    Kit::setTextRole(marke, Kit::Role::secondary);
    zeile->addWidget(marke, 0, Qt::AlignTop);
    zeile->addWidget(Kit::textLabel(*wert, Kit::Text::caption, this), 1, Qt::AlignTop);
    // The cast is unchecked and holds because the constructor installs a QVBoxLayout. Another
    // layout type there must be followed here.
    static_cast<QVBoxLayout*>(layout())->addLayout(zeile);
}

} // namespace kx
