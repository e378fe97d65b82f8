#pragma once

#include "ui/kit/SheetFrame.h"

class QLabel;
class QVBoxLayout;

namespace kx {

// The frame of the pool's catalogue sheets (skills, teams, billing types):
// a kit sheet, window-modal, with the note under the title, a body that
// fills the sheet, and "Fertig". Names save as they are typed; Return in a
// text field stays with that field (a new entry, or nothing) instead of
// closing the sheet.
class KatalogBlatt : public SheetFrame {
    Q_OBJECT
public:
    KatalogBlatt(const QString& titel, const QString& symbol, const QString& hinweis, QWidget* parent);
    // A frame for a view that draws its own title.
    explicit KatalogBlatt(QWidget* parent);

    // The title with its symbol over the note, for views embedded in a page.
    static QWidget* kopf(const QString& titel, const QString& symbol, const QString& hinweis, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kx
