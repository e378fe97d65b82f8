#pragma once

#include "model/Project.h"
#include "ui/kit/SheetFrame.h"

#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;

namespace kx {

class AktionsChip;
class EmptyState;
class PersonStore;
class ProjectStore;
class SyncEngine;
class TaetigkeitZeile;
class ZeilenListe;

// The time inbox of one project: the hours booked without a task, their
// billable and internal sums, each entry corrected, discarded or assigned
// to a task or milestone in place, and one added by hand. Every action is
// written to the project at once, typed hours when their field is left or
// the sheet closes; "Fertig" only closes.
class ZeitEingangView : public SheetFrame {
    Q_OBJECT
public:
    struct Quellen {
        ProjectStore& projekte;
        PersonStore& personen;
        SyncEngine& sync;
    };

    ZeitEingangView(Quellen quellen, QString projectId, QWidget* parent = nullptr);
    // Opens the inbox window-modal over the parent's window; it deletes itself when closed.
    static ZeitEingangView* oeffnen(QWidget* parent, Quellen quellen, const QString& projectId);

    // The inbox newest first; equal dates keep their stored order.
    static std::vector<const Taetigkeit*> eintraege(const Project& projekt);
    // Tasks and milestones, open ones first, each part by title in character-code order.
    static std::vector<const ProjektAufgabe*> zuordenbareAufgaben(const Project& projekt);

    // Adds an empty entry of the own person at the top of the inbox.
    void nachtragen();

    // The built rows in list order.
    std::vector<TaetigkeitZeile*> zeilen() const;
    // The assignment chip of a row and its menu.
    static AktionsChip* zuordnenChip(const TaetigkeitZeile* zeile);
    static QMenu* zuordnenMenu(const TaetigkeitZeile* zeile);
    static QLabel* keineAufgabenText(const TaetigkeitZeile* zeile);

private:
    const Project* projekt() const;
    void folgen();
    QWidget* machZeile(const QString& schluessel);
    void auffrischen(TaetigkeitZeile* zeile, const QString& schluessel);
    QWidget* zubehoer(const QString& schluessel);
    Taetigkeit lies(const QUuid& id) const;
    void schreibe(const QUuid& id, const Taetigkeit& t);
    void verwerfen(const QUuid& id);
    void zuordnen(const QUuid& id, const QUuid& aufgabeId);

    Quellen m_q;
    QString m_projectId;
    QPushButton* m_nachtragen;
    QWidget* m_summe;
    QLabel* m_offen;
    QLabel* m_fakturierbar;
    QLabel* m_intern;
    QScrollArea* m_scroll;
    ZeilenListe* m_liste;
    EmptyState* m_leer;
    std::vector<const ProjektAufgabe*> m_aufgaben; // of the last rebuild, valid until the next change
};

} // namespace kx
