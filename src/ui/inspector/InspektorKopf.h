/*
 * Declares the head and the little state it keeps between refreshes: the identifier and kind last
 * shown, and whether the copy mark is up. The task itself is not stored here; it arrives with each
 * call of zeigen().
 */
#pragma once

#include "ui/inspector/InspektorPfad.h"
#include "ui/kit/GekuerztesFeld.h"

#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class QToolButton;

namespace kx {

class AuswahlKapsel;
class Kapsel;
class StatusKapsel;

// The head of the task inspector: title, identifier chip, status capsule,
// kind menu, review mark and the close button.
class InspektorKopf : public QWidget {
    Q_OBJECT
public:
    InspektorKopf(const InspektorPfad& pfad, std::function<void()> onClose, QWidget* parent = nullptr);

    void zeigen(const Project& project, const ProjektAufgabe& aufgabe);

    GekuerztesFeld* titel() const { return m_titel; }
    Kapsel* kennung() const { return m_kennung; }
    StatusKapsel* status() const { return m_status; }
    AuswahlKapsel* art() const { return m_art; }
    // Not const like the getters around it, because it refills the menu before returning it.
    QMenu* artMenu();
    QToolButton* schliessen() const { return m_schliessen; }
    bool kennungKopiert() const { return m_kopiert; }

    static QString artName(ProjektAufgabe::Art art);
    static QString artSymbol(ProjektAufgabe::Art art);

private:
    void kennungZeigen();
    void kennungKopieren();
    void artMenuFuellen();

    // Held by reference, so the path has to outlive the head.
    const InspektorPfad& m_pfad;
    GekuerztesFeld* m_titel;
    Kapsel* m_kennung;
    StatusKapsel* m_status;
    AuswahlKapsel* m_art;
    QMenu* m_artMenu;
    QLabel* m_pruef;
    QToolButton* m_schliessen;
    QString m_kennungText;
    // The kind last shown; the menu puts its check mark on it.
    ProjektAufgabe::Art m_aktuelleArt = ProjektAufgabe::Art::task;
    bool m_kopiert = false;
};

} // namespace kx
