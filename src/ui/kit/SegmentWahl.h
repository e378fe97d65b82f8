#pragma once

#include <QWidget>

#include <vector>

class QAbstractButton;
class QButtonGroup;

namespace kx {

// A segmented switch: one checkable button per choice, side by side, one
// of them chosen. It keeps its natural width.
class SegmentWahl : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        QString text;   // shown as written ("&" stays an "&")
        QString symbol; // a symbol name, or empty
    };

    explicit SegmentWahl(const std::vector<Segment>& segmente, QWidget* parent = nullptr);

    int gewaehlt() const;
    // Chooses without telling gewaehltGeaendert; waits while the user is in the switch.
    void setGewaehlt(int index);
    QAbstractButton* knopf(int index) const;
    int anzahl() const;

Q_SIGNALS:
    // The user chose another segment.
    void gewaehltGeaendert(int index);

private:
    QButtonGroup* m_gruppe;
};

} // namespace kx
