/*
 * Shows a task's bookings and writes edits back through m_pfad. zeigen pushes data in: it
 * refreshes the totals, then the rows if entries or offer changed. The rows hold no entry of their
 * own from here but callbacks bound to an id, which lead to lesen, schreiben and loeschen on the
 * live task. Edits, the button included, change only the task; the list of rows follows with the
 * next zeigen.
 */
#include "ui/inspector/TaetigkeitenBlock.h"

#include "base/ZahlText.h"
#include "model/InspektorRegeln.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "time/Zuordnung.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/time/TaetigkeitZeile.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

namespace R = InspektorRegeln;

// The path, the person store and the sync engine are kept as references and must outlive the
// block. onAnhang is called without a check for an empty function, so a callable one has to be
// passed.
TaetigkeitenBlock::TaetigkeitenBlock(const InspektorPfad& pfad, PersonStore& personen, SyncEngine& sync,
                                     std::function<void(const QUuid&)> onAnhang, QWidget* parent)
    : QWidget(parent)
    , m_pfad(pfad)
    , m_personen(personen)
    , m_sync(sync)
    , m_onAnhang(std::move(onAnhang))
    , m_summenZeile(Kit::textLabel(QString(), Kit::Text::caption, this))
    , m_trenner(new QFrame(this))
    , m_zeilen(new ZeilenListe([this](const QString& s) { return machZeile(s); },
                               [this](QWidget* zeile, const QString&) {
                                   // A kept row is handed just the new offer; its entry it reaches
                                   // through the callbacks machZeile gave it.
                                   static_cast<TaetigkeitZeile*>(zeile)->setAngebot(m_angebot);
                               },
                               this))
    , m_erfassen(new QPushButton(symbolIcon(QStringLiteral("plus.circle")), tr("Tätigkeit erfassen"), this))
    , m_stundenProTag(Kit::textLabel(QString(), Kit::Text::caption2, this))
{
    m_summenZeile->setTextFormat(Qt::RichText);
    m_trenner->setObjectName(QStringLiteral("taetigkeitenTrenner"));
    m_trenner->setFrameShape(QFrame::HLine);
    m_trenner->setFrameShadow(QFrame::Sunken);
    m_zeilen->setObjectName(QStringLiteral("taetigkeiten"));
    m_zeilen->setAbstand(Kit::space::small);
    m_erfassen->setObjectName(QStringLiteral("taetigkeitErfassen"));
    m_stundenProTag->setObjectName(QStringLiteral("stundenProTag"));
    m_erfassen->setFlat(true);
    m_erfassen->setFont(Kit::font(Kit::Text::callout));
    Kit::setTextRole(m_erfassen, Kit::Role::accent);
    Kit::setTextRole(m_stundenProTag, Kit::Role::tertiary);
    connect(m_erfassen, &QPushButton::clicked, this, &TaetigkeitenBlock::erfassen);

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::medium);
    spalte->addWidget(m_summenZeile);
    spalte->addWidget(m_trenner);
    spalte->addWidget(m_zeilen);
    spalte->addWidget(m_erfassen, 0, Qt::AlignLeft);
    spalte->addWidget(m_stundenProTag);
}

// Cheap to call on each change of the task: the totals and the rows each compare with what they
// last showed before they touch their widgets.
void TaetigkeitenBlock::zeigen(const Project* project, const ProjektAufgabe& aufgabe)
{
    summenZeigen(project, aufgabe);
    m_trenner->setVisible(!aufgabe.taetigkeiten.empty());
    m_stundenProTag->setText(tr("Std/Tag: ") + ZahlText::stunden(R::stundenProTag(project), 1)
                             + tr(" — Summe der Stunden ergibt die genutzten PT."));

    const auto& alle = m_personen.abrechnungsarten();
    const auto& konto = m_sync.kontoAktuell();
    // Without an account there is no id to match to a person, and without a project its own
    // billing types are empty, while the full list in alle is still passed along.
    TaetigkeitZeile::Angebot angebot{m_personen.personen(),
                                     Zuordnung::person(konto ? std::optional(konto->benutzerId) : std::nullopt, m_personen.personen()),
                                     project ? project->abrechnungsarten(alle) : std::vector<Abrechnungsart>{}, alle};
    // A key in another field of the task leaves the rows as they are: each
    // refresh lays out and measures every row's texts again.
    if (m_gezeigt == aufgabe.taetigkeiten && angebot == m_angebot)
        return;
    // An unset m_gezeigt equals no list, not even an empty one, so the first call gets here in any
    // case. m_angebot has to be stored before setZeilen, because the callbacks for new and kept
    // rows both read it.
    m_gezeigt = aufgabe.taetigkeiten;
    m_angebot = std::move(angebot);
    // Rows stay bound to their entry's id; only new entries get a new row.
    m_zeilen->setZeilen(ZeilenListe::schluesselVon(R::taetigkeitenGeordnet(aufgabe), &Taetigkeit::id).liste);
}

