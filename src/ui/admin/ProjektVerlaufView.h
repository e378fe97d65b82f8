#pragma once

#include "sync/ServerClient.h"

#include <QCoroTask>
#include <QDialog>
#include <QPointer>

#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kx {

class EmptyState;
class ProjectStore;
class SyncEngine;

// The server's version list of one project, newest first, with restore:
// the chosen old content becomes a new current version on the server and
// replaces the local copy. Loads each time it is shown and after each
// successful restore.
class ProjektVerlaufView : public QDialog {
    Q_OBJECT
public:
    ProjektVerlaufView(SyncEngine& sync, ProjectStore& projects, QString projektId, QString projektName,
                       QWidget* parent = nullptr);

    // The sheet over parent for the project; the project screen's history button.
    static ProjektVerlaufView* oeffnen(SyncEngine& sync, ProjectStore& projects, const QString& projektId,
                                       const QString& projektName, QWidget* parent);

    bool laedt() const { return m_laden; }
    bool arbeitet() const { return m_arbeitet; }
    const std::optional<QString>& fehler() const { return m_fehler; }
    const std::vector<ServerClient::VersionInfo>& versionen() const { return m_versionen; }

    // What shows in the content area: the progress, the empty state (failure
    // or no history) or the list of rows.
    QWidget* inhalt() const;
    EmptyState* leerAnzeige() const { return m_leer; }
    QWidget* liste() const { return m_liste; }
    // One button per row but the first ("Wiederherstellen"); empty for the first row.
    QList<QPushButton*> wiederherstellenKnoepfe() const;
    QLabel* arbeitetZeile() const { return m_arbeitetText; }
    QPushButton* schliessenKnopf() const { return m_schliessen; }

    // Reloads the list (the sheet does this when shown).
    void ladeVerlauf();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void waehlen(const ServerClient::VersionInfo& version);
    void restore(const ServerClient::VersionInfo& version);
    void folgen();
    void zeilenBauen();
    QWidget* zeile(const ServerClient::VersionInfo& version, bool aktuell);

    static QCoro::Task<> ladeLauf(QPointer<ProjektVerlaufView> self, SyncEngine& sync, QString projektId, int nummer);
    static QCoro::Task<> restoreLauf(QPointer<ProjektVerlaufView> self, SyncEngine& sync, ProjectStore& projects,
                                     QString projektId, qint64 version);

    SyncEngine& m_sync;
    ProjectStore& m_projects;
    QString m_projektId;
    QString m_projektName;

    std::vector<ServerClient::VersionInfo> m_versionen;
    bool m_laden = true;
    std::optional<QString> m_fehler;
    bool m_arbeitet = false;
    int m_ladeNummer = 0; // only the newest load's answer is taken

    QStackedWidget* m_stapel;
    QProgressBar* m_fortschritt;
    EmptyState* m_leer;
    QWidget* m_liste;
    QVBoxLayout* m_zeilen;
    QProgressBar* m_arbeitetAnzeige;
    QLabel* m_arbeitetText;
    QPushButton* m_schliessen;
    std::vector<std::pair<QPushButton*, ServerClient::VersionInfo>> m_knoepfe;
};

} // namespace kx
