/*
 * Shows the stored runs of one project as a scrolling column of cards and follows the store while
 * it is open. Data comes in through folgen(): it copies the runs, gets a key for each, and hands
 * the keys to the row list, which calls back to make a new card or refill a kept one. The
 * callbacks find their run through lauf(), which goes from key to position in the copy. Copy,
 * position table and key list therefore belong together and have to be replaced in one go.
 */
#include "ui/rules/FlowVerlaufView.h"

#include "base/DateText.h"
#include "model/FlowLauf.h"
#include "rules/Flows.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/Kit.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kx {

namespace {

// Upper bound on the scroll area's height; a longer history scrolls inside it.
constexpr int listenHoehe = 420;

QLabel* verlaufText(const QString& name, const QString& text, Kit::Text stil, Kit::Role role, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setFont(Kit::font(stil, parent->font()));
    Kit::setTextRole(l, role);
    return l;
}

// One entry: the rule's name and time, the trigger and the outcome.
class VerlaufKarte : public RundeFlaeche {
public:
    explicit VerlaufKarte(QWidget* parent)
        : RundeFlaeche(0.3, Kit::radius::row, parent)
        , name(verlaufText(QStringLiteral("verlaufName"), QString(), Kit::Text::body, Kit::Role::primary, this))
        , zeit(verlaufText(QStringLiteral("verlaufZeit"), QString(), Kit::Text::caption2, Kit::Role::tertiary, this))
        , ausloeser(verlaufText(QStringLiteral("verlaufAusloeser"), QString(), Kit::Text::caption, Kit::Role::secondary, this))
        , ergebnis(verlaufText(QStringLiteral("verlaufErgebnis"), QString(), Kit::Text::caption2, Kit::Role::secondary, this))
    {
        auto* spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(Kit::margins(Kit::space::large, Kit::space::medium));
        spalte->setSpacing(Kit::space::tiny);
        auto* kopf = new QHBoxLayout;
        QFont mittel = name->font();
        mittel.setWeight(QFont::Medium);
        name->setFont(mittel);
        // The name gives way to the time: the layout ignores its width, so a long name cannot push
        // zeit out of the card.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        kopf->addWidget(name, 1);
        kopf->addWidget(zeit);
        spalte->addLayout(kopf);
        ausloeser->setWordWrap(true);
        spalte->addWidget(ausloeser);
        ergebnis->setWordWrap(true);
        spalte->addWidget(ergebnis);
    }

    void zeigen(const FlowLauf& lauf)
    {
        name->setText(Flows::anzeige(lauf.flowName));
        zeit->setText(DateText().abbreviatedDateTime(lauf.zeit));
        ausloeser->setText(Flows::anzeige(lauf.ausloeser));
        ergebnis->setText(Flows::anzeige(lauf.ergebnis));
        // Roles derive from the palette: start from the inherited one.
        ergebnis->setPalette(QPalette());
        // Set for both cases because cards are refilled: one that showed a suggestion in purple
        // has to go back to secondary for an ordinary run.
        Kit::setTextRole(ergebnis, lauf.alsVorschlag ? Kit::Role::purple : Kit::Role::secondary);
    }

    QLabel* name;
    QLabel* zeit;
    QLabel* ausloeser;
    QLabel* ergebnis;
};

} // namespace