QWidget* TaetigkeitenBlock::machZeile(const QString& schluessel)
{
    // The id is captured by value, so the callbacks stay valid when the entries move in the task's
    // vector. They also hold this, which works because the row is a child of m_zeilen and so goes
    // away with the block.
    const QUuid id = ZeilenListe::idVon(schluessel);
    auto* zeile = new TaetigkeitZeile({[this, id] { return lesen(id); }, [this, id](const Taetigkeit& t) { schreiben(id, t); }},
                                      m_angebot, [this, id] { loeschen(id); }, [this, id] { m_onAnhang(id); }, nullptr,
                                      m_zeilen);
    zeile->setObjectName(QStringLiteral("taetigkeit-") + schluessel);
    return zeile;
}

void TaetigkeitenBlock::summenZeigen(const Project* project, const ProjektAufgabe& aufgabe)
{
    const R::TaetigkeitsSumme s = R::taetigkeitsSumme(project, aufgabe);
    std::vector<std::pair<QString, QString>> texte{{tr("Geleistet"), ZahlText::stunden(s.stunden, 1) + QStringLiteral(" h")},
                                                   {QStringLiteral("="), ZahlText::personentage(s.pt, 2)}};
    // Plan and rest appear only where the sum has them, so the line holds two to four pairs.
    if (s.plan)
        texte.emplace_back(tr("Plan"), ZahlText::personentage(*s.plan));
    if (s.rest)
        texte.emplace_back(tr("Rest"), ZahlText::personentage(*s.rest));
    // m_summenTexte is both the memory for this check and the answer of summen. It starts empty
    // while texte has at least two pairs, so the first call sets the label.
    if (texte == m_summenTexte)
        return;
    m_summenTexte = texte;
    // One wrapping line: a pair never breaks, the line breaks between pairs
    // when the panel is narrow. The texts are our own labels and figures.
    const QString grau = Kit::colour(Kit::Role::secondary, palette()).name();
    QStringList paare;
    // Escaping comes before the spaces are replaced, or the ampersand of each &nbsp; would itself
    // be escaped: a value ending in " h" ends in "&nbsp;h". The arg call with three texts fills
    // them in one pass, so a percent sign in a value is not taken for a placeholder.
    for (const auto& [label, wert] : m_summenTexte)
        paare << QStringLiteral("<span style=\"color:%1\">%2</span>&nbsp;<span style=\"font-family:monospace; font-weight:500\">%3</span>")
                     .arg(grau, label.toHtmlEscaped(), QString(wert.toHtmlEscaped()).replace(u' ', QStringLiteral("&nbsp;")));
    // The plain spaces at both ends of the separator are where the line may break; the &nbsp;
    // between them only widen the gap.
    m_summenZeile->setText(paare.join(QStringLiteral(" &nbsp;&nbsp; ")));
}

std::vector<std::pair<QString, QString>> TaetigkeitenBlock::summen() const
{
    return m_summenTexte;
}

// Searches the live task on each call and returns a copy, so a row sees changes made elsewhere and
// holds no pointer into the vector.
Taetigkeit TaetigkeitenBlock::lesen(const QUuid& id) const
{
    if (const ProjektAufgabe* a = m_pfad.liveAufgabe())
        for (const Taetigkeit& t : a->taetigkeiten)
            if (t.id == id)
                return t;
    return R::neueTaetigkeit(); // a stand-in that is never stored
}

void TaetigkeitenBlock::schreiben(const QUuid& id, const Taetigkeit& t)
{
    m_pfad.aufgabe([&](ProjektAufgabe& a) {
        for (Taetigkeit& e : a.taetigkeiten)
            if (e.id == id) {
                // Replaces the whole entry, id included: t must carry the id it was read with, or
                // the row's callbacks no longer find it. If the entry is gone, nothing is written
                // and it does not come back.
                e = t;
                break;
            }
    });
}

void TaetigkeitenBlock::loeschen(const QUuid& id)
{
    m_pfad.aufgabe([&](ProjektAufgabe& a) { std::erase_if(a.taetigkeiten, [&](const Taetigkeit& t) { return t.id == id; }); });
}

void TaetigkeitenBlock::erfassen()
{
    // Appending is enough, as taetigkeitenGeordnet decides where the row is shown.
    const Taetigkeit neu = R::neueTaetigkeit();
    m_pfad.aufgabe([&](ProjektAufgabe& a) { a.taetigkeiten.push_back(neu); });
}

} // namespace kx
