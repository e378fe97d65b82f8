#pragma once

#include "model/Project.h"
#include "stores/RecordList.h"

#include <QUuid>
#include <QWidget>

#include <functional>

class QLabel;

namespace kx {

class Balken;
class KennzahlKachel;
class Nachzug;
class ProjectStore;
class SectionCard;
class UrteilListe;

// The evaluation tab of one project: how the hours booked on accepted work
// compare with its estimates, for the project, per gate and per task, the
// most overrun task first. It only reads; a click on a task row opens it.
class AuswertungSection : public QWidget {
    Q_OBJECT
public:
    AuswertungSection(QString projectId, ProjectStore& projects, std::function<void(const QUuid& aufgabeId)> onOpenTask,
                      QWidget* parent = nullptr);

    QLabel* fehlt() const { return m_fehlt; }
    SectionCard* projektKarte() const { return m_projektKarte; }
    KennzahlKachel* treffer() const { return m_treffer; }
    KennzahlKachel* abweichung() const { return m_abweichung; }
    KennzahlKachel* aufwand() const { return m_aufwand; }
    KennzahlKachel* basis() const { return m_basis; }
    Balken* balken() const { return m_balken; }
    SectionCard* gatesKarte() const { return m_gatesKarte; }
    UrteilListe* gateListe() const { return m_gateListe; }
    SectionCard* aufgabenKarte() const { return m_aufgabenKarte; }
    UrteilListe* aufgabenListe() const { return m_aufgabenListe; }
    SectionCard* leerKarte() const { return m_leerKarte; }

private:
    void pruefen();
    void folgen();

    QString m_projectId;
    ProjectStore& m_projects;
    RecordList<Project>::Ptr m_gesehen;
    Nachzug* m_nachzug;

    QLabel* m_fehlt;
    QWidget* m_seite;
    SectionCard* m_projektKarte;
    KennzahlKachel* m_treffer;
    KennzahlKachel* m_abweichung;
    KennzahlKachel* m_aufwand;
    KennzahlKachel* m_basis;
    Balken* m_balken;
    SectionCard* m_gatesKarte;
    UrteilListe* m_gateListe;
    SectionCard* m_aufgabenKarte;
    UrteilListe* m_aufgabenListe;
    SectionCard* m_leerKarte;
};

} // namespace kx
