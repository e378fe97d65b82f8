/*
 * Edits the pool's billing types in place: a row renames, retires, deletes or switches a type
 * between billable and internal, and the line below adds one. Every edit copies the whole list
 * from PersonStore, changes the copy, sets it back and saves. The stores' signals lead to
 * aktualisieren(), which counts the bookings and has the rows drawn from m_arten, m_stellen and
 * m_buchungen. Bookings block a deletion; a mere selection in projects leads to a question and is
 * then cleaned out of them.
 */
#include "ui/people/AbrechnungsartenManagerView.h"

#include "base/Isoliert.h"
#include "model/TextMatch.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/people/AbrechnungsChip.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/ZeilenListe.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

// A retired row gets both the fainter fill of 0.2 and an opacity of 0.6 over the whole row, text
// and buttons included.
constexpr qreal zeilenFuellung = 0.4;
constexpr qreal stillFuellung = 0.2;
constexpr qreal stillDeckkraft = 0.6;

void setzeSymbol(QToolButton* knopf, const QString& symbol, Kit::Role role)
{
    knopf->setIcon(QIcon(symbolPixmap(symbol, Kit::symbolPixels(12), Kit::colour(role, knopf->palette()),
                                      knopf->devicePixelRatioF())));
}

} // namespace

AbrechnungsartenManagerView::AbrechnungsartenManagerView(PersonStore& personen, ProjectStore& projekte,
                                                         QWidget* parent)
    : KatalogBlatt(tr("Abrechnungsarten verwalten"), QStringLiteral("eurosign.circle"),
                   tr("Globales Basis-Set. Projekte übernehmen daraus eine Auswahl; beim Buchen einer Zeit wird eine "
                      "Art gewählt."),
                   parent)
    , m_personen(personen)
    , m_projekte(projekte)
    , m_neu(new QLineEdit(this))
    , m_neuChip(new AbrechnungsChip(true, this))
    , m_anlegen(new QPushButton(tr("Anlegen"), this))
{
    setMinimumSize(560, 420);
    auto* scroll = new QScrollArea(this);
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, Kit::space::medium, 0);
    m_liste = new ZeilenListe([this](const QString& s) { return machZeile(s); },
                              [this](QWidget* z, const QString& s) { zeigeZeile(z, s); });
    m_liste->setObjectName(QStringLiteral("artZeilen"));
    m_liste->setAbstand(Kit::space::row);
    col->addWidget(m_liste);
    col->addStretch(1);
    scroll->setWidget(box);
    m_liste->beobachte(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    inhalt()->addWidget(scroll, 1);

    auto* linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    inhalt()->addWidget(linie);

    auto* neuZeile = new QHBoxLayout;
    neuZeile->setSpacing(Kit::space::medium);
    m_neu->setObjectName(QStringLiteral("neu"));
    m_neuChip->setObjectName(QStringLiteral("neuChip"));
    m_anlegen->setObjectName(QStringLiteral("anlegen"));
    m_neu->setPlaceholderText(tr("Neue Art"));
    m_neu->setAccessibleName(tr("Neue Art"));
    m_neuChip->setToolTip(tr("Wird diese Art dem Kunden berechnet?"));
    // An auto-default button in a dialog also answers Enter pressed in another field, such as a
    // row's name; Enter in the new field has its own connection below.
    m_anlegen->setAutoDefault(false);
    neuZeile->addWidget(m_neu, 1);
    neuZeile->addWidget(m_neuChip);
    neuZeile->addWidget(m_anlegen);
    inhalt()->addLayout(neuZeile);

    // Trims as anlegen() does, so the button is off just when anlegen() would add nothing.
    const auto pruefen = [this] { m_anlegen->setEnabled(!TextMatch::horizontalGetrimmt(m_neu->text()).isEmpty()); };
    connect(m_neu, &QLineEdit::textChanged, this, pruefen);
    connect(m_neu, &QLineEdit::returnPressed, this, &AbrechnungsartenManagerView::anlegen);
    connect(m_anlegen, &QPushButton::clicked, this, &AbrechnungsartenManagerView::anlegen);
    connect(m_neuChip, &QAbstractButton::clicked, this, [this] { m_neuChip->setFakturierbar(!m_neuChip->fakturierbar()); });
    connect(&m_personen, &PersonStore::poolChanged, this, &AbrechnungsartenManagerView::aktualisieren);
    connect(&m_projekte, &ProjectStore::projectsChanged, this, &AbrechnungsartenManagerView::aktualisieren);
    pruefen();
    aktualisieren();
}

