#pragma once

#include "ui/kit/Kit.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QHBoxLayout;

namespace kx {

class GekuerzteZeile;

// The frame of every guided wizard: header, bar of numbered steps, the
// wizard's page for the current step, and the footer with "Zurück",
// "Abbrechen" and "Weiter" or the finish button. The wizard adds one page
// per step and keeps its own draft; the frame moves the index only through
// its buttons and calls the finishing action only from the finish button.
class WizardChrome : public QDialog {
    Q_OBJECT
public:
    struct Felder {
        QString titel;
        QString untertitel;      // empty for none
        QString icon;
        QStringList schritte;
        QString abschlussTitel;  // e.g. "Abschließen"
    };

    // `abschluss` answers false to keep the wizard open: what it did not
    // store, it has said why.
    WizardChrome(Felder felder, std::function<bool()> abschluss, QWidget* parent = nullptr);

    // The page shown while the step at the same position is current.
    void addSeite(QWidget* seite);

    int index() const { return m_index; }
    void setIndex(int index);
    void setWeiterMoeglich(bool moeglich);
    void setAbschlussMoeglich(bool moeglich);
    // The line under the title follows the wizard's state (a typed name, a renamed gate).
    void setUntertitel(const QString& untertitel);

    enum class Marke { erledigt, aktuell, offen };
    static Marke marke(int schritt, int aktuell);

    // For tests: what the footer shows.
    QPushButton* zurueckKnopf() const { return m_zurueck; }
    QPushButton* abbrechenKnopf() const { return m_abbrechen; }
    QPushButton* weiterKnopf() const { return m_weiter; }
    QPushButton* abschlussKnopf() const { return m_abschluss; }
    QList<QWidget*> schrittMarken() const { return m_marken; }
    QStringList kopfZeilen() const;

Q_SIGNALS:
    void indexChanged(int index);

private:
    void baueLeiste();
    void markenZeigen();
    void folgeIndex();
    void abschliessen();

    Felder m_felder;
    std::function<bool()> m_abschlussAktion;
    int m_index = 0;
    bool m_weiterMoeglich = true;
    bool m_abschlussMoeglich = true;
    GekuerzteZeile* m_titel;
    GekuerzteZeile* m_untertitel;
    QHBoxLayout* m_leiste;
    QList<QWidget*> m_marken;
    QStackedWidget* m_seiten;
    QPushButton* m_zurueck;
    QPushButton* m_abbrechen;
    QPushButton* m_weiter;
    QPushButton* m_abschluss;
};

// A tinted hint box with a symbol and a short text, inside a step.
class WizardHinweis : public QWidget {
    Q_OBJECT
public:
    WizardHinweis(const QString& text, const QString& icon, Kit::Role tint, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kit::Role m_tint;
};

// The list headed "Wirkung": what the finishing action will change.
class WizardWirkung : public QWidget {
    Q_OBJECT
public:
    explicit WizardWirkung(const QStringList& zeilen, QWidget* parent = nullptr);

    QStringList zeilen() const { return m_zeilen; }

private:
    QStringList m_zeilen;
};

} // namespace kx
