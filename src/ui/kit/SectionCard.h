#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace kx {

// The titled card around one section of a screen: symbol and title, an
// optional subtitle, then the caller's content, on a soft rounded fill.
class SectionCard : public QWidget {
    Q_OBJECT
public:
    SectionCard(const QString& titel, const QString& icon, std::optional<QString> untertitel = std::nullopt,
                QWidget* parent = nullptr);

    // The content goes here, below title and subtitle.
    QVBoxLayout* inhalt() const { return m_inhalt; }

    QString titel() const;
    // Changes the title of a card whose subject can be renamed.
    void setTitel(const QString& text);
    std::optional<QString> untertitel() const;
    // Changes the subtitle of a card made with one.
    void setUntertitel(const QString& text);
    // Changes the symbol beside the title.
    void setIcon(const QString& icon);
    const QString& icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_titel;
    QLabel* m_untertitel = nullptr;
    QVBoxLayout* m_inhalt;
    QLabel* m_symbol = nullptr;
    QString m_icon;
};

} // namespace kx
