#pragma once

#include "ui/kit/Kit.h"
#include "ui/main/SpeicherStand.h"

#include <QWidget>

#include <vector>

namespace kx {

class SyncEngine;
class UserDefaults;
class ZeilenListe;

// The warnings at the top of the main window: projects, meetings or people
// that failed to load (with the backup to go back to), data that could not be saved, open sync conflicts, a sync
// account gone missing. Each banner shows while its condition holds; only
// the conflict banner can be clicked. The stack takes its own room above
// both columns, so it never covers a control.
class BannerStapel : public QWidget {
    Q_OBJECT
public:
    BannerStapel(SpeicherStand stores, SyncEngine& sync, UserDefaults& defaults, QWidget* parent = nullptr);

    // The texts of the banners shown, top to bottom.
    QStringList texte() const;
    QString konfliktText() const;
    QString verbindungText() const;
    static QString entwuerfeBeiseiteText(const QString& pfad);
    QString nichtGesichertText(const QString& zeile) const;

    // Builds the banners again when their conditions changed.
    void aktualisieren();

Q_SIGNALS:
    void konflikteOeffnen();

private:
    // A banner's key names its condition: its card stays while that holds.
    struct Karte {
        QString schluessel;
        Kit::Role farbe;
        QString symbol;
        QString text;
        bool chevron;
        bool operator==(const Karte&) const = default;
    };
    std::vector<Karte> karten() const;
    const Karte& gezeigt(const QString& schluessel) const;
    QWidget* karte(const QString& schluessel);

    SpeicherStand m_stores;
    SyncEngine& m_sync;
    UserDefaults& m_defaults;
    std::vector<Karte> m_gezeigt;
    ZeilenListe* m_liste;
};

} // namespace kx
