/*
 * Turns the counts of open tasks that were left out into one head line and a list of reasons,
 * shown in two labels. setLuecke drives it all: fehlend decides whether the widget shows, kopf and
 * gruende build the texts. These three are static and work from the counts alone, so the wording
 * can be had without a widget, while zeilen reads back what the labels hold.
 */
#include "ui/steering/LueckenHinweis.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kx {

LueckenHinweis::LueckenHinweis(QWidget* parent)
    : QWidget(parent)
    , m_kopf(Kit::textLabel({}, Kit::Text::caption, this))
    , m_gruende(Kit::textLabel({}, Kit::Text::caption2, this))
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 6, 0, 0);
    spalte->setSpacing(3);
    auto* kopfZeile = new QHBoxLayout;
    kopfZeile->setSpacing(5);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbolPixmap(QStringLiteral("info.circle"), Kit::symbolPixels(11),
                                   Kit::colour(Kit::Role::secondary, palette()), devicePixelRatioF()));
    kopfZeile->addWidget(symbol);
    QFont f = m_kopf->font();
    f.setWeight(QFont::Medium);
    m_kopf->setFont(f);
    m_kopf->setWordWrap(false);
    Kit::setTextRole(m_kopf, Kit::Role::secondary);
    kopfZeile->addWidget(m_kopf);
    kopfZeile->addStretch(1);
    spalte->addLayout(kopfZeile);
    Kit::setTextRole(m_gruende, Kit::Role::tertiary);
    spalte->addWidget(m_gruende);
    // Stays hidden until setLuecke brings a count above zero.
    hide();
}

int LueckenHinweis::fehlend(const Arbeitspool::AuslastungLuecke& l)
{
    return l.ohnePlanung + l.ohnePoolLink + l.mehrdeutig + l.ohneZuordnung;
}

QString LueckenHinweis::kopf(const Arbeitspool::AuslastungLuecke& l)
{
    // The total is derived, not stored: 1 without planning and 2 without a pool link make 3
    // missing, and with 9 counted tasks the line says 3 of 12.
    return tr("%1 von %2 offenen Aufgaben fließen nicht ein").arg(fehlend(l)).arg(fehlend(l) + l.beruecksichtigt);
}

QStringList LueckenHinweis::gruende(const Arbeitspool::AuslastungLuecke& l)
{
    QStringList out;
    if (l.ohnePlanung > 0)
        out << QString::number(l.ohnePlanung)
                   + tr(" in Projekten ohne aktive Planung — im Projekt unter „Budget“ die Planung einschalten");
    if (l.ohnePoolLink > 0)
        out << QString::number(l.ohnePoolLink)
                   + tr(" mit Zuständigem ohne Pool-Verknüpfung — im Projekt-Team mit einem Mitarbeiter verbinden");
    if (l.ohneZuordnung > 0)
        out << QString::number(l.ohneZuordnung) + tr(" ohne Zuständigen");
    if (l.mehrdeutig > 0)
        out << QString::number(l.mehrdeutig) + tr(" mit mehreren Zuständigen — nicht aufgeteilt, weil der Anteil unbekannt ist");
    return out;
}

void LueckenHinweis::setLuecke(const Arbeitspool::AuslastungLuecke& luecke)
{
    // The labels are filled even when nothing is missing, so zeilen() then still returns the head
    // line of the hidden widget.
    setVisible(fehlend(luecke) != 0);
    m_kopf->setText(kopf(luecke));
    QStringList zeilen;
    for (const QString& g : gruende(luecke))
        zeilen << QStringLiteral("· ") + g;
    m_gruende->setText(zeilen.join(u'\n'));
}

QStringList LueckenHinweis::zeilen() const
{
    QStringList out{m_kopf->text()};
    // Splitting an empty string would give one empty entry, so without reasons the list ends after
    // the head line.
    if (!m_gruende->text().isEmpty())
        out += m_gruende->text().split(u'\n');
    return out;
}

} // namespace kx
