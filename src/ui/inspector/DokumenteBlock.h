#pragma once

#include "ui/inspector/InspektorPfad.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace kx {

class ZeilenListe;

// The task's attachments as a row of chips (open with a click, remove with
// the cross), the warning line and "Dokument anhängen". Files are attached
// to the task or to one of its time entries; reading, Base64 and text
// extraction run on the thread pool, each file is saved as it is ready, in
// the order chosen.
class DokumenteBlock : public QWidget {
    Q_OBJECT
public:
    explicit DokumenteBlock(const InspektorPfad& pfad, QWidget* parent = nullptr);

    void zeigen(const ProjektAufgabe& aufgabe);

    // Asks for files and attaches them to the entry, or to the task without one.
    void anhaengen(const std::optional<QUuid>& taetigkeitId);
    // Attaches the files in this order; the warning line waits for the end.
    void importieren(const QStringList& pfade, const std::optional<QUuid>& taetigkeitId);
    // Opens the attachment in the application the desktop assigns to it.
    void oeffnen(const ProjektDokument& dokument);

    // Tests and the bench choose files without a dialog.
    void setDateiWahl(std::function<QStringList()> wahl) { m_dateiWahl = std::move(wahl); }

    const std::optional<QString>& fehler() const { return m_fehler; }
    bool importLaeuft() const { return m_laufend > 0; }
    QLabel* leerText() const { return m_leer; }
    QLabel* fehlerZeile() const { return m_fehlerZeile; }
    // The chip buttons (label: the name, or "Anhang") and their remove marks, in order.
    QList<QToolButton*> chips() const;
    QList<QToolButton*> entfernenKnoepfe() const;

Q_SIGNALS:
    // A run of importieren() ended.
    void importFertig();
    // An attachment was handed to the desktop, or could not be.
    void geoeffnet();

private:
    void setFehler(const std::optional<QString>& text);
    void entfernen(const ProjektDokument& dokument);
    struct ImportEnde {
        QStringList verweise;      // files kept as references only
        QStringList nichtGenommen; // files the store did not take
        QString grund;             // why, in the store's words
    };
    void importEnde(const ImportEnde& ende);
    const ProjektDokument& dokument(const QString& schluessel) const;
    QWidget* machChip(const QString& schluessel);

    const InspektorPfad& m_pfad;
    std::function<QStringList()> m_dateiWahl;
    std::optional<QString> m_fehler;
    int m_laufend = 0;
    ImportEnde m_ende; // of the runs since none was under way
    std::vector<ProjektDokument> m_gezeigt;
    QHash<QString, qsizetype> m_stellen; // chip key -> place in m_gezeigt
    QLabel* m_leer;
    QScrollArea* m_scroll;
    QWidget* m_chipFlaeche;
    ZeilenListe* m_chips;
    QLabel* m_fehlerZeile;
    QPushButton* m_anhaengen;
};

} // namespace kx
