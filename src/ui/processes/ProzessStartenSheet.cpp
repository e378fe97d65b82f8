/*
 * Lets the user choose a process template and a start day and starts the process in a project.
 * aktualisieren reads the templates from the person store, sorts them by category and passes their
 * keys to the list, whose callbacks find each template again through vorlage(). The chosen
 * template is remembered by id in m_auswahl, and rows mark themselves by comparing with it. When
 * the store reports a changed pool, all of this is built again. starten looks the template up once
 * more and closes the sheet if the start succeeds.
 */
#include "ui/processes/ProzessStartenSheet.h"

#include "base/Clock.h"
#include "base/Tageswechsel.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/DatumFeld.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/processes/ProzessAenderung.h"
#include "ui/processes/ProzessKategorieText.h"
#include "ui/processes/ProzessVorlagenZeile.h"
#include "ui/kit/NichtUebernommen.h"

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

// The templates grouped by category, stored order within a category.
std::vector<const Prozessvorlage*> gruppiert(const std::vector<Prozessvorlage>& vorlagen)
{
    // Holds pointers to the elements of the given vector, so they are valid just as long as that
    // vector is unchanged. Stored as review A, onboarding B, review C, the result is B, A, C.
    std::vector<const Prozessvorlage*> liste;
    for (ProzessKategorie k : ProzessKategorieText::alle())
        for (const Prozessvorlage& v : vorlagen)
            if (v.kategorie == k)
                liste.push_back(&v);
    return liste;
}

} // namespace

ProzessStartenSheet::ProzessStartenSheet(ProjectStore& projects, PersonStore& personen, QString projectId,
                                         QWidget* parent)
    : SheetFrame(QStringLiteral("arrow.triangle.branch"), tr("Prozess starten"), parent, Koerper::fest)
    , m_projects(projects)
    , m_personen(personen)
    , m_projectId(std::move(projectId))
    , m_stapel(new QStackedWidget(this))
    , m_listenSeite(new QWidget(m_stapel))
    , m_leerSeite(new QWidget(m_stapel))
    , m_scroll(new QScrollArea(m_listenSeite))
    , m_liste(new ZeilenListe(
          [this](const QString& s) {
              auto* zeile = new ProzessVorlagenZeile(vorlage(s));
              connect(zeile, &ProzessVorlagenZeile::clicked, this, [this, id = zeile->vorlageId()] { waehle(id); });
              // Rows can be made after the choice was made, so a new one takes its mark from
              // m_auswahl here. With no choice yet the comparison is false.
              zeile->setGewaehlt(m_auswahl == zeile->vorlageId());
              return zeile;
          },
          [this](QWidget* w, const QString& s) {
              // The cast holds because the function above makes the rows of this list.
              auto* zeile = static_cast<ProzessVorlagenZeile*>(w);
              zeile->zeigen(vorlage(s));
              zeile->setGewaehlt(m_auswahl == zeile->vorlageId());
          }))
    , m_leer(new EmptyState(m_leerSeite))
    , m_laden(new QPushButton(tr("Standardvorlagen laden"), m_leerSeite))
    , m_start(new QWidget(this))
    , m_datum(new DatumFeld(Uebernahme::jeAenderung, m_start))
    , m_abbrechen(addAbbrechen())
    , m_starten(addBestaetigen(tr("Starten")))
{
    setModal(false);
    // Blocks the parent window but not the rest of the program. It must follow setModal(false),
    // which would reset the modality.
    setWindowModality(Qt::WindowModal);
    // Only a width: a height set here would let the sheet be lower than its parts need, and they would overlap.
    setMinimumWidth(520);
    setUntertitel(tr("Vorlage wählen — die Schritte werden als Checkliste ins Projekt kopiert."));
    inhalt()->addWidget(m_stapel, 1);

    auto* liste = new QVBoxLayout(m_listenSeite);
    liste->setContentsMargins(0, 0, 0, 0);
    // Has no parent yet; setWidget below hands it to the scroll area, which then owns it.
    auto* flaeche = new QWidget;
    auto* flaecheSpalte = new QVBoxLayout(flaeche);
    flaecheSpalte->setContentsMargins(0, 0, 0, 0);
    m_liste->setAbstand(Kit::space::medium);
    flaecheSpalte->addWidget(m_liste);
    // The stretch keeps a short list at the top instead of spreading its rows over the height.
    flaecheSpalte->addStretch(1);
    m_scroll->setWidget(flaeche);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setMinimumHeight(200);
    // No Tab stop of its own, where no ring shows: its rows scroll it to themselves.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setMaximumHeight(340);
    m_liste->beobachte(m_scroll);
    liste->addWidget(m_scroll, 1);

    // The start day stands beside the buttons that use it.
    auto* start = new QHBoxLayout(m_start);
    start->setContentsMargins(Kit::space::card, 0, 0, 0);
    start->setSpacing(Kit::space::medium);
    auto* startLabel = new QLabel(tr("Start"), m_start);
    startLabel->setBuddy(m_datum);
    m_datum->setCalendarPopup(true);
    m_datum->zeigen(Clock::now().toLocalTime().date());
    m_datum->setAccessibleName(tr("Start"));
    start->addWidget(startLabel);
    start->addWidget(m_datum);
    addFussWidget(m_start);

    auto* leer = new QVBoxLayout(m_leerSeite);
    leer->setContentsMargins(0, 0, 0, 0);
    m_leer->setContent(QStringLiteral("square.on.square"), tr("Keine Vorlagen"),
                       tr("Lade die mitgelieferten Standardvorlagen oder lege eigene an."));
    m_leer->setMinimumHeight(200);
    leer->addWidget(m_leer, 1);
    Kit::setProminent(m_laden);
    // Keeps Return from pressing this button just because it lies in a dialog, where push buttons
    // are otherwise made automatic defaults.
    m_laden->setAutoDefault(false);
    leer->addWidget(m_laden, 0, Qt::AlignHCenter);
    leer->addStretch(0);

    m_stapel->addWidget(m_listenSeite);
    m_stapel->addWidget(m_leerSeite);

    connect(m_starten, &QPushButton::clicked, this, &ProzessStartenSheet::starten);
    // The store does the loading, and the sheet doesn't change its page here; that happens in
    // aktualisieren when poolChanged arrives.
    connect(m_laden, &QPushButton::clicked, &m_personen, &PersonStore::standardvorlagenLaden);
    connect(&m_personen, &PersonStore::poolChanged, this, &ProzessStartenSheet::aktualisieren);
    // Open over midnight, a start still on the day that ended is today's, as a fresh sheet's is.
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, this, [this](const QDate& geendet) {
        if (m_datum->date() == geendet)
            m_datum->zeigen(Clock::now().toLocalTime().date());
    });
    // Comes last because it writes to the pages, the start row and the buttons, which must all be
    // set up by then.
    aktualisieren();
}

