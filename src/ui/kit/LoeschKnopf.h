#pragma once

#include <QToolButton>

#include <functional>
#include <optional>

namespace kx {

// The small delete button of list rows and editors. A click asks first
// ("Löschen?"); only a confirmed question runs the caller's delete action.
class LoeschKnopf : public QToolButton {
    Q_OBJECT
public:
    LoeschKnopf(const QString& was, std::optional<QString> folge, std::function<void()> loeschen,
                const QString& icon = QStringLiteral("trash"), QWidget* parent = nullptr);

    // The question names the record as it is called now.
    void setWas(const QString& was) { m_was = was; }

    // „Sprint 3“ wird entfernt. — followed by the consequence, if any.
    static QString nachricht(const QString& was, const std::optional<QString>& folge);

private:
    void fragen();

    QString m_was;
    std::optional<QString> m_folge;
    std::function<void()> m_loeschen;
};

} // namespace kx
