#include "ui/people/AbrechnungsartenManagerView.h"

#include "model/TextMatch.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/people/AbrechnungsChip.h"
#include "ui/kit/RundeFlaeche.h"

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
    , m_liste(new QVBoxLayout)
    , m_neu(new QLineEdit(this))
    , m_neuChip(new AbrechnungsChip(true, this))
    , m_anlegen(new QPushButton(tr("Anlegen"), this))
{
    setMinimumSize(560, 420);
    auto* scroll = new QScrollArea(this);
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, Kit::space::medium, 0);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->setSpacing(Kit::space::row);
    col->addLayout(m_liste);
    col->addStretch(1);
    scroll->setWidget(box);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    inhalt()->addWidget(scroll, 1);

    auto* linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    inhalt()->addWidget(linie);

    auto* neuZeile = new QHBoxLayout;
    neuZeile->setSpacing(Kit::space::medium);
    m_neu->setPlaceholderText(tr("Neue Art"));
    m_neu->setAccessibleName(tr("Neue Art"));
    m_neuChip->setToolTip(tr("Wird diese Art dem Kunden berechnet?"));
    m_anlegen->setAutoDefault(false);
    neuZeile->addWidget(m_neu, 1);
    neuZeile->addWidget(m_neuChip);
    neuZeile->addWidget(m_anlegen);
    inhalt()->addLayout(neuZeile);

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

