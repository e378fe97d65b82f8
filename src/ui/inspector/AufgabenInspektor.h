#pragma once

#include "ui/inspector/InspektorPfad.h"
#include "ui/kit/Oeffner.h"
#include "stores/RecordList.h"

#include <QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace kx {

class ChecklisteBlock;
class DokumenteBlock;
class InspektorKopf;
class KontextBlock;
class MeldenBlock;
class NotizenBlock;
class RueckmeldungenBlock;
class SessionStore;
class TaetigkeitenBlock;
class InspektorSektion;
class PersonStore;
class PlanungsBlock;
class ServerClient;
class StatusStepper;
class SyncEngine;

// The side panel in which one task of one project is edited. It is opened
// by ids and keeps no copy: it follows the store and writes every edit back
// at once through one change path.
class AufgabenInspektor : public QWidget {
    Q_OBJECT
public:
    struct Umgebung {
        ProjectStore& projects;
        PersonStore& personen;
        SyncEngine& sync;
        SessionStore& sessions;
        // Shows a meeting in its area.
        std::function<void(const QString& sessionId)> onOpenMeeting;
        // Shows a file in the file manager.
        Oeffner ordnerZeigen;
    };

    AufgabenInspektor(Umgebung u, QString projectId, QUuid aufgabeId, std::function<void()> onClose,
                      QWidget* parent = nullptr);

    const QUuid& aufgabeId() const { return m_pfad.aufgabeId(); }

    // The titled blocks that show now, in panel order.
    QStringList sichtbareSektionen() const;
    InspektorSektion* sektion(const QString& titel) const;
    bool nichtGefunden() const;

    InspektorKopf* kopf() const { return m_kopf; }
    StatusStepper* stepper() const { return m_stepper; }
    PlanungsBlock* planung() const { return m_planung; }
    ChecklisteBlock* checkliste() const { return m_checkliste; }
    TaetigkeitenBlock* taetigkeiten() const { return m_taetigkeiten; }
    KontextBlock* kontext() const { return m_kontext; }
    DokumenteBlock* dokumente() const { return m_dokumente; }
    NotizenBlock* notizen() const { return m_notizen; }
    RueckmeldungenBlock* rueckmeldungen() const { return m_rueckmeldungen; }
    MeldenBlock* melden() const { return m_melden; }
    QPushButton* loeschKnopf() const { return m_loeschen; }
    bool statusLinkLaeuft() const { return m_linkLaeuft; }

    // Asks the server for a public link for the task (the "Extern" button).
    void statusLinkErzeugen();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void folgen();
    void loeschen();
    void statusLinkFertig(const QString& hinweis);
    static QCoro::Task<> statusLinkLauf(QPointer<AufgabenInspektor> self, ServerClient client, ProjectStore* store,
                                        QString projectId, QUuid aufgabeId, QString titel, QString externName);

    Umgebung m_u;
    InspektorPfad m_pfad;
    std::function<void()> m_onClose;
    QScrollArea* m_scroll;
    QLabel* m_nichtGefunden;
    InspektorKopf* m_kopf;
    StatusStepper* m_stepper;
    PlanungsBlock* m_planung;
    ChecklisteBlock* m_checkliste;
    TaetigkeitenBlock* m_taetigkeiten;
    KontextBlock* m_kontext;
    DokumenteBlock* m_dokumente;
    NotizenBlock* m_notizen;
    RueckmeldungenBlock* m_rueckmeldungen;
    MeldenBlock* m_melden;
    std::vector<std::pair<int, InspektorSektion*>> m_sektionen; // by InspektorRegeln::Sektion
    QPushButton* m_loeschen;
    bool m_linkLaeuft = false;
    bool m_titelFokus = false; // opened on an entry without a title: typing names it
};

} // namespace kx