// Counts the bookings of each type over all projects, in the tasks and in the time inbox alike. A
// type without bookings has no entry, so value() gives 0 for it.
QHash<QUuid, int> AbrechnungsartenManagerView::buchungen(const ProjectStore& projekte)
{
    QHash<QUuid, int> anzahl;
    const auto zaehlen = [&](const std::vector<Taetigkeit>& liste) {
        // An entry without a type counts for none. operator[] starts a new type at 0, so two
        // entries of type A and one without a type give 2 for A.
        for (const Taetigkeit& t : liste)
            if (t.abrechnungsartId)
                ++anzahl[*t.abrechnungsartId];
    };
    for (const Project& p : projekte.projects()) {
        for (const ProjektAufgabe& a : p.aufgaben)
            zaehlen(a.taetigkeiten);
        zaehlen(p.zeitEingang);
    }
    return anzahl;
}

int AbrechnungsartenManagerView::projekte(const ProjectStore& projekte, const QUuid& artId)
{
    return int(std::count_if(projekte.projects().begin(), projekte.projects().end(), [&](const Project& p) {
        return std::find(p.abrechnungsartIds.begin(), p.abrechnungsartIds.end(), artId) != p.abrechnungsartIds.end();
    }));
}

// With 3 bookings and 2 projects both parts stand side by side; a count of 0 drops its part, and
// two zeros give an empty text.
QString AbrechnungsartenManagerView::hinweis(int buchungen, int projekte)
{
    QStringList teile;
    if (buchungen >= 1)
        teile << tr("%n Buchungen", nullptr, buchungen);
    if (projekte >= 1)
        teile << tr("%n Projekte", nullptr, projekte);
    return teile.join(QStringLiteral(" · "));
}

void AbrechnungsartenManagerView::aktualisieren()
{
    m_arten = m_personen.abrechnungsarten();
    // Counted once per refresh, as it walks through the entries of all projects. Like m_arten and
    // m_stellen it has to be in place before setZeilen(), since the row callbacks read all three.
    m_buchungen = buchungen(m_projekte);
    ZeilenListe::Schluessel schluessel = ZeilenListe::schluesselVon(m_arten, &Abrechnungsart::id);
    m_stellen = std::move(schluessel.stellen);
    m_liste->setZeilen(std::move(schluessel.liste));
}

// Builds the widgets and connections of one row; zeigeZeile() then fills in what can change. The
// object names given here are how zeigeZeile() finds the parts again.
QWidget* AbrechnungsartenManagerView::machZeile(const QString& schluessel)
{
    const Abrechnungsart& art = m_arten[std::size_t(m_stellen.value(schluessel))];
    auto* zeile = new RundeFlaeche(zeilenFuellung);
    auto* row = new QHBoxLayout(zeile);
    row->setContentsMargins(Kit::margins(Kit::space::medium, Kit::space::row));
    row->setSpacing(Kit::space::medium);
    auto* name = new QLineEdit(art.anzeigeName(), zeile);
    name->setObjectName(QStringLiteral("name"));
    name->setPlaceholderText(tr("Name"));
    name->setAccessibleName(tr("Name"));
    row->addWidget(name, 1);
    auto* chip = new AbrechnungsChip(true, zeile);
    chip->setObjectName(QStringLiteral("chip"));
    chip->setToolTip(tr("Wird diese Art dem Kunden berechnet? Ändert die €-Sicht aller künftigen Buchungen."));
    // The chips stand in a column of their own, whatever their text.
    auto* chipSpalte = new QWidget(zeile);
    chipSpalte->setFixedWidth(AbrechnungsChip::breiteste());
    auto* chipZeile = new QHBoxLayout(chipSpalte);
    chipZeile->setContentsMargins(0, 0, 0, 0);
    chipZeile->addWidget(chip);
    chipZeile->addStretch(1);
    row->addWidget(chipSpalte);
    // The underscore keeps the local from hiding the method hinweis(); with loeschen_ it matters
    // below, where a lambda calls loeschen(id).
    auto* hinweis_ = new QLabel(zeile);
    hinweis_->setObjectName(QStringLiteral("hinweis"));
    hinweis_->setFixedWidth(150);
    hinweis_->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(hinweis_, Kit::Role::tertiary);
    row->addWidget(hinweis_);
    auto* stilllegen = new QToolButton(zeile);
    stilllegen->setObjectName(QStringLiteral("stilllegen"));
    stilllegen->setAutoRaise(true);
    row->addWidget(stilllegen);
    auto* loeschen_ = new QToolButton(zeile);
    loeschen_->setObjectName(QStringLiteral("loeschen"));
    loeschen_->setAutoRaise(true);
    loeschen_->setAccessibleName(tr("Löschen"));
    row->addWidget(loeschen_);

    // The lambdas hold the id, not art: art refers into m_arten, which the next aktualisieren()
    // replaces.
    const QUuid id = art.id;
    // textEdited fires only for the user's typing, so a name set in code is not written back to
    // the store.
    connect(name, &QLineEdit::textEdited, this, [this, id](const QString& text) { umbenennen(id, text); });
    connect(chip, &QAbstractButton::clicked, this, [this, id] { umschaltenFakturierbar(id); });
    connect(stilllegen, &QToolButton::clicked, this, [this, id] { umschaltenStillgelegt(id); });
    connect(loeschen_, &QToolButton::clicked, this, [this, id] { loeschen(id); });
    zeigeZeile(zeile, schluessel);
    return zeile;
}

