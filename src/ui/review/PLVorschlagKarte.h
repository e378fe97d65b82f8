#pragma once

#include "ui/kit/ZahlFeld.h"
#include "ui/review/PLDialogInhalt.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kx {

class GekuerzteZeile;

class Kapsel;

// The card of one open suggestion in the inbox: kind, similarity and task,
// the text or the adapt editor, the evidence with its meeting link, the
// effect line and the action row. It changes no data: every button is
// reported through aktion() and the sheet decides.
class PLVorschlagKarte : public QWidget {
    Q_OBJECT
public:
    // The adapt editor's values.
    struct Entwurf {
        QString beschreibung;
        QString titel;
        std::optional<double> rest;
    };

    explicit PLVorschlagKarte(QWidget* parent = nullptr);

    // Shows the suggestion as the project holds it now; the editor while it is adapted.
    void zeige(const Project* projekt, const PLVorschlag& v, bool wirdAngepasst);
    const PLVorschlag& vorschlag() const { return m_v; }

    void ladeEntwurf(const Entwurf& entwurf);
    Entwurf entwurf() const;
    // Names a typed effort that is no number, or out of range, at its field; whether there was one.
    bool restUnlesbarMelden();

    // What a user sees, for the tests.
    Kapsel* artKapsel() const { return m_art; }
    QLabel* scoreText() const { return m_score; }
    GekuerzteZeile* aufgabeText() const { return m_aufgabe; }
    QLabel* beschreibung() const { return m_beschreibung; }
    QLabel* belegText() const { return m_beleg; }
    QToolButton* meetingLink() const { return m_meeting; }
    QLabel* wirkungText() const { return m_wirkung; }
    QWidget* editor() const { return m_editor; }
    QLineEdit* titelFeld() const { return m_titelFeld; }
    QPlainTextEdit* beschreibungFeld() const { return m_beschreibungFeld; }
    ZahlFeld* restFeld() const { return m_restFeld; }
    QWidget* restZeile() const { return m_restZeile; }
    // The buttons of the action row, left to right.
    QList<QPushButton*> knoepfe() const;
    QPushButton* knopf(PLDialogInhalt::Aktion aktion) const;

Q_SIGNALS:
    void aktion(const QUuid& id, PLDialogInhalt::Aktion aktion);
    void meetingOeffnen(const QString& sessionId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* baueEditor();
    QWidget* baueBeleg();
    void zeigeKnoepfe(const std::vector<PLDialogInhalt::Knopf>& knoepfe);

    PLVorschlag m_v;
    std::vector<PLDialogInhalt::Aktion> m_aktionen;
    Kapsel* m_art;
    QLabel* m_score;
    GekuerzteZeile* m_aufgabe;
    QLabel* m_beschreibung;
    QWidget* m_editor;
    QLineEdit* m_titelFeld;
    QPlainTextEdit* m_beschreibungFeld;
    QWidget* m_restZeile;
    ZahlFeld* m_restFeld;
    QLabel* m_beleg;
    QToolButton* m_meeting;
    QWidget* m_wirkungZeile;
    QLabel* m_wirkung;
    QHBoxLayout* m_knopfZeile;
    bool m_restBearbeitet = false;
};

} // namespace kx
