#pragma once

#include "ui/time/ZeitUmgebung.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kx {

class ZeitHinweis;
class GekuerzteZeile;
class ZeitProjektRow;
class ZeilenListe;

// The panel from which the timer starts: a short list of the newest
// projects (searchable from six projects on), the project of the last start
// chosen beforehand, and the start button. A run always starts without a
// task; task, note and billing are set while it runs.
class ZeitStartView : public QWidget {
    Q_OBJECT
public:
    static constexpr int ohneSuche = 5;   // rows and projects shown without searching
    static constexpr int trefferMax = 8;  // rows of a search

    explicit ZeitStartView(ZeitUmgebung umgebung, QWidget* parent = nullptr);

    // The listed projects for a search text, in list order.
    std::vector<const Project*> gefilterteProjekte() const;
    const std::optional<QString>& gewaehlt() const { return m_gewaehlt; }
    void waehle(const std::optional<QString>& id);
    void starten();


Q_SIGNALS:
    // "Benutzer verwalten": the settings window should open.
    void einstellungenGewuenscht();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void vorwaehlen();
    void aufbauen();
    void zeigeWahl();
    QWidget* machZeile(const QString& id);
    void zeileZeigen(ZeitProjektRow* zeile) const;

    ZeitUmgebung m_u;
    std::optional<QString> m_gewaehlt;
    QLabel* m_leer;
    QWidget* m_inhalt;
    QLineEdit* m_suche;
    ZeilenListe* m_liste;
    QLabel* m_keinTreffer;
    QPushButton* m_start;
    QLabel* m_weg; // the chosen project was deleted before the start
    QWidget* m_personBlock;
};

// One project row of the start panel: the choice mark, the name and the
// hours waiting in the project's inbox; a click chooses or withdraws it.
class ZeitProjektRow : public QWidget {
    Q_OBJECT
public:
    ZeitProjektRow(const Project& projekt, bool gewaehlt, QWidget* parent = nullptr);
    // Shows the project's state now, in place.
    void zeigen(const Project& projekt, bool gewaehlt);

    QString projektId() const { return m_id; }
    QString name() const;
    bool gewaehlt() const { return m_gewaehlt; }
    // "2.5 h offen", empty when nothing waits.
    QString offenText() const;

Q_SIGNALS:
    void geklickt(const QString& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_id;
    bool m_gewaehlt;
    QLabel* m_marke;
    GekuerzteZeile* m_name;
    QLabel* m_offen;
};

} // namespace kx