void AbrechnungsartenManagerView::zeigeZeile(QWidget* zeile, const QString& schluessel)
{
    const Abrechnungsart& art = m_arten[std::size_t(m_stellen.value(schluessel))];
    const int anzahl = m_buchungen.value(art.id);
    auto* flaeche = static_cast<RundeFlaeche*>(zeile);
    auto* name = zeile->findChild<QLineEdit*>(QStringLiteral("name"));
    auto* chip = zeile->findChild<AbrechnungsChip*>(QStringLiteral("chip"));
    auto* hinweis_ = zeile->findChild<QLabel*>(QStringLiteral("hinweis"));
    auto* stilllegen = zeile->findChild<QToolButton*>(QStringLiteral("stilllegen"));
    auto* loeschen = zeile->findChild<QToolButton*>(QStringLiteral("loeschen"));

    Eingabeschutz::zeige(name, art.anzeigeName());
    chip->setFakturierbar(art.fakturierbar);
    hinweis_->setText(hinweis(anzahl, projekte(m_projekte, art.id)));
    setzeSymbol(stilllegen, art.stillgelegt ? QStringLiteral("eye.slash") : QStringLiteral("eye"),
                art.stillgelegt ? Kit::Role::orange : Kit::Role::secondary);
    stilllegen->setToolTip(art.stillgelegt ? tr("Wieder anbieten")
                                             : tr("Stilllegen — bleibt an alten Buchungen lesbar, wird aber nicht mehr "
                                                  "angeboten"));
    stilllegen->setAccessibleName(art.stillgelegt ? tr("Wieder anbieten") : tr("Stilllegen"));
    // Selections in projects do not count here; loeschen() asks about them instead.
    const bool loeschbar = anzahl == 0;
    loeschen->setEnabled(loeschbar);
    setzeSymbol(loeschen, QStringLiteral("trash"), loeschbar ? Kit::Role::secondary : Kit::Role::tertiary);
    loeschen->setToolTip(loeschbar ? tr("Löschen")
                                     : tr("Nicht löschbar — es hängen Buchungen daran. Stattdessen stilllegen."));
    // A retired type stays listed, dimmed.
    flaeche->setDeckkraft(art.stillgelegt ? stillFuellung : zeilenFuellung);
    if (art.stillgelegt) {
        // setGraphicsEffect() deletes the effect it replaces, so a new one at each drawing does
        // not pile up.
        auto* effekt = new QGraphicsOpacityEffect(flaeche);
        effekt->setOpacity(stillDeckkraft);
        flaeche->setGraphicsEffect(effekt);
    } else if (flaeche->graphicsEffect()) {
        flaeche->setGraphicsEffect(nullptr);
    }
}

