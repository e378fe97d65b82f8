#pragma once

#include "model/Person.h"
#include "model/Skill.h"
#include "planning/Arbeitspool.h"
#include "planning/PoolEintrag.h"
#include "ui/kit/Kit.h"
#include "ui/overview/UebersichtUmgebung.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <array>
#include <vector>

#include <QDialog>
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace kx {

class AktionsChip;
class KachelRaster;
class Nachzug;
class SectionCard;
class Tafel;
class ZeilenListe;

// The Übersicht tab: escalations, gate tiles and the most urgent ready
// tasks (while planning is on, else a hint), running checklists, the
// project pulse and the jump bar. It writes no record: every section is
// derived from the stores when the project, its meetings or its team
// change. Sections, tiles and rows stay for as long as what they stand for
// is shown, and only what they show changes; its buttons only call the
// screen's actions or open the assignment sheet.
class ProjektUebersicht : public QWidget {
    Q_OBJECT
public:
    explicit ProjektUebersicht(UebersichtUmgebung umgebung, QWidget* parent = nullptr);
    ~ProjektUebersicht() override;

    // The sections shown, top to bottom, by object name.
    QStringList abschnitte() const;

private:
    // What the tab reads of the stores besides its project: a change of
    // another project's meetings or of people outside the team is none.
    struct Umfeld {
        int meetings = 0;
        std::vector<Person> team;
        std::vector<Skill> skills;
        bool operator==(const Umfeld&) const = default;
    };
    Umfeld umfeld() const;
    void umfeldPruefen();
    void folgen();

    QWidget* planungAus();
    Tafel* eskalationsBanner();
    void eskalationFolgen(const QStringList& saetze);
    QWidget* gateBereich();
    void gatesFolgen(const std::vector<Arbeitspool::GateKritikalitaet>& gates, const Project* projekt);
    Tafel* gateKachel(const QUuid& gateId);
    void gateKachelFolgen(Tafel* kachel, const Arbeitspool::GateKritikalitaet& k, const Project& projekt);
    QWidget* heuteWichtig();
    void heuteFolgen(std::size_t imPool);
    Tafel* topZeile(const QString& schluessel);
    void topZeileFolgen(Tafel* zeile, const QString& schluessel);
    SectionCard* laufendeProzesse();
    void prozesseFolgen(const Project* projekt);
    Tafel* prozessZeile(const QString& schluessel);
    void prozessZeileFolgen(Tafel* zeile, const QString& schluessel);
    QWidget* projektpuls();
    void pulsFolgen(const Project* projekt);
    Tafel* pulsKachel(const QString& titel, const QString& symbol);
    QWidget* absprungleiste();
    void absprungFolgen(const Project* projekt);
    QWidget* absprungChip(const QString& schluessel);
    void absprungChipFolgen(QWidget* chip, const QString& schluessel);
    const WissensEintrag& absprungEintrag(const QString& schluessel) const;
    void zeigeZuordnen();

    UebersichtUmgebung m_u;
    Umfeld m_umfeld;
    Nachzug* m_umfeldNachzug;
    // What the row lists build their rows from.
    std::vector<Arbeitspool::PoolEintrag> m_top;
    std::vector<ProzessInstanz> m_laufend;
    std::vector<WissensEintrag> m_absprungEintraege;
    QHash<QString, qsizetype> m_absprungStellen;

    QVBoxLayout* m_stapel;
    QWidget* m_planungAus;
    Tafel* m_eskalation;
    QWidget* m_gates;
    KachelRaster* m_gateRaster = nullptr;
    QWidget* m_heute;
    AktionsChip* m_alleImPool = nullptr;
    ZeilenListe* m_topZeilen = nullptr;
    SectionCard* m_prozesse;
    ZeilenListe* m_prozessZeilen = nullptr;
    QWidget* m_puls;
    enum Puls { offen, abgenommen, ueberfaellig, topics, ohneVerantwortlichen, rueckmeldungen, meetings, risiken, pulsAnzahl };
    std::array<Tafel*, pulsAnzahl> m_pulsKacheln{};
    QWidget* m_absprunge;
    ZeilenListe* m_chips = nullptr;
    QScrollArea* m_absprungScroll = nullptr;
    QLabel* m_absprungFehler = nullptr; // a jump the desktop did not open
    QPointer<QDialog> m_zuordnen;
};

} // namespace kx
