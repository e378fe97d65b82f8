#pragma once

#include "ai/MeetingAntworten.h"
#include "ui/inspector/InspektorPfad.h"
#include "ui/kit/Oeffner.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace kx {

class AktionsChip;
class SessionStore;
class ZeilenListe;

// The content of "Arbeitskontext — Rüstkasten": the task's references
// (knowledge entries, links, transcript passages) with their confirm, open
// and remove actions, the knowledge menu, the link dialog and the AI search
// for transcript passages with its outcome line.
class KontextBlock : public QWidget {
    Q_OBJECT
public:
    KontextBlock(const InspektorPfad& pfad, SessionStore& sessions, std::function<void(const QString&)> onOpenMeeting,
                 Oeffner ordnerZeigen, QWidget* parent = nullptr);

    void zeigen(const Project* project, const ProjektAufgabe& aufgabe);

    // One row of a reference, as the user sees it.
    struct Zeile {
        QUuid id;
        QString icon;
        QString titel;
        QString zitat;  // "„…“", empty without a quote
        QString quelle;
        bool bestaetigen = false; // the tick is offered
        bool oeffnen = false;     // an address opens
        bool meeting = false;     // the passage's meeting opens
    };
    std::vector<Zeile> zeilen() const { return m_zeilenDaten; }
    // The row's buttons by reference id; null where the row has none.
    QToolButton* bestaetigenKnopf(const QUuid& id) const;
    QToolButton* oeffnenKnopf(const QUuid& id) const;
    QToolButton* entfernenKnopf(const QUuid& id) const;

    QLabel* leerText() const { return m_leer; }
    AktionsChip* wissenChip() const { return m_wissenChip; }
    QMenu* wissenMenu() const { return m_wissenMenu; }
    AktionsChip* linkChip() const { return m_linkChip; }
    AktionsChip* kiChip() const { return m_kiChip; }
    QLabel* hinweisZeile() const { return m_hinweis; }
    // The red line of an address the desktop did not open.
    QLabel* fehlerZeile() const { return m_fehler; }
    bool sucht() const { return m_sucht; }

    // The link dialog, while it is open.
    QDialog* linkDialog() const { return m_linkDialog; }
    QLineEdit* linkAdresseFeld() const { return m_linkAdresse; }
    QPushButton* linkHinzufuegenKnopf() const { return m_linkHinzufuegen; }
    // The saved mail of a mid: link, while it is shown.
    QDialog* mailFenster() const { return m_mail; }

    void linkDialogOeffnen();
    void snippetsVorschlagen();

Q_SIGNALS:
    void sucheFertig();

private:
    class ZeilenWidget;
    void zeilenZeigen(const Project* project, const std::vector<KontextRef>& kontext);
    const Zeile& zeile(const QString& schluessel) const;
    const KontextRef& ref(const QString& schluessel) const;
    QWidget* machZeile(const QString& schluessel);
    ZeilenWidget* zeilenWidget(const QUuid& id) const;
    void wissenMenuFuellen(const Project* project);
    void kiFolgen();
    void aendern(const QUuid& id, const std::function<void(KontextRef&)>& f);
    void entfernen(const QUuid& id);
    void oeffnen(const KontextRef& ref);
    void mailZeigen(const KontextRef& ref);
    void linkHinzufuegen();
    void sucheEnde(const QString& hinweis);
    static QCoro::Task<> snippetLauf(QPointer<KontextBlock> self, QCoro::Task<SnippetVorschlaege> anfrage,
                                     InspektorPfad pfad, std::vector<KontextRef> vorher, std::vector<Session> meetings);

    const InspektorPfad& m_pfad;
    SessionStore& m_sessions;
    std::function<void(const QString&)> m_onOpenMeeting;
    Oeffner m_ordnerZeigen;

    std::vector<WissensEintrag> m_wissenGezeigt; // what the knowledge menu was filled from
    bool m_wissenGefuellt = false;
    std::vector<KontextRef> m_refs;      // the references shown
    std::vector<Zeile> m_zeilenDaten;    // their rows, in the same order
    QHash<QString, qsizetype> m_stellen; // row key -> place in both

    QLabel* m_leer;
    ZeilenListe* m_liste;
    AktionsChip* m_wissenChip;
    QMenu* m_wissenMenu;
    AktionsChip* m_linkChip;
    AktionsChip* m_kiChip;
    QLabel* m_hinweis;
    QLabel* m_fehler;
    bool m_sucht = false;

    QPointer<QDialog> m_linkDialog;
    QLineEdit* m_linkTitel = nullptr;
    QLineEdit* m_linkAdresse = nullptr;
    QPushButton* m_linkHinzufuegen = nullptr;
    QPointer<QDialog> m_mail;
};

} // namespace kx
