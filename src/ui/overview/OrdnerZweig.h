#pragma once

#include "model/Aktenbaum.h"

#include <QWidget>

class QMenu;

namespace kx {

class AktenRegister;
struct Project;

// One branch of the file-plan tree: the folder's row (toggle, symbol, code,
// name, subtree count, filing-target label), its context menu and drop
// target, and while open its subfolders and its documents, newest first.
// The state the tree shares lives in the register.
class OrdnerZweig : public QWidget {
    Q_OBJECT
public:
    OrdnerZweig(AktenRegister& register_, const Project& projekt, const Aktenbaum& baum, const Aktenordner& ordner, int tiefe,
                QWidget* parent = nullptr);

    const QUuid& ordnerId() const { return m_ordner.id; }
    const Aktenordner& ordner() const { return m_ordner; }
    int tiefe() const { return m_tiefe; }
    // The row's context menu for the project as it is stored now; with the
    // role "projekt_user" only the read-only notice.
    QMenu* menue(QWidget* eltern);

    static constexpr int einzug = 18;

private:
    QWidget* zeile(const Project& p, const Aktenbaum& baum);

    AktenRegister& m_register;
    Aktenordner m_ordner;
    int m_tiefe;
};

} // namespace kx
