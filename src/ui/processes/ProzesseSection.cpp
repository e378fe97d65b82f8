/*
 * Shows the processes of one project as a column of cards under a header with two buttons, or a
 * prompt to start the first one. The constructor builds the widgets once; after that folgen()
 * alone decides what is visible, first directly and then through the project observer. It reduces
 * the project to an ordered list of process ids, from which the card list asks neueKarte() for
 * cards. The two sheets are opened without blocking, and whatever they change in the project
 * returns through the observer, not through a result.
 */
#include "ui/processes/ProzesseSection.h"

#include "stores/ProjectStore.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/processes/ProzessAenderung.h"
#include "ui/processes/ProzessKarte.h"
#include "ui/processes/ProzessStartenSheet.h"
#include "ui/processes/ProzessvorlagenView.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

namespace {

// Takes the parent's font as the base, so the parent must already be constructed as a widget. With
// auto-default off, Return in a surrounding dialog does not press the button.
QPushButton* kopfKnopf(const QString& text, const QString& symbol, QWidget* parent)
{
    auto* knopf = new QPushButton(symbolIcon(symbol), text, parent);
    knopf->setFont(Kit::font(Kit::Text::callout, parent->font()));
    knopf->setAutoDefault(false);
    return knopf;
}

} // namespace

ProzesseSection::ProzesseSection(ProjectStore& projects, PersonStore& personen, QString projectId, QWidget* parent)
    : QWidget(parent)
    , m_projects(projects)
    , m_personen(personen)
    , m_projectId(std::move(projectId))
    , m_starten(kopfKnopf(tr("Ablauf starten"), QStringLiteral("plus"), this))
    , m_vorlagen(kopfKnopf(tr("Vorlagen bearbeiten"), QStringLiteral("square.on.square"), this))
    , m_leer(new QWidget(this))
    , m_leerText(new EmptyState(m_leer))
    , m_leerStarten(new QPushButton(tr("Prozess starten"), m_leer))
    , m_karten(new ZeilenListe([this](const QString& s) { return neueKarte(s); },
                               [](QWidget* karte, const QString&) { static_cast<ProzessKarte*>(karte)->aktualisieren(); },
                               this))
{
    // The widgets were created in the initialiser list in the order of their declaration, which
    // matters because m_leer is the parent of the empty state's text and button. The card list's
    // refresh callback ignores the key, since a card looks up its own process.
    m_starten->setObjectName(QStringLiteral("ablaufStarten"));
    m_vorlagen->setObjectName(QStringLiteral("vorlagenBearbeiten"));
    m_leer->setObjectName(QStringLiteral("keinProzess"));
    m_leerStarten->setObjectName(QStringLiteral("prozessStarten"));
    m_karten->setObjectName(QStringLiteral("prozessKarten"));
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::panel);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::medium);
    Kit::setProminent(m_starten);
    kopf->addWidget(m_starten);
    kopf->addWidget(m_vorlagen);
    kopf->addStretch(1);
    spalte->addLayout(kopf);

    auto* leerSpalte = new QVBoxLayout(m_leer);
    leerSpalte->setContentsMargins(0, 0, 0, Kit::space::section);
    m_leerText->setContent(QStringLiteral("arrow.triangle.branch"), tr("Noch kein Prozess"),
                           tr("Starte einen Prozess aus einer Vorlage, z. B. Projekt-Onboarding."));
    leerSpalte->addWidget(m_leerText, 1);
    Kit::setProminent(m_leerStarten);
    m_leerStarten->setAutoDefault(false);
    leerSpalte->addWidget(m_leerStarten, 0, Qt::AlignHCenter);
    m_leer->setMinimumHeight(200);
    spalte->addWidget(m_leer);

    spalte->addWidget(m_karten);
    spalte->addStretch(1);

    connect(m_starten, &QPushButton::clicked, this, &ProzesseSection::zeigeStart);
    connect(m_leerStarten, &QPushButton::clicked, this, &ProzesseSection::zeigeStart);
    connect(m_vorlagen, &QPushButton::clicked, this, &ProzesseSection::zeigeVorlagen);
    // The first fill is done by hand, so the section is complete before any change is reported.
    folgen();
    Beobachter::projekt(m_projects, m_projectId, this, [this] { folgen(); });
}

// Three cases arise: a project with processes shows cards, a project without any shows the empty
// state, and an unknown project shows neither, as its id list stays empty and projekt is null.
void ProzesseSection::folgen()
{
    const Project* projekt = m_projects.project(m_projectId);
    std::vector<QUuid> ids;
    if (projekt)
        for (const ProzessInstanz* i : ProzessAenderung::reihenfolge(*projekt))
            ids.push_back(i->id);
    m_leer->setVisible(projekt && ids.empty());
    // Cards are kept by process id, so each keeps whether it is expanded.
    m_karten->setZeilen(ZeilenListe::schluesselVon(ids).liste);
}

// The card gets the process id instead of a pointer to the process, so it does not depend on where
// the project stores it. Its request to open a task is passed straight on as this section's own
// signal.
QWidget* ProzesseSection::neueKarte(const QString& schluessel)
{
    const QUuid id = ZeilenListe::idVon(schluessel);
    auto* karte = new ProzessKarte(m_projects, m_projectId, id, m_karten);
    connect(karte, &ProzessKarte::aufgabeOeffnen, this, &ProzesseSection::aufgabeOeffnen);
    return karte;
}

// A second click while the sheet is open does nothing. The sheet deletes itself on closing and the
// QPointer then turns null; the visibility check covers a sheet that is closed but not yet
// deleted. open() returns at once, so nothing after it may count on a choice having been made.
void ProzesseSection::zeigeStart()
{
    if (m_startBlatt && m_startBlatt->isVisible())
        return;
    m_startBlatt = new ProzessStartenSheet(m_projects, m_personen, m_projectId, this);
    m_startBlatt->setObjectName(QStringLiteral("startBlatt"));
    m_startBlatt->setAttribute(Qt::WA_DeleteOnClose);
    m_startBlatt->open();
}

// Works like zeigeStart(), except that alsBlatt() has already set the sheet to delete itself on
// closing.
void ProzesseSection::zeigeVorlagen()
{
    if (m_vorlagenBlatt && m_vorlagenBlatt->isVisible())
        return;
    m_vorlagenBlatt = ProzessvorlagenView::alsBlatt(m_personen, this);
    m_vorlagenBlatt->setObjectName(QStringLiteral("vorlagenBlatt"));
    m_vorlagenBlatt->open();
}

} // namespace kx
