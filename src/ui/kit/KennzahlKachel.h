#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace kx {

// A metric tile: caption, large value shown as given, optional note. It has
// no frame of its own; its host places and frames it.
class KennzahlKachel : public QWidget {
    Q_OBJECT
public:
    KennzahlKachel(const QString& titel, const QString& wert, std::optional<QString> sub = std::nullopt,
                   QWidget* parent = nullptr);

    QStringList zeilen() const;

private:
    QLabel* m_titel;
    QLabel* m_wert;
    QLabel* m_sub = nullptr;
};

} // namespace kx
