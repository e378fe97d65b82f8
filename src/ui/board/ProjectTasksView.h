#pragma once

#include "model/Project.h"
#include "planning/Board.h"
#include "stores/RecordList.h"
#include "ui/board/BoardAktionen.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace kx {

class AktionsChip;
class GateSection;
class GruppenAbschnitt;
class PersonStore;
class ProjectStore;
class ZeilenListe;

// The Board tab: progress, the stage gates in order with their entries,
// the entries without a gate (or, without gates, the sections by kind) and
// "Gate hinzufügen". It follows its project in the store by id and writes
// every edit back at once; the fold state lives as long as the view.
class ProjectTasksView : public QWidget {
    Q_OBJECT
public:
    ProjectTasksView(ProjectStore& projects, PersonStore& personen, QString projectId,
                     std::function<void(const QUuid&)> onOpenTask, QWidget* parent = nullptr);
    ~ProjectTasksView() override;

private:
    void folgen();
    // Lets go of the record the lists pointed into before.
    static void loslassen(RecordList<Project>::Ptr alt);
    // Refreshes the gate cards whose budget reckons with a person whose day rate changed.
    void poolFolgen();
    QHash<QUuid, double> tagessaetze() const;
    // `geaendert`: the gates whose cards show something new; none: all of them.
    void gatesFolgen(const Project* projekt, const std::optional<QSet<QUuid>>& geaendert);
    GateSection* gateKarte(const QString& schluessel);
    void gateKarteFolgen(GateSection* karte);
    void hinzufuegen(ProjektAufgabe::Art art, const std::optional<QUuid>& gateId);
    void aendern(const std::function<void(Project&)>& aenderung);
    void gateAendern(const QUuid& gateId, const std::function<void(ProjektGate&)>& aenderung);
    QWidget* baueFortschritt();

    ProjectStore& m_projects;
    PersonStore& m_personen;
    QString m_projectId;
    std::function<void(const QUuid&)> m_onOpenTask;
    RecordList<Project>::Ptr m_projekt; // keeps the record the lists point into
    QHash<QString, bool> m_offen;
    BoardAktionen m_aktionen;

    QLabel* m_fortschritt;
    QProgressBar* m_balken;
    ZeilenListe* m_gateKarten;
    // What the cards follow: each gate's entries and the gates whose entries changed (none: all).
    QHash<QUuid, Board::Eintraege> m_gruppen;
    std::optional<QSet<QUuid>> m_geaendert;
    // The pool's day rates as the budget lines last read them.
    QHash<QUuid, double> m_saetze;
    GruppenAbschnitt* m_ohneGate;
    std::map<ProjektAufgabe::Art, GruppenAbschnitt*> m_arten;
    QWidget* m_artBereich;
    AktionsChip* m_gateHinzufuegen;
    QUuid m_neuesGate; // the gate just added, until its card has the keyboard
};

} // namespace kx
