#include "ui/processes/ProzessStartenSheet.h"

#include "base/Clock.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/processes/ProzessAenderung.h"
#include "ui/processes/ProzessKategorieText.h"
#include "ui/processes/ProzessVorlagenZeile.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

QWidget* startKopf(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* zeile = new QHBoxLayout(box);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(Kit::space::medium);
    const QFont schrift = Kit::bold(Kit::font(Kit::Text::title2, box->font()));
    auto* bild = new QLabel(box);
    bild->setPixmap(symbolPixmap(QStringLiteral("arrow.triangle.branch"), QFontMetrics(schrift).height(),
                                 Kit::colour(Kit::Role::primary, box->palette()), box->devicePixelRatioF()));
    auto* titel = new QLabel(ProzessStartenSheet::tr("Prozess starten"), box);
    titel->setFont(schrift);
    zeile->addWidget(bild);
    zeile->addWidget(titel, 1);
    return box;
}

// The templates grouped by category, stored order within a category.
std::vector<const Prozessvorlage*> gruppiert(const std::vector<Prozessvorlage>& vorlagen)
{
    std::vector<const Prozessvorlage*> liste;
    for (ProzessKategorie k : ProzessKategorieText::alle())
        for (const Prozessvorlage& v : vorlagen)
            if (v.kategorie == k)
                liste.push_back(&v);
    return liste;
}

} // namespace

ProzessStartenSheet::ProzessStartenSheet(ProjectStore& projects, PersonStore& personen, QString projectId, QWidget* parent)
    : QDialog(parent)
    , m_projects(projects)
    , m_personen(personen)
    , m_projectId(std::move(projectId))
    , m_stapel(new QStackedWidget(this))
    , m_listenSeite(new QWidget(m_stapel))
    , m_leerSeite(new QWidget(m_stapel))
    , m_scroll(new QScrollArea(m_listenSeite))
    , m_liste(new QVBoxLayout)
    , m_leer(new EmptyState(m_leerSeite))
    , m_laden(new QPushButton(tr("Standardvorlagen laden"), m_leerSeite))
    , m_datum(new QDateEdit(m_listenSeite))
    , m_abbrechen(new QPushButton(tr("Abbrechen"), m_listenSeite))
    , m_starten(new QPushButton(tr("Starten"), m_listenSeite))
{
    setWindowTitle(tr("Prozess starten"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(520, 360);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::window));
    spalte->setSpacing(Kit::space::card);
    spalte->addWidget(startKopf(this));
    spalte->addWidget(m_stapel, 1);

    auto* liste = new QVBoxLayout(m_listenSeite);
    liste->setContentsMargins(0, 0, 0, 0);
    liste->setSpacing(Kit::space::card);
    auto* hinweis = Kit::textLabel(tr("Vorlage wählen — die Schritte werden als Checkliste ins Projekt kopiert."),
                                   Kit::Text::caption, m_listenSeite);
    Kit::setTextRole(hinweis, Kit::Role::secondary);
    liste->addWidget(hinweis);
    auto* inhalt = new QWidget;
    auto* inhaltSpalte = new QVBoxLayout(inhalt);
    inhaltSpalte->setContentsMargins(0, 0, 0, 0);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->setSpacing(Kit::space::medium);
    inhaltSpalte->addLayout(m_liste);
    inhaltSpalte->addStretch(1);
    m_scroll->setWidget(inhalt);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setMinimumHeight(200);
    m_scroll->setMaximumHeight(340);
    liste->addWidget(m_scroll, 1);

    auto* fuss = new QHBoxLayout;
    fuss->setSpacing(Kit::space::medium);
    auto* startLabel = new QLabel(tr("Start"), m_listenSeite);
    startLabel->setBuddy(m_datum);
    m_datum->setCalendarPopup(true);
    m_datum->setDate(Clock::now().toLocalTime().date());
    m_datum->setAccessibleName(tr("Start"));
    fuss->addWidget(startLabel);
    fuss->addWidget(m_datum);
    fuss->addStretch(1);
    m_abbrechen->setAutoDefault(false);
    fuss->addWidget(m_abbrechen);
    Kit::setProminent(m_starten);
    m_starten->setDefault(true);
    fuss->addWidget(m_starten);
    liste->addLayout(fuss);

    auto* leer = new QVBoxLayout(m_leerSeite);
    leer->setContentsMargins(0, 0, 0, 0);
    m_leer->setContent(QStringLiteral("square.on.square"), tr("Keine Vorlagen"),
                       tr("Lade die mitgelieferten Standardvorlagen oder lege eigene an."));
    m_leer->setMinimumHeight(200);
    leer->addWidget(m_leer, 1);
    Kit::setProminent(m_laden);
    m_laden->setAutoDefault(false);
    leer->addWidget(m_laden, 0, Qt::AlignHCenter);
    leer->addStretch(0);

    m_stapel->addWidget(m_listenSeite);
    m_stapel->addWidget(m_leerSeite);

    connect(m_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_starten, &QPushButton::clicked, this, &ProzessStartenSheet::starten);
    connect(m_laden, &QPushButton::clicked, &m_personen, &PersonStore::standardvorlagenLaden);
    connect(&m_personen, &PersonStore::poolChanged, this, &ProzessStartenSheet::aktualisieren);
    aktualisieren();
}

void ProzessStartenSheet::waehle(const QUuid& vorlageId)
{
    m_auswahl = vorlageId;
    for (ProzessVorlagenZeile* z : m_zeilen)
        z->setGewaehlt(z->vorlageId() == vorlageId);
    m_starten->setEnabled(true);
}

std::vector<QUuid> ProzessStartenSheet::reihenfolge() const
{
    std::vector<QUuid> ids;
    for (const ProzessVorlagenZeile* z : m_zeilen)
        ids.push_back(z->vorlageId());
    return ids;
}

bool ProzessStartenSheet::zeigtLeer() const
{
    return m_stapel->currentWidget() == m_leerSeite;
}

void ProzessStartenSheet::aktualisieren()
{
    const auto& vorlagen = m_personen.prozessvorlagen();
    for (ProzessVorlagenZeile* z : m_zeilen)
        z->deleteLater();
    m_zeilen.clear();
    for (const Prozessvorlage* v : gruppiert(vorlagen)) {
        auto* zeile = new ProzessVorlagenZeile(*v, m_scroll->widget());
        zeile->setGewaehlt(m_auswahl == v->id);
        connect(zeile, &ProzessVorlagenZeile::clicked, this, [this, id = v->id] { waehle(id); });
        m_liste->addWidget(zeile);
        m_zeilen.push_back(zeile);
    }
    m_stapel->setCurrentWidget(vorlagen.empty() ? m_leerSeite : m_listenSeite);
    m_starten->setEnabled(m_auswahl.has_value());
}

void ProzessStartenSheet::starten()
{
    const auto vorlage = m_personen.prozessvorlage(m_auswahl);
    if (!vorlage || !m_projects.project(m_projectId))
        return;
    if (ProzessAenderung::starten(m_projects, m_projectId, *vorlage, m_datum->date().startOfDay()))
        accept();
}

} // namespace kx
