#pragma once

#include "base/Clock.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/TestEnvironment.h"
#include "ui/kit/WizardChrome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace kx::test {

// A wizard's world: private folders, a pinned clock, the project and
// person stores, and what a user sees of an open sheet.
class WizardUmgebung : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        Clock::setFixed(jetzt);
        projects = std::make_unique<ProjectStore>();
        personen = std::make_unique<PersonStore>();
    }
    void TearDown() override
    {
        personen.reset();
        projects.reset();
        Clock::reset();
        IsolatedTest::TearDown();
    }

    // A project of that name put into the store (and so into projects.json).
    const Project& anlegen(Project p)
    {
        const Project neu = projects->create(p.name);
        p.id = neu.id;
        p.createdAt = neu.createdAt;
        projects->update(p);
        return *projects->project(p.id);
    }

    // The project as projects.json holds it after a fresh read.
    Project gespeichert(const QString& id)
    {
        projects->flush();
        ProjectStore neu;
        const Project* p = neu.project(id);
        EXPECT_NE(p, nullptr) << "nicht in projects.json";
        return p ? *p : Project{};
    }
    // The pool as personen.json holds it after a fresh read.
    std::vector<Person> poolGespeichert()
    {
        personen->flush();
        PersonStore neu;
        return neu.personen();
    }

    static void zeigen(WizardChrome& w)
    {
        w.show();
        QApplication::processEvents();
    }
    static void weiter(WizardChrome& w) { QTest::mouseClick(w.weiterKnopf(), Qt::LeftButton); }
    static void zurueck(WizardChrome& w) { QTest::mouseClick(w.zurueckKnopf(), Qt::LeftButton); }
    static void abschliessen(WizardChrome& w) { QTest::mouseClick(w.abschlussKnopf(), Qt::LeftButton); }

    // Typing into a field as a user does; text the key table cannot type
    // (umlauts, tabs, line breaks) goes in as one insertion, as pasted.
    template<class Feld> static void tippen(Feld* feld, const QString& text)
    {
        feld->setFocus();
        bool tippbar = true;
        for (QChar c : text)
            tippbar = tippbar && c.unicode() >= 0x20 && c.unicode() < 0x7f;
        if (tippbar)
            QTest::keyClicks(feld, text);
        else if constexpr (requires { feld->insertPlainText(text); })
            feld->insertPlainText(text);
        else
            feld->insert(text);
    }

    // The visible child of that type whose accessible name is `name`.
    template<class T> static T* finde(const QWidget& w, const QString& name)
    {
        for (T* kind : w.findChildren<T*>())
            if (kind->isVisibleTo(&w) && kind->accessibleName() == name)
                return kind;
        ADD_FAILURE() << "nicht sichtbar: " << name.toStdString();
        return nullptr;
    }
    // The texts of the visible hint boxes, and the lines of the visible preview.
    static QStringList hinweise(const QWidget& w)
    {
        QStringList texte;
        for (const WizardHinweis* h : w.findChildren<WizardHinweis*>())
            if (h->isVisibleTo(&w))
                texte.append(h->accessibleName());
        return texte;
    }
    static QStringList wirkung(const QWidget& w)
    {
        for (const WizardWirkung* x : w.findChildren<WizardWirkung*>())
            if (x->isVisibleTo(&w))
                return x->zeilen();
        return {};
    }

    const QDateTime jetzt{QDate(2026, 3, 11), QTime(10, 0)};
    std::unique_ptr<ProjectStore> projects;
    std::unique_ptr<PersonStore> personen;
};

} // namespace kx::test