QHash<QUuid, int> AbrechnungsartenManagerView::buchungen(const ProjectStore& projekte)
{
    QHash<QUuid, int> anzahl;
    const auto zaehlen = [&](const std::vector<Taetigkeit>& liste) {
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

QString AbrechnungsartenManagerView::hinweis(int buchungen, int projekte)
{
    QStringList teile;
    if (buchungen >= 1)
        teile << tr("%1 Buchung(en)").arg(buchungen);
    if (projekte >= 1)
        teile << tr("%1 Projekt(e)").arg(projekte);
    return teile.join(QStringLiteral(" · "));
}

void AbrechnungsartenManagerView::aktualisieren()
{
    const auto& arten = m_personen.abrechnungsarten();
    const bool gleich = std::equal(arten.begin(), arten.end(), m_zeilen.begin(), m_zeilen.end(),
                                   [](const Abrechnungsart& a, const Zeile& z) { return a.id == z.id; });
    if (!gleich) {
        for (const Zeile& z : m_zeilen)
            z.widget->deleteLater();
        m_zeilen.clear();
        for (const Abrechnungsart& a : arten) {
            m_zeilen.push_back(baueZeile(a));
            m_liste->addWidget(m_zeilen.back().widget);
        }
    }
    const QHash<QUuid, int> anzahl = buchungen(m_projekte);
    for (std::size_t i = 0; i < arten.size(); ++i)
        zeigeZeile(m_zeilen[i], arten[i], anzahl.value(arten[i].id));
}

AbrechnungsartenManagerView::Zeile AbrechnungsartenManagerView::baueZeile(const Abrechnungsart& art)
{
    Zeile z{.id = art.id, .widget = new RundeFlaeche(zeilenFuellung)};
    auto* row = new QHBoxLayout(z.widget);
    row->setContentsMargins(Kit::margins(Kit::space::medium, Kit::space::row));
    row->setSpacing(Kit::space::medium);
    z.name = new QLineEdit(art.name, z.widget);
    z.name->setPlaceholderText(tr("Name"));
    z.name->setAccessibleName(tr("Name"));
    row->addWidget(z.name, 1);
    z.chip = new AbrechnungsChip(true, z.widget);
    z.chip->setToolTip(tr("Wird diese Art dem Kunden berechnet? Ändert die €-Sicht aller künftigen Buchungen."));
    // The chips stand in a column of their own, whatever their text.
    auto* chipSpalte = new QWidget(z.widget);
    chipSpalte->setFixedWidth(AbrechnungsChip::breiteste());
    auto* chipZeile = new QHBoxLayout(chipSpalte);
    chipZeile->setContentsMargins(0, 0, 0, 0);
    chipZeile->addWidget(z.chip);
    chipZeile->addStretch(1);
    row->addWidget(chipSpalte);
    z.hinweis = new QLabel(z.widget);
    z.hinweis->setFixedWidth(150);
    z.hinweis->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(z.hinweis, Kit::Role::tertiary);
    row->addWidget(z.hinweis);
    z.stilllegen = new QToolButton(z.widget);
    z.stilllegen->setAutoRaise(true);
    row->addWidget(z.stilllegen);
    z.loeschen = new QToolButton(z.widget);
    z.loeschen->setAutoRaise(true);
    z.loeschen->setAccessibleName(tr("Löschen"));
    row->addWidget(z.loeschen);

    const QUuid id = art.id;
    connect(z.name, &QLineEdit::textEdited, this, [this, id](const QString& text) { umbenennen(id, text); });
    connect(z.chip, &QAbstractButton::clicked, this, [this, id] { umschaltenFakturierbar(id); });
    connect(z.stilllegen, &QToolButton::clicked, this, [this, id] { umschaltenStillgelegt(id); });
    connect(z.loeschen, &QToolButton::clicked, this, [this, id] { loeschen(id); });
    return z;
}

void AbrechnungsartenManagerView::zeigeZeile(const Zeile& z, const Abrechnungsart& art, int anzahlBuchungen)
{
    if (z.name->text() != art.name && !z.name->hasFocus())
        z.name->setText(art.name);
    z.chip->setFakturierbar(art.fakturierbar);
    z.hinweis->setText(hinweis(anzahlBuchungen, projekte(m_projekte, art.id)));
    setzeSymbol(z.stilllegen, art.stillgelegt ? QStringLiteral("eye.slash") : QStringLiteral("eye"),
                art.stillgelegt ? Kit::Role::orange : Kit::Role::secondary);
    z.stilllegen->setToolTip(art.stillgelegt ? tr("Wieder anbieten")
                                             : tr("Stilllegen — bleibt an alten Buchungen lesbar, wird aber nicht mehr "
                                                  "angeboten"));
    z.stilllegen->setAccessibleName(art.stillgelegt ? tr("Wieder anbieten") : tr("Stilllegen"));
    const bool loeschbar = anzahlBuchungen == 0;
    z.loeschen->setEnabled(loeschbar);
    setzeSymbol(z.loeschen, QStringLiteral("trash"), loeschbar ? Kit::Role::secondary : Kit::Role::tertiary);
    z.loeschen->setToolTip(loeschbar ? tr("Löschen")
                                     : tr("Nicht löschbar — es hängen Buchungen daran. Stattdessen stilllegen."));
    // A retired type stays listed, dimmed.
    z.widget->setDeckkraft(art.stillgelegt ? stillFuellung : zeilenFuellung);
    if (art.stillgelegt) {
        auto* effekt = new QGraphicsOpacityEffect(z.widget);
        effekt->setOpacity(stillDeckkraft);
        z.widget->setGraphicsEffect(effekt);
    } else if (z.widget->graphicsEffect()) {
        z.widget->setGraphicsEffect(nullptr);
    }
}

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
    aendern(id, [&](Abrechnungsart& a) { a.name = name; });
}

void AbrechnungsartenManagerView::umschaltenFakturierbar(const QUuid& id)
{
    aendern(id, [](Abrechnungsart& a) { a.fakturierbar = !a.fakturierbar; });
}

void AbrechnungsartenManagerView::umschaltenStillgelegt(const QUuid& id)
{
    aendern(id, [](Abrechnungsart& a) { a.stillgelegt = !a.stillgelegt; });
}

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
                   .text = tr("„%1“ ist in %2 Projekt(en) ausgewählt und wird dort aus der Auswahl entfernt.")
                               .arg(art->name)
                               .arg(anzahl),
                   .confirmText = tr("Löschen"),
                   .destructive = true});
        // While the question was open, a booking may have arrived.
        if (antwort != ModalQuestion::Answer::confirm || buchungen(m_projekte).value(id) > 0)
            return;
    }
    std::vector<Abrechnungsart> rest = m_personen.abrechnungsarten();
    if (std::erase_if(rest, [&](const Abrechnungsart& a) { return a.id == id; }) == 0)
        return;
    m_personen.setAbrechnungsarten(std::move(rest));
    m_personen.save();
    auswahlBereinigen(id);
}

void AbrechnungsartenManagerView::auswahlBereinigen(const QUuid& id)
{
    QStringList betroffen;
    for (const Project& p : m_projekte.projects())
        if (std::ranges::find(p.abrechnungsartIds, id) != p.abrechnungsartIds.end())
            betroffen << p.id;
    for (const QString& projectId : betroffen)
        m_projekte.aendern(projectId, [&](Project& p) { return std::erase(p.abrechnungsartIds, id) > 0; });
}

void AbrechnungsartenManagerView::anlegen()
{
    const QString name = TextMatch::horizontalGetrimmt(m_neu->text());
    if (name.isEmpty())
        return;
    std::vector<Abrechnungsart> arten = m_personen.abrechnungsarten();
    arten.push_back({.id = QUuid::createUuid(), .name = name, .fakturierbar = m_neuChip->fakturierbar(), .stillgelegt = false});
    m_personen.setAbrechnungsarten(std::move(arten));
    m_personen.save();
    m_neu->clear();
}

} // namespace kx
