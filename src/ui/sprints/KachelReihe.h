#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

namespace kx {

class FlowLayout;

// A row of metric tiles that is set as a whole; each tile stays by its
// title and only its figures change. A narrow column wraps the row.
class KachelReihe : public QWidget {
    Q_OBJECT
public:
    struct Kachel {
        QString titel;
        QString wert;
        std::optional<QString> sub;
        bool operator==(const Kachel&) const = default;
    };

    explicit KachelReihe(QWidget* parent = nullptr);

    void setzen(const std::vector<Kachel>& kacheln);
    const std::vector<Kachel>& kacheln() const { return m_kacheln; }
    // The tile with this title; none when the row does not show it.
    std::optional<Kachel> kachel(const QString& titel) const;

private:
    FlowLayout* m_reihe;
    std::vector<Kachel> m_kacheln;
};

} // namespace kx
