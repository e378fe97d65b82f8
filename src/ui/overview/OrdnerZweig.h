#pragma once

#include "model/Aktenbaum.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace kx {

class AktenRegister;
struct AktenLage;

// One branch of the file-plan tree: the folder's row (toggle, symbol, code,
// name, subtree count, filing-target label), its context menu and drop
// target, and while open its subfolders and its documents, newest first.
// The state the tree shares lives in the register. A branch follows the
// project by id: its row is rebuilt only when what it shows changed, its
// subfolders and document rows are kept where they did not change, and a
// closed branch holds no rows once the project changed.
class OrdnerZweig : public QWidget {
    Q_OBJECT
public:
    OrdnerZweig(AktenRegister& register_, const Aktenordner& ordner, int tiefe, QWidget* parent = nullptr);

    // Brings the branch in line with the project as the register reads it
    // now. A closed branch drops its open part, or with `verbergen` only
    // hides it, so that opening it again shows it at once.
    void abgleichen(const AktenLage& lage, bool verbergen = false);
    // This branch or the shown one below it with that folder id.
    OrdnerZweig* finden(const QUuid& ordner);
    // Puts the branches of the folders below `eltern` into `liste`, in
    // order: a folder's branch in `zweige` is kept by id and brought up to
    // date, a new folder gets one, a gone folder's is removed. Answers how
    // many are shown.
    static std::size_t ebeneAbgleichen(QHash<QUuid, OrdnerZweig*>& zweige, AktenRegister& register_,
                                       const std::optional<QUuid>& eltern, int tiefe, const AktenLage& lage,
                                       QVBoxLayout* liste);

    const QUuid& ordnerId() const { return m_ordner.id; }
    const Aktenordner& ordner() const { return m_ordner; }
    int tiefe() const { return m_tiefe; }
    // The row's context menu for the project as it is stored now; with the
    // role "projekt_user" only the read-only notice.
    QMenu* menue(QWidget* eltern);

    static constexpr int einzug = 18;

private:
    QWidget* zeile(const AktenLage& lage);
    void zeileAbgleichen(const AktenLage& lage);
    // Toggle and folder symbol follow the open state in place.
    void offenZeigen();
    // The subtree count follows in place; true when it changed.
    bool zahlZeigen(const AktenLage& lage);
    void inhaltAbgleichen(const AktenLage& lage);

    AktenRegister& m_register;
    Aktenordner m_ordner;
    int m_tiefe;
    QWidget* m_zeile = nullptr;
    QStringList m_zeilenStand;
    QToolButton* m_umschalter = nullptr;
    QLabel* m_symbol = nullptr;
    QLabel* m_zahl = nullptr;
    std::optional<bool> m_offenGezeigt;
    // The open part: subfolders, then the documents.
    QWidget* m_inhalt = nullptr;
    QVBoxLayout* m_unter = nullptr;
    QVBoxLayout* m_dokumente = nullptr;
    QLabel* m_leer = nullptr;
    QHash<QUuid, OrdnerZweig*> m_kinder;
};

} // namespace kx