FlowVerlaufView::FlowVerlaufView(ProjectStore& projects, QString projectId, QWidget* parent)
    : SheetFrame(QStringLiteral("clock.arrow.circlepath"), tr("Flow-Verlauf"), parent, Koerper::fest)
    , m_projects(projects)
    , m_projectId(std::move(projectId))
    , m_leer(new QWidget(this))
    , m_liste(new QScrollArea(this))
    , m_karten(new ZeilenListe(
          [this](const QString& s) {
              auto* k = new VerlaufKarte(m_karten);
              k->zeigen(lauf(s));
              return k;
          },
          [this](QWidget* w, const QString& s) { static_cast<VerlaufKarte*>(w)->zeigen(lauf(s)); }))
{
    // Built on its own the sheet is modeless; oeffnen() makes it window-modal through
    // QDialog::open().
    setModal(false);
    Kit::setBlattGroesse(*this, {560, 420}, {600, 520});
    setUntertitel(tr("Jeder Lauf mit Auslöser und Ergebnis. Statuswirksames erscheint als Vorschlag im "
                     "PL-Dialog, nicht als vollzogene Änderung."));
    QVBoxLayout* spalte = inhalt();
    spalte->setSpacing(Kit::space::large);

    auto* leer = new QVBoxLayout(m_leer);
    leer->setContentsMargins(0, Kit::space::section, 0, 0);
    leer->setSpacing(Kit::space::small);
    leer->addWidget(verlaufText(QStringLiteral("leerTitel"), tr("Noch keine Läufe."), Kit::Text::body, Kit::Role::secondary, m_leer));
    QLabel* leerText = Kit::textLabel(tr("Ein Lauf entsteht, wenn ein Flow zutrifft — im Flows-Bereich „Jetzt auswerten“ drücken "
                                         "oder auf den nächsten Projektwechsel warten."),
                                      Kit::Text::caption, m_leer);
    Kit::setTextRole(leerText, Kit::Role::secondary);
    leer->addWidget(leerText);
    spalte->addWidget(m_leer);

    auto* flaeche = new QWidget(m_liste);
    auto* karten = new QVBoxLayout(flaeche);
    karten->setContentsMargins(0, 0, 0, 0);
    m_karten->setAbstand(Kit::space::medium);
    karten->addWidget(m_karten);
    karten->addStretch(1);
    m_liste->setWidget(flaeche);
    // The inner widget takes the viewport's width, so the wrapped lines fit; with the horizontal
    // bar switched off, wider content would have no bar to reach it by.
    m_liste->setWidgetResizable(true);
    m_liste->setFrameShape(QFrame::NoFrame);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setMaximumHeight(listenHoehe);
    spalte->addWidget(m_liste, 1);
    spalte->addStretch(0);
    addFertig()->setObjectName(QStringLiteral("fertigKnopf"));

    m_karten->beobachte(m_liste);
    Beobachter::projekt(m_projects, m_projectId, this, [this] { folgen(); });
    folgen();
}

// open() returns at once, without waiting for the sheet to close. The sheet deletes itself when
// finished, so a caller that keeps the pointer must expect it to go stale.
FlowVerlaufView* FlowVerlaufView::oeffnen(QWidget* parent, ProjectStore& projects, const QString& projectId)
{
    auto* blatt = new FlowVerlaufView(projects, projectId, parent);
    blatt->setAttribute(Qt::WA_DeleteOnClose);
    // Closing by a button or a key only hides a dialog; the sheet goes either way.
    connect(blatt, &QDialog::finished, blatt, &QObject::deleteLater);
    blatt->open();
    return blatt;
}

// Shown as stored: every writer puts the newest entries in front.
void FlowVerlaufView::folgen()
{
    // A project that is gone gives an empty copy, and the sheet falls back to the empty notice.
    // Cards read from the copy, so they do not depend on the store's vector staying in place.
    const Project* p = m_projects.project(m_projectId);
    m_laeufe = p ? p->flowLaeufe : std::vector<FlowLauf>{};
    std::vector<QUuid> ids;
    for (const FlowLauf& l : m_laeufe)
        ids.push_back(l.id);
    auto [schluessel, stellen] = ZeilenListe::schluesselVon(ids);
    m_stellen = std::move(stellen);
    // Comes after m_laeufe and m_stellen have been set: the list's callbacks run lauf() on the new
    // keys, which would otherwise be looked up in the old table.
    m_karten->setZeilen(std::move(schluessel));
    m_leer->setVisible(m_laeufe.empty());
    m_liste->setVisible(!m_laeufe.empty());
}

const FlowLauf& FlowVerlaufView::lauf(const QString& schluessel) const
{
    // The key must come from the latest folgen(). QHash::value() gives 0 for an unknown key, so a
    // stale one would yield the first run, and with no runs the index would be out of range.
    return m_laeufe[std::size_t(m_stellen.value(schluessel))];
}

std::vector<QWidget*> FlowVerlaufView::karten() const
{
    return m_karten->zeilen();
}

} // namespace kx
