#pragma once

#include <QHash>
#include <QStringList>
#include <QWidget>

class QPushButton;

namespace kx {

class ZeilenListe;

// A bulleted list of sentences that shows only its first few and folds the
// rest behind "… und N weitere": dozens of lines must not push the screen's
// own content out of sight. The hidden lines are built only while unfolded.
// Each sentence keeps its line across setZeilen(); a repeated one has a line
// of its own.
class KlappListe : public QWidget {
    Q_OBJECT
public:
    static constexpr int sichtbar = 3;

    // Each line a wrapping callout label named `zeilenName`.
    KlappListe(const QStringList& zeilen, const QString& zeilenName, QWidget* parent = nullptr);

    void setZeilen(const QStringList& zeilen);
    bool offen() const { return m_offen; }
    void setOffen(bool offen);

private:
    void zeigen();

    QString m_name;
    ZeilenListe* m_liste;
    // Line keys in order, and the sentence of each key.
    std::vector<QString> m_schluessel;
    QHash<QString, QString> m_texte;
    QPushButton* m_knopf;
    bool m_offen = false;
};

} // namespace kx
