#pragma once

#include <QRegularExpression>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace kx {

// Stored German lines of one translation context, read back for a screen.
// A line written from one of the marked patterns (QT_TRANSLATE_NOOP /
// QT_TRANSLATE_N_NOOP, German as stored) reads in the interface language;
// the texts in place of "%1", "%2" … stay as stored unless `teil` (called
// with the place's number and the stored text) gives them a form of their own, and a count in place of "%n" picks the English
// singular or plural. Any other line (typed by a user, an older wording)
// stays as stored.
class GespeicherteZeilen {
public:
    GespeicherteZeilen(const char* kontext, std::initializer_list<const char*> muster);

    using Teil = std::function<QString(int platz, const QString& text)>;

    QString anzeige(const QString& gespeichert, const Teil& teil = {}) const;
    // None for a line none of the patterns wrote.
    std::optional<QString> uebersetzt(const QString& gespeichert, const Teil& teil = {}) const;

private:
    struct Muster {
        const char* text;
        QRegularExpression ausdruck;
        std::vector<int> plaetze; // per group of the expression: its "%<digit>", 0 for the count
    };

    const char* m_kontext;
    std::vector<Muster> m_muster;
};

} // namespace kx
