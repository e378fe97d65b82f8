#pragma once

#include "ui/kit/SheetFrame.h"
#include "ui/steering/NachfassEntwurf.h"

class QPushButton;

namespace kx {

// The follow-up draft, read-only and selectable, to copy and send outside
// the program; nothing is sent or saved from here.
class NachfassSheet : public SheetFrame {
    Q_OBJECT
public:
    explicit NachfassSheet(NachfassEntwurf entwurf, QWidget* parent = nullptr);

    const NachfassEntwurf& entwurf() const { return m_entwurf; }

private:
    void kopiere();

    NachfassEntwurf m_entwurf;
    QPushButton* m_kopieren;
};

} // namespace kx
