#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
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

    explicit EskalationsBlock(Aktionen aktionen, QWidget* parent = nullptr);

    // What the box says now: its sentences (each keeps its line) and the
    // threshold; the AI button follows the AI switch and the provider.
    void zeigen(const QStringList& saetze, double schwelle);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void massnahmenFolgen();

    Aktionen m_aktionen;
    QHBoxLayout* m_kopf;
    QPushButton* m_schwelle;
    QMenu* m_menu;
    QPushButton* m_massnahmen = nullptr;
    KlappListe* m_saetze;
};

} // namespace kx
