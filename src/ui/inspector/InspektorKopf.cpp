/*
 * Shows the title, identifier, status and kind of a task and writes edits back through the path.
 * zeigen() brings in the stored state; typing, the status capsule and the kind menu send changes
 * to the store and leave it to a later zeigen() to show the outcome. Only the identifier chip has
 * a state of its own, the short "copied" mark, so it is drawn in kennungZeigen() from both
 * m_kennungText and m_kopiert.
 */
#include "ui/inspector/InspektorKopf.h"

#include "ui/kit/AktionsChip.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/GekuerztesFeld.h"
#include "ui/kit/Kit.h"
#include "ui/kit/StatusKapsel.h"
#include "ui/kit/SymbolIcon.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

using Art = ProjektAufgabe::Art;
// The order of the entries in the kind menu.
constexpr Art artReihe[] = {Art::task, Art::termin, Art::milestone, Art::topic};

} // namespace

InspektorKopf::InspektorKopf(const InspektorPfad& pfad, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_pfad(pfad)
    , m_titel(new GekuerztesFeld(this))
    , m_kennung(new Kapsel(this))
    , m_status(new StatusKapsel(ProjektAufgabeStatus::geplant, false,
                                [this](ProjektAufgabeStatus neu) {
                                    // Status changes go through Project::setStatus() and need the
                                    // whole project, hence projekt(); title and kind are plain
                                    // fields of the task and use aufgabe().
                                    const QUuid id = m_pfad.aufgabeId();
                                    m_pfad.projekt([&](Project& p) { p.setStatus(id, neu, QString(), QStringLiteral("manuell")); });
                                },
                                this))
    , m_art(new AuswahlKapsel(artName(Art::task), Kit::Role::secondary, artSymbol(Art::task), this))
    , m_artMenu(new QMenu(this))
    , m_pruef(new QLabel(this))
    , m_schliessen(new QToolButton(this))
{
    m_titel->setFrame(false);
    m_titel->setPlaceholderText(tr("Titel"));
    m_titel->setAccessibleName(tr("Titel"));
    m_titel->setFont(Kit::font(Kit::Text::headline));
    // textEdited fires for typing only, not for setText(), so filling the field from the store
    // does not write the title back.
    connect(m_titel, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_pfad.aufgabe([&](ProjektAufgabe& a) { a.titel = text; }); });

    // The cross of a window, not the filled one that beside a field reads as clearing it.
    m_schliessen->setIcon(symbolIcon(QStringLiteral("xmark")));
    m_schliessen->setAutoRaise(true);
    m_schliessen->setToolTip(tr("Schließen"));
    m_schliessen->setAccessibleName(tr("Schließen"));
    connect(m_schliessen, &QToolButton::clicked, this, std::move(onClose));

    m_kennung->setInteraktiv(true);
    m_kennung->setInsets(7, 2);
    m_kennung->setEckenRadius(5);
    m_kennung->setToolTip(tr("Kennung kopieren"));
    connect(m_kennung, &Kapsel::clicked, this, &InspektorKopf::kennungKopieren);
    // Hides the chip while there is no identifier. zeigen() redraws it only when the text differs,
    // so for a task without one this first call is what keeps the empty chip away.
    kennungZeigen();

    m_art->setToolTip(tr("Art dieses Eintrags — Termine zählen nicht als Arbeitsvorrat"));
    m_art->setMenu(m_artMenu);
    // Filled on each opening, so the check mark sits on the kind shown at that moment.
    connect(m_artMenu, &QMenu::aboutToShow, this, &InspektorKopf::artMenuFuellen);

    m_pruef->setText(tr("Prüfaufgabe"));
    m_pruef->setFont(Kit::font(Kit::Text::caption2));
    Kit::setTextRole(m_pruef, Kit::Role::teal);

    auto* zeile1 = new QHBoxLayout;
    zeile1->setSpacing(Kit::space::row);
    zeile1->addWidget(m_titel, 1, Qt::AlignTop);
    zeile1->addWidget(m_schliessen, 0, Qt::AlignTop);
    // The chips wrap in a narrow panel.
    auto* chips = new QWidget(this);
    auto* zeile2 = new FlowLayout(chips, Kit::space::medium);
    zeile2->setContentsMargins({});
    zeile2->addWidget(m_kennung);
    zeile2->addWidget(m_status);
    zeile2->addWidget(m_art);
    zeile2->addWidget(m_pruef);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::row);
    spalte->addLayout(zeile1);
    spalte->addWidget(chips);
}

