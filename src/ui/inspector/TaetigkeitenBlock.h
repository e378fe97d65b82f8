#pragma once

#include "ui/inspector/InspektorPfad.h"
#include "ui/time/TaetigkeitZeile.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kx {

class PersonStore;
class SyncEngine;
class ZeilenListe;

// The content of "Tätigkeiten": the totals of the booked hours in person-days
// against plan and rest, one editable row per booking (newest first), the
// button that books a new entry and the hours-per-day line. A row's
// paperclip asks onAnhang to attach files to its entry.
class TaetigkeitenBlock : public QWidget {
    Q_OBJECT
public:
    TaetigkeitenBlock(const InspektorPfad& pfad, PersonStore& personen, SyncEngine& sync,
                      std::function<void(const QUuid& taetigkeitId)> onAnhang, QWidget* parent = nullptr);

    void zeigen(const Project* project, const ProjektAufgabe& aufgabe);

    // The figures of the totals line as shown: label and value.
    std::vector<std::pair<QString, QString>> summen() const;

private:
    Taetigkeit lesen(const QUuid& id) const;
    void schreiben(const QUuid& id, const Taetigkeit& t);
    void loeschen(const QUuid& id);
    void erfassen();
    void summenZeigen(const Project* project, const ProjektAufgabe& aufgabe);
    QWidget* machZeile(const QString& schluessel);

    const InspektorPfad& m_pfad;
    PersonStore& m_personen;
    SyncEngine& m_sync;
    std::function<void(const QUuid&)> m_onAnhang;
    QLabel* m_summenZeile;
    std::vector<std::pair<QString, QString>> m_summenTexte;
    QFrame* m_trenner;
    ZeilenListe* m_zeilen;
    TaetigkeitZeile::Angebot m_angebot;
    // The entries the rows last showed; none before the first.
    std::optional<std::vector<Taetigkeit>> m_gezeigt;
    QPushButton* m_erfassen;
    QLabel* m_stundenProTag;
};

} // namespace kx
