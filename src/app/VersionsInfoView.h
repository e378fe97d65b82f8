#pragma once

#include "sync/SyncVertrag.h"
#include "ui/kit/SectionCard.h"

#include <QCoroTask>

#include <optional>

class QLabel;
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

    QPushButton* pruefenKnopf() const { return m_pruefen; }
    QPushButton* kopierenKnopf() const { return m_kopieren; }
    QStringList zeilenBeschriftungen() const;
    QString serverHinweis() const;

    void serverPruefen();
    void kopieren();

Q_SIGNALS:
    void pruefungFertig();

private:
    QCoro::Task<> pruefen(QString url);
    QWidget* zeile(const QString& beschriftung, const QString& wert);
    void folgeServer();

    SyncEngine& m_sync;
    std::optional<QString> m_serverText;
    std::optional<SyncVertrag::Befund> m_befund;
    bool m_laeuft = false;
    bool m_kopiert = false;
    QVBoxLayout* m_zeilen;
    QWidget* m_serverBereich = nullptr;
    QVBoxLayout* m_serverLayout;
    QPushButton* m_pruefen = nullptr;
    QPushButton* m_kopieren;
    QLabel* m_hinweis = nullptr;
};

} // namespace kx
