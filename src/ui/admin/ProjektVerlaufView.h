#pragma once

#include "sync/ServerClient.h"
#include "ui/kit/SheetFrame.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>
#include <vector>

class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace kx {

class EmptyState;
class ProjectStore;
class SyncEngine;
class VersionenModell;

// The server's version list of one project, newest first, with restore:
// the chosen old content becomes a new current version on the server and
// replaces the local copy. Loads each time it is shown and after each
// successful restore. The rows are painted by a delegate, so a history of
// any length costs no widgets.
class ProjektVerlaufView : public SheetFrame {
    Q_OBJECT
public:
    ProjektVerlaufView(SyncEngine& sync, ProjectStore& projects, QString projektId, QString projektName,
                       QWidget* parent = nullptr);
    ~ProjektVerlaufView() override;

    // The sheet over parent for the project; the project screen's history button.
    static ProjektVerlaufView* oeffnen(SyncEngine& sync, ProjectStore& projects, const QString& projektId,
                                       const QString& projektName, QWidget* parent);

    bool laedt() const { return m_laden; }
    bool arbeitet() const { return m_arbeitet; }
    const std::optional<QString>& fehler() const { return m_fehler; }
    const std::vector<ServerClient::VersionInfo>& versionen() const;
    // Entries of the last answer that could not be read and are not listed.
    int unlesbar() const { return m_unlesbar; }

    // What shows in the content area: the progress, the empty state (failure
    // or no history) or the list.
    QWidget* gezeigt() const;
    EmptyState* leerAnzeige() const { return m_leer; }
    QListView* liste() const { return m_liste; }
    // Where a row's "Wiederherstellen" button is painted, in the list's
    // viewport; empty for the first row, which is the current version.
    QRect knopfFlaeche(int zeile) const;
    QLabel* arbeitetZeile() const { return m_arbeitetText; }
    QLabel* hinweisZeile() const { return m_hinweis; }
    QLabel* restoreFehlerZeile() const { return m_restoreFehlerText; }

    // Reloads the list (the sheet does this when shown).
    void ladeVerlauf();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void waehlen(int zeile);
    void restore(const ServerClient::VersionInfo& version);
    void folgen();
    void untertitelZeigen();

    static QCoro::Task<> ladeLauf(QPointer<ProjektVerlaufView> self, SyncEngine& sync, QString projektId, int nummer);
    static QCoro::Task<> restoreLauf(QPointer<ProjektVerlaufView> self, SyncEngine& sync, ProjectStore& projects,
                                     QString projektId, qint64 version);

    SyncEngine& m_sync;
    ProjectStore& m_projects;
    QString m_projektId;
    QString m_projektName;

    bool m_laden = true;
    std::optional<QString> m_fehler;
    std::optional<QString> m_restoreFehler;
    int m_unlesbar = 0;
    bool m_arbeitet = false;
    int m_ladeNummer = 0; // only the newest load's answer is taken

    VersionenModell* m_modell;
    QStackedWidget* m_stapel;
    QProgressBar* m_fortschritt;
    EmptyState* m_leer;
    QListView* m_liste;
    QLabel* m_hinweis;
    QProgressBar* m_arbeitetAnzeige;
    QLabel* m_arbeitetText;
    QLabel* m_restoreFehlerText;
};

} // namespace kx