// The key must come from the latest aktualisieren, as value() gives place 0 for an unknown one.
// The reference leads into the person store's list and shouldn't be kept.
const Prozessvorlage& ProzessStartenSheet::vorlage(const QString& schluessel) const
{
    return *m_vorlagen[std::size_t(m_stellen.value(schluessel))];
}

// Sets the mark on the rows that exist and clears it on the others; rows made later read it from
// m_auswahl. From the first choice on, the start button can be used.
void ProzessStartenSheet::waehle(const QUuid& vorlageId)
{
    m_auswahl = vorlageId;
    for (ProzessVorlagenZeile* z : zeilen())
        z->setGewaehlt(z->vorlageId() == vorlageId);
    m_starten->setEnabled(true);
}

std::vector<ProzessVorlagenZeile*> ProzessStartenSheet::zeilen() const
{
    std::vector<ProzessVorlagenZeile*> out;
    for (QWidget* w : m_liste->zeilen())
        out.push_back(static_cast<ProzessVorlagenZeile*>(w));
    return out;
}

// Taken from the sorted templates and not from the row widgets, so it is complete even if some
// rows haven't been made yet.
std::vector<QUuid> ProzessStartenSheet::reihenfolge() const
{
    std::vector<QUuid> ids;
    for (const Prozessvorlage* v : m_vorlagen)
        ids.push_back(v->id);
    return ids;
}

bool ProzessStartenSheet::zeigtLeer() const
{
    return m_stapel->currentWidget() == m_leerSeite;
}

void ProzessStartenSheet::aktualisieren()
{
    // Must stay a reference: m_vorlagen keeps pointers to these elements beyond this function, and
    // a local copy would leave them dangling.
    const auto& vorlagen = m_personen.prozessvorlagen();
    m_vorlagen = gruppiert(vorlagen);
    std::vector<QUuid> ids;
    for (const Prozessvorlage* v : m_vorlagen)
        ids.push_back(v->id);
    auto [schluessel, stellen] = ZeilenListe::schluesselVon(ids);
    // Templates and places must both be new before setZeilen, because the row callbacks go through
    // vorlage(), which reads the two together.
    m_stellen = std::move(stellen);
    m_liste->setZeilen(std::move(schluessel));
    const bool leer = vorlagen.empty();
    m_stapel->setCurrentWidget(leer ? m_leerSeite : m_listenSeite);
    // With nothing to start there is nothing to confirm or cancel.
    m_start->setVisible(!leer);
    m_abbrechen->setVisible(!leer);
    m_starten->setVisible(!leer);
    // An earlier choice survives a change of the pool, so the button stays usable without choosing
    // again.
    m_starten->setEnabled(m_auswahl.has_value());
}

void ProzessStartenSheet::starten()
{
    // The chosen template or the project may have gone since the choice was made. The sheet then
    // stays open and nothing is started.
    const auto vorlage = m_personen.prozessvorlage(m_auswahl);
    if (!vorlage || !m_projects.project(m_projectId))
        return;
    // The process begins at the start of the chosen day, not at the time of the click. If the
    // store refuses, the sheet stays open with the reason shown, so that the choice isn't lost.
    if (ProzessAenderung::starten(m_projects, m_projectId, *vorlage, m_datum->date().startOfDay()))
        accept();
    else
        meldung()->showMessage(MessageBar::Kind::error, NichtUebernommen::text(m_projects));
}

} // namespace kx