// The common path of the three edits to an existing type. It works on a copy of the whole list,
// since the store takes the list as one; an id no longer in the pool changes nothing and saves
// nothing.
void AbrechnungsartenManagerView::aendern(const QUuid& id, const std::function<void(Abrechnungsart&)>& aenderung)
{
    std::vector<Abrechnungsart> arten = m_personen.abrechnungsarten();
    const auto it = std::find_if(arten.begin(), arten.end(), [&](const Abrechnungsart& a) { return a.id == id; });
    if (it == arten.end())
        return;
    aenderung(*it);
    m_personen.setAbrechnungsarten(std::move(arten));
    m_personen.save();
}

void AbrechnungsartenManagerView::umbenennen(const QUuid& id, const QString& name)
{
    // Runs and saves at each keystroke; the type itself decides through gespeicherterName() what
    // is stored for the typed text.
    aendern(id, [&](Abrechnungsart& a) { a.name = a.gespeicherterName(name); });
}

void AbrechnungsartenManagerView::umschaltenFakturierbar(const QUuid& id)
{
    aendern(id, [](Abrechnungsart& a) { a.fakturierbar = !a.fakturierbar; });
}

void AbrechnungsartenManagerView::umschaltenStillgelegt(const QUuid& id)
{
    // Touches the flag alone: bookings and project selections keep referring to the type.
    aendern(id, [](Abrechnungsart& a) { a.stillgelegt = !a.stillgelegt; });
}

// Deletes in three steps: check for bookings, ask if projects have the type selected, then take it
// out of the pool and out of those projects. A type that nothing refers to goes without a
// question.
void AbrechnungsartenManagerView::loeschen(const QUuid& id)
{
    const auto& arten = m_personen.abrechnungsarten();
    const auto art = std::ranges::find(arten, id, &Abrechnungsart::id);
    // The button is the guard, but a booking may have arrived since the last drawing.
    if (art == arten.end() || buchungen(m_projekte).value(id) > 0)
        return;
    if (const int anzahl = projekte(m_projekte, id); anzahl > 0) {
        const auto antwort = ModalQuestion::ask(
            this, {.title = tr("Abrechnungsart löschen?"),
                   .text = tr("„%1“ ist in %n Projekten ausgewählt und wird dort aus der Auswahl entfernt.", nullptr, anzahl)
                               .arg(isoliert(art->name)),
                   .confirmText = tr("Löschen"),
                   .destructive = true});
        // While the question was open, a booking may have arrived.
        if (antwort != ModalQuestion::Answer::confirm || buchungen(m_projekte).value(id) > 0)
            return;
    }
    // Fetched again after the question, as the pool may have changed while it was open; arten and
    // art from above are not used past that point.
    std::vector<Abrechnungsart> rest = m_personen.abrechnungsarten();
    // Nothing erased means the type went away in the meantime, so there is nothing to save or
    // clean up.
    if (std::erase_if(rest, [&](const Abrechnungsart& a) { return a.id == id; }) == 0)
        return;
    m_personen.setAbrechnungsarten(std::move(rest));
    m_personen.save();
    auswahlBereinigen(id);
}

void AbrechnungsartenManagerView::auswahlBereinigen(const QUuid& id)
{
    // The ids are collected first and the projects changed afterwards, since aendern() works on
    // the very projects the first loop walks through.
    QStringList betroffen;
    for (const Project& p : m_projekte.projects())
        if (std::ranges::find(p.abrechnungsartIds, id) != p.abrechnungsartIds.end())
            betroffen << p.id;
    for (const QString& projectId : betroffen)
        // A project gone meanwhile offers the type no more; a refusal is named by the store's banner.
        (void)m_projekte.aendern(projectId, [&](Project& p) { return std::erase(p.abrechnungsartIds, id) > 0; });
}

void AbrechnungsartenManagerView::anlegen()
{
    const QString name = TextMatch::horizontalGetrimmt(m_neu->text());
    // Enter in the field comes here without the button, so its disabled state does not keep an
    // empty name out.
    if (name.isEmpty())
        return;
    std::vector<Abrechnungsart> arten = m_personen.abrechnungsarten();
    // The new type goes to the end of the list with an id of its own; names are not compared, so
    // two types may share one.
    arten.push_back({.id = QUuid::createUuid(), .name = name, .fakturierbar = m_neuChip->fakturierbar(), .stillgelegt = false});
    m_personen.setAbrechnungsarten(std::move(arten));
    m_personen.save();
    // Clearing fires textChanged, which disables the button again; the chip keeps its setting for
    // the next type.
    m_neu->clear();
}

} // namespace kx
