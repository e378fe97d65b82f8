#pragma once

#include "sync/SyncKonflikt.h"
#include "ui/kit/SheetFrame.h"

#include <QCoroTask>
#include <QPointer>
#include <QUuid>

#include <optional>

class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kx {

class EmptyState;
class PersonStore;
class ProjectStore;
class SyncEngine;

// The open sync conflicts, one card each, live from the engine's list: keep
// mine writes the backed-up local state to the server as a new version; keep
// the server's state only drops the entry (the backup file stays).
class SyncKonfliktView : public SheetFrame {
    Q_OBJECT
public:
    SyncKonfliktView(SyncEngine& sync, ProjectStore& projects, PersonStore& personen, QWidget* parent = nullptr);

    // The sheet over parent; the conflict banner opens it.
    static SyncKonfliktView* oeffnen(SyncEngine& sync, ProjectStore& projects, PersonStore& personen,
                                     QWidget* parent);

    const std::optional<QUuid>& laeuft() const { return m_laeuft; }

    // The cards shown, in the engine's order; each carries the property "konfliktId".
    QList<QWidget*> karten() const;
    QPushButton* meinenKnopf(const QUuid& id) const;
    QPushButton* serverKnopf(const QUuid& id) const;
    QWidget* fortschritt(const QUuid& id) const;
    EmptyState* leerAnzeige() const { return m_leer; }

private:
    void folgen();
    QWidget* karte(const SyncKonflikt& konflikt);
    QWidget* karteMit(const QUuid& id) const;
    void meinenDurchsetzen(const SyncKonflikt& konflikt);
    void knoepfePruefen();

    static QCoro::Task<> durchsetzenLauf(QPointer<SyncKonfliktView> self, SyncEngine& sync, ProjectStore& projects,
                                         PersonStore& personen, SyncKonflikt konflikt);

    SyncEngine& m_sync;
    ProjectStore& m_projects;
    PersonStore& m_personen;
    std::optional<QUuid> m_laeuft;

    QStackedWidget* m_stapel;
    EmptyState* m_leer;
    QWidget* m_liste;
    QVBoxLayout* m_karten;
};

} // namespace kx
