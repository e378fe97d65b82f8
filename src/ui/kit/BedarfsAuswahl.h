#pragma once

#include <QComboBox>
#include <QVariant>

#include <functional>
#include <vector>

namespace kx {

// A combo box that holds only the entry it shows until it is opened or
// focused, and then lists what its provider offers: a column of rows with a
// picker over hundreds of people makes one entry per row, not hundreds.
// Its width follows the entry shown, so filling the list moves nothing.
class BedarfsAuswahl : public QComboBox {
    Q_OBJECT
public:
    struct Eintrag {
        QString text;
        QVariant wert; // null: the "none" entry
    };
    using Angebot = std::function<std::vector<Eintrag>()>;

    explicit BedarfsAuswahl(Angebot angebot, QWidget* parent = nullptr);

    // The entry to show. A list in use (focused or open) stays and only moves
    // its choice; otherwise the box goes back to this one entry.
    void zeigen(const Eintrag& eintrag);
    // Lists the offered entries, the shown one chosen (added when the offer lacks it).
    void fuellen();
    bool gefuellt() const { return m_gefuellt; }

    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    Angebot m_angebot;
    Eintrag m_gezeigt;
    bool m_gefuellt = false;
};

} // namespace kx
