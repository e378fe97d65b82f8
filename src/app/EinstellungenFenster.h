#pragma once

#include <QWidget>

class QComboBox;

namespace kx {

class UserDefaults;

// The settings window. Its sections follow the areas of the program; the
// interface language is chosen here and applies from the next start.
class EinstellungenFenster : public QWidget {
    Q_OBJECT
public:
    explicit EinstellungenFenster(UserDefaults& defaults, QWidget* parent = nullptr);

    QComboBox* sprachWahl() const { return m_sprache; }

private:
    void folgeSprache();

    UserDefaults& m_defaults;
    QComboBox* m_sprache;
};

} // namespace kx
