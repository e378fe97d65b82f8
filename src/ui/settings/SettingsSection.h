#pragma once

#include <QWidget>

class QFormLayout;
class QLabel;
class QVBoxLayout;

namespace kx {

class SectionCard;

// One section of the settings form: a titled card holding its rows, and the
// footer text below it.
class SettingsSection : public QWidget {
    Q_OBJECT
public:
    SettingsSection(const QString& titel, const QString& icon, QWidget* parent = nullptr);

    QString titel() const;
    // Rows with a label go into the form, free content below it.
    QFormLayout* form() const { return m_form; }
    QVBoxLayout* inhalt() const;

    void setFusszeile(const QString& text);
    QString fusszeile() const;

private:
    SectionCard* m_karte;
    QFormLayout* m_form;
    QLabel* m_fuss;
};

} // namespace kx
