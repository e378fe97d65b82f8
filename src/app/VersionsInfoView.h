#pragma once

#include "sync/SyncVertrag.h"
#include "ui/kit/SectionCard.h"

#include <QCoroTask>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace kx {

class SyncEngine;

// The version card: product version, build, protocol and system; a check of
// the sync server's protocol on request; a report line to copy for error
// reports. The check is the card's only network access and runs only when
// the user presses "Server prüfen".
class VersionsInfoView : public SectionCard {
    Q_OBJECT
public:
    explicit VersionsInfoView(SyncEngine& sync, QWidget* parent = nullptr);

    struct Ergebnis {
        QString text;                              // "1.4 · Protokoll 1 · min. Client 1"
        std::optional<SyncVertrag::Befund> befund;  // none when unreachable
    };
    // The result line of a health answer body; none reads as unreachable.
    static Ergebnis auswerten(const std::optional<QByteArray>& antwort);

    QString bericht() const;
    bool laeuft() const { return m_laeuft; }
    std::optional<QString> serverText() const { return m_serverText; }

    QStringList zeilenBeschriftungen() const;
    QString serverHinweis() const;

    void serverPruefen();
    void kopieren();

Q_SIGNALS:
    void pruefungFertig();

private:
    QCoro::Task<> pruefen(QString url);
    QWidget* zeile(const QString& beschriftung, const QString& wert);
    void baueServer();
    void folgeServer();

    SyncEngine& m_sync;
    std::optional<QString> m_serverText;
    std::optional<SyncVertrag::Befund> m_befund;
    bool m_laeuft = false;
    bool m_kopiert = false;
    QVBoxLayout* m_zeilen;
    QVBoxLayout* m_serverLayout;
    QLabel* m_keinServer = nullptr;
    QWidget* m_pruefBereich = nullptr;
    QPushButton* m_pruefen = nullptr;
    QProgressBar* m_spinner = nullptr;
    QWidget* m_serverZeile = nullptr;
    QLabel* m_serverWert = nullptr;
    QWidget* m_hinweisBereich = nullptr;
    QLabel* m_hinweisSymbol = nullptr;
    QLabel* m_hinweis = nullptr;
    QPushButton* m_kopieren;
};

} // namespace kx
