#pragma once

#include "sync/SyncKonflikt.h"
#include "ui/kit/SheetFrame.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QUuid>

#include <optional>
#include <vector>

class QPushButton;
class QStackedWidget;

namespace kx {

class EmptyState;
class PersonStore;
class ProjectStore;
class SyncEngine;
class ZeilenListe;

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

private:
    void folgen();
    QWidget* karte(const QString& schluessel);
    void karteZeigen(QWidget* karte, const QString& schluessel);
    void meinenDurchsetzen(const SyncKonflikt& konflikt);
    void knoepfePruefen();

    static QCoro::Task<> durchsetzenLauf(QPointer<SyncKonfliktView> self, SyncEngine& sync, ProjectStore& projects,
                                         PersonStore& personen, SyncKonflikt konflikt);

    SyncEngine& m_sync;
    ProjectStore& m_projects;
    PersonStore& m_personen;
    std::optional<QUuid> m_laeuft;

    // The entries the cards show, and each card's key's place among them.
    std::vector<SyncKonflikt> m_konflikte;
    QHash<QString, qsizetype> m_stellen;

    QStackedWidget* m_stapel;
    EmptyState* m_leer;
    ZeilenListe* m_karten;
};

} // namespace kx
