#pragma once

#include <QStringList>
#include <QWidget>

namespace kx {

// A list of short texts as accent-tinted chips (skills, responsibilities).
// By default each chip stands on a line of its own, left-aligned; `fliessend`
// fills lines left to right instead (FlowLayout). Chips show data as plain
// text on one line and are cut with "…" where the width ends; equal texts
// give chips of their own. An empty list shows nothing.
class FlowChips : public QWidget {
    Q_OBJECT
public:
    enum class Anordnung { untereinander, fliessend };

    explicit FlowChips(const QStringList& items = {}, Anordnung anordnung = Anordnung::untereinander,
                       QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    const QStringList& items() const { return m_items; }
    // The chips as shown, in order.
    QList<QWidget*> chips() const;

private:
    Anordnung m_anordnung;
    QStringList m_items;
};

} // namespace kx
