#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QMenu;
class QPushButton;

namespace kx {

class KlappListe;

// The red box of a project's escalations: the sentences, the threshold
// menu and, with AI functions on, the way to the staffing suggestions.
class EskalationsBlock : public QWidget {
    Q_OBJECT
public:
    struct Aktionen {
        std::function<void(double schwelle)> onSchwelle;
        std::function<void()> onMassnahmen;
    };

    // The thresholds the menu offers, in its order.
    static constexpr double schwellen[] = {0.8, 1.0, 1.2, 1.5};

    EskalationsBlock(const QStringList& saetze, double schwelle, Aktionen aktionen, QWidget* parent = nullptr);

    QPushButton* schwellenKnopf() const { return m_schwelle; }
    QMenu* schwellenMenu() const { return m_menu; }
    // None while AI functions are off.
    QPushButton* massnahmenKnopf() const { return m_massnahmen; }
    KlappListe* saetze() const { return m_saetze; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_schwelle;
    QMenu* m_menu;
    QPushButton* m_massnahmen = nullptr;
    KlappListe* m_saetze;
};

} // namespace kx