// There is no default branch, so a compiler that checks switches can warn when a new kind is added
// without a name. The empty result is left for values outside the enum.
QString InspektorKopf::artName(Art art)
{
    switch (art) {
    case Art::task: return tr("Aufgabe");
    case Art::termin: return tr("Termin");
    case Art::milestone: return tr("Milestone");
    case Art::topic: return tr("Topic");
    }
    return {};
}

QString InspektorKopf::artSymbol(Art art)
{
    switch (art) {
    case Art::task: return QStringLiteral("checklist");
    case Art::termin: return QStringLiteral("calendar");
    case Art::milestone: return QStringLiteral("flag.checkered");
    case Art::topic: return QStringLiteral("circle.dashed");
    }
    return {};
}

void InspektorKopf::zeigen(const Project& project, const ProjektAufgabe& aufgabe)
{
    Eingabeschutz::zeige(m_titel, aufgabe.titel);
    const QString kennung = project.kennung(aufgabe);
    // The chip's parts are rebuilt only when the identifier has changed, not on each refresh.
    if (kennung != m_kennungText) {
        m_kennungText = kennung;
        kennungZeigen();
    }
    m_status->setStatus(aufgabe.status);
    // m_aktuelleArt starts as Art::task, so the comparison alone would skip a first task; the
    // check for an empty text makes sure that the capsule gets its label.
    if (aufgabe.art != m_aktuelleArt || m_art->sichtbarerText().isEmpty()) {
        m_aktuelleArt = aufgabe.art;
        m_art->setText(artName(aufgabe.art), artSymbol(aufgabe.art));
    }
    // The mark shows for tasks that name another one in prueftFuerId.
    m_pruef->setVisible(aufgabe.prueftFuerId.has_value());
}

void InspektorKopf::kennungZeigen()
{
    m_kennung->setVisible(!m_kennungText.isEmpty());
    // For a moment after copying, text and symbol turn green and the copy symbol becomes a check
    // mark.
    const Kit::Role farbe = m_kopiert ? Kit::Role::green : Kit::Role::secondary;
    m_kennung->setTeile({
        {.text = m_kennungText, .style = Kit::Text::caption, .bold = true, .role = farbe},
        {.symbol = m_kopiert ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"), .symbolPoints = 8, .role = farbe},
    });
    m_kennung->setFuellung(Kapsel::Fuellung{Kit::Role::quaternary, Kit::alpha::softFill});
}

void InspektorKopf::kennungKopieren()
{
    if (m_kennungText.isEmpty())
        return;
    QApplication::clipboard()->setText(m_kennungText);
    m_kopiert = true;
    kennungZeigen();
    // Back to the copy symbol after 1.5 seconds. With this as context the call is dropped if the
    // head is destroyed before.
    QTimer::singleShot(1500, this, [this] {
        m_kopiert = false;
        kennungZeigen();
    });
}

// Fills the menu first, so a caller can read the entries without opening it.
QMenu* InspektorKopf::artMenu()
{
    artMenuFuellen();
    return m_artMenu;
}

void InspektorKopf::artMenuFuellen()
{
    // Clearing deletes the old actions, which belong to the menu, and their connections with them.
    m_artMenu->clear();
    for (Art art : artReihe) {
        // The current kind carries a check mark in place of its own symbol.
        const bool aktuell = art == m_aktuelleArt;
        QAction* a = m_artMenu->addAction(symbolIcon(aktuell ? QStringLiteral("checkmark") : artSymbol(art)), artName(art));
        // The choice goes to the task alone; m_aktuelleArt and the capsule change when zeigen()
        // gets the new record. art is captured by value, as the action outlives the loop.
        connect(a, &QAction::triggered, this, [this, art] { m_pfad.aufgabe([&](ProjektAufgabe& x) { x.art = art; }); });
    }
}

} // namespace kx
