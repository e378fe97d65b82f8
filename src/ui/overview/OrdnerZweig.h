#pragma once

#include "model/Aktenbaum.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;

namespace kx {

class AktenRegister;
class GekuerzteZeile;
class OrdnerZweigZeile;
struct AktenLage;

// The row of one folder in the file-plan tree: toggle, symbol, code, name
// (or the rename field), subtree count and filing-target label, its context
// menu and drop target. The tree's rows stand in one keyed list of the
// register; a row follows its folder in place, so that a change elsewhere
// leaves it as it is and a rename being typed survives a re-sort.
class OrdnerZweig : public QWidget {
    Q_OBJECT
public:
    OrdnerZweig(AktenRegister& register_, const QUuid& ordner, QWidget* parent = nullptr);

    // Brings the row in line with the folder as this pass reads it.
    void abgleichen(const Aktenordner& ordner, int tiefe, const AktenLage& lage);

    const QUuid& ordnerId() const { return m_ordner.id; }
    const Aktenordner& ordner() const { return m_ordner; }
    int tiefe() const { return m_tiefe; }
    // The row's context menu for the project as it is stored now; with the
    // role "projekt_user" only the read-only notice.
    QMenu* menue(QWidget* eltern);

    static constexpr int einzug = 18;

private:
    void offenZeigen();
    void umbenennenZeigen(bool an);

    AktenRegister& m_register;
    Aktenordner m_ordner;
    int m_tiefe = -1;
    OrdnerZweigZeile* m_zeile;
    QHBoxLayout* m_reihe;
    QWidget* m_abstand;
    QToolButton* m_umschalter;
    QLabel* m_symbol;
    QLabel* m_code;
    GekuerzteZeile* m_name;
    QLabel* m_zahl;
    QLabel* m_ziel;
    // Field, "Sichern" and "Abbrechen" exist only while the folder is renamed.
    std::vector<QWidget*> m_umbenennen;
    std::optional<bool> m_offenGezeigt;
    std::optional<DokumentArt> m_zielGezeigt;
};

} // namespace kx
