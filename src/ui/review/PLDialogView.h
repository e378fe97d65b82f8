#pragma once

#include "ai/LLMAbbruch.h"
#include "model/Project.h"
#include "ui/kit/SheetFrame.h"
#include "ui/review/PLDialogInhalt.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace kx {

class Kapsel;
class PLEntschiedeneListe;
class PLVorschlagKarte;
class ProjectStore;
class ZeilenListe;

// The suggestion inbox of one project ("PL-Dialog"): its open suggestions
// grouped by origin, each card with its evidence and what accepting does,
// the decisions, the AI backlog check and the record of decided ones. It
// keeps no data of its own and redraws from the store on every change; every
// decision goes through the project's own operations and the store's one
// change path, and nothing changes without the lead's click.
class PLDialogView : public SheetFrame {
    Q_OBJECT
public:
    using OnOpenMeeting = std::function<void(const QString& sessionId)>;
    using OnOpenTask = std::function<void(const QUuid& aufgabeId)>;

    PLDialogView(ProjectStore& store, QString projectId, OnOpenMeeting onOpenMeeting, OnOpenTask onOpenTask,
                 QWidget* parent = nullptr);
    ~PLDialogView() override;

    // Opens the inbox of a project as a sheet over `parent`; it deletes itself when closed.
    static PLDialogView* oeffnen(QWidget* parent, ProjectStore& store, const QString& projectId,
                                 OnOpenMeeting onOpenMeeting, OnOpenTask onOpenTask);

    // Decisions on one open suggestion (the card buttons).
    void annehmen(const QUuid& id, Project::DuplikatAktion aktion);
    void ablehnen(const QUuid& id);
    void anpassenStart(const QUuid& id);
    void anpassenSpeichern(const QUuid& id);
    void anpassenAbbrechen();
    std::optional<QUuid> anpassenId() const { return m_anpassenId; }

    // The AI backlog check: starts only from the button; a running check can be cancelled.
    void hygieneStarten();
    void hygieneAbbrechen();
    bool hygieneLaeuft() const { return m_hygieneLaeuft; }

    // What a user sees, for the tests.
    Kapsel* anzahlKapsel() const { return m_anzahl; }
    QPushButton* pruefKnopf() const { return m_pruefen; }
    QPushButton* pruefAbbrechenKnopf() const { return m_pruefAbbrechen; }
    QPushButton* fertigKnopf() const { return m_fertig; }
    QLabel* leerText() const { return m_leer; }
    // Group labels and cards in the order shown.
    QStringList gruppenLabels() const;
    QList<PLVorschlagKarte*> karten() const;
    PLVorschlagKarte* karte(const QUuid& id) const;
    PLEntschiedeneListe* entschiedenListe() const { return m_entschieden; }

    // The text of the inbox button on the project page: with the number of open suggestions.
    static QString knopfText(const Project* projekt);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void folgen();
    void folgeKopf(std::size_t offene);
    void folgeKarten(const std::vector<PLVorschlag>& offene);
    QWidget* machZeile(const QString& schluessel);
    void zeileZeigen(QWidget* zeile, const QString& schluessel);
    void aufAktion(const QUuid& id, PLDialogInhalt::Aktion aktion);
    void entscheide(const std::function<void(Project&)>& operation);
    void hygieneFertig(const std::optional<QString>& fehler, const std::optional<QString>& hinweis);
    static QCoro::Task<> hygieneLauf(QPointer<PLDialogView> view, QPointer<ProjectStore> store, Project projekt,
                                     LLMAbbruch abbruch);

    ProjectStore& m_store;
    QString m_projectId;
    OnOpenMeeting m_onOpenMeeting;
    OnOpenTask m_onOpenTask;

    bool m_hygieneLaeuft = false;
    std::optional<QUuid> m_anpassenId;
    LLMAbbruch m_abbruch;

    Kapsel* m_anzahl;
    QPushButton* m_pruefen;
    QPushButton* m_pruefAbbrechen;
    QPushButton* m_fertig;
    QLabel* m_leer;
    QLabel* m_verloren; // an adaptation whose suggestion a sync decided or removed
    ZeilenListe* m_liste;
    std::vector<PLVorschlag> m_offene;   // the open suggestions shown
    QHash<QString, qsizetype> m_stellen; // card key -> place in m_offene
    PLEntschiedeneListe* m_entschieden;
};

} // namespace kx
