#include "app/Dateimanager.h"
#include "support/PrivaterBus.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// Stands in for a desktop file manager on the private bus.
class FileManagerErsatz : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> gezeigt;

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        gezeigt.append(uris);
    }
};

// Takes what would go to the desktop's opener.
class OeffnerErsatz : public QObject {
    Q_OBJECT
public:
    QList<QUrl> geoeffnet;

public Q_SLOTS:
    void oeffnen(const QUrl& url) { geoeffnet.append(url); }
};

class DateimanagerTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        QDesktopServices::setUrlHandler(u"file"_s, &oeffner, "oeffnen");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(u"file"_s);
        IsolatedTest::TearDown();
    }
    OeffnerErsatz oeffner;
};

TEST_F(DateimanagerTest, FileManagerGetsTheLocationAsAURLArgument)
{
    test::PrivaterBus bus(env().runtimeDir());
    ASSERT_FALSE(bus.adresse.isEmpty()) << "dbus-daemon did not start";
    QDBusConnection dienst = QDBusConnection::connectToBus(bus.adresse, u"kx-filemanager"_s);
    QDBusConnection programm = QDBusConnection::connectToBus(bus.adresse, u"kx-programm"_s);
    FileManagerErsatz ersatz;
    ASSERT_TRUE(dienst.registerService(u"org.freedesktop.FileManager1"_s));
    ASSERT_TRUE(dienst.registerObject(u"/org/freedesktop/FileManager1"_s, &ersatz, QDBusConnection::ExportAllSlots));

    // Blanks, quotes and shell syntax in a title reach the file manager as one encoded URL.
    const QString pfad = env().dataDir() + u"/Jour fixe \"A\"; $(touch x) & b/protokoll.docx"_s;
    QList<std::optional<QString>> antworten;
    Dateimanager::zeigen(QUrl::fromLocalFile(pfad), programm, [&](const std::optional<QString>& f) { antworten << f; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ersatz.gezeigt.isEmpty() && !antworten.isEmpty(); }, 5000));
    EXPECT_EQ(antworten, QList<std::optional<QString>>{std::nullopt});
    EXPECT_EQ(ersatz.gezeigt.front(), QStringList{QUrl::fromLocalFile(pfad).toString()});
    EXPECT_EQ(QUrl(ersatz.gezeigt.front().front()).toLocalFile(), pfad);
    EXPECT_TRUE(test::bleibt([&] { return oeffner.geoeffnet.isEmpty(); }, 200)) << "no second way was taken";

    QDBusConnection::disconnectFromBus(u"kx-filemanager"_s);
    QDBusConnection::disconnectFromBus(u"kx-programm"_s);
}

TEST_F(DateimanagerTest, WithoutAFileManagerTheFolderIsOpened)
{
    test::PrivaterBus bus(env().runtimeDir());
    ASSERT_FALSE(bus.adresse.isEmpty()) << "dbus-daemon did not start";
    QDBusConnection programm = QDBusConnection::connectToBus(bus.adresse, u"kx-allein"_s);
    const QString ordner = env().dataDir() + u"/recordings/20260305-143000"_s;
    ASSERT_TRUE(QDir().mkpath(ordner));

    // A file opens the folder that holds it; a folder opens itself; a missing one its parent.
    QList<std::optional<QString>> antworten;
    const auto melden = [&](const std::optional<QString>& f) { antworten << f; };
    Dateimanager::zeigen(QUrl::fromLocalFile(ordner + u"/protokoll.docx"_s), programm, melden);
    Dateimanager::zeigen(QUrl::fromLocalFile(ordner), programm, melden);
    Dateimanager::zeigen(QUrl::fromLocalFile(ordner + u"-fehlt"_s), programm, melden);
    ASSERT_TRUE(QTest::qWaitFor([&] { return oeffner.geoeffnet.size() == 3 && antworten.size() == 3; }, 5000));
    EXPECT_EQ(antworten, (QList<std::optional<QString>>{std::nullopt, std::nullopt, std::nullopt})) << "each says it opened";
    // The three answers of the bus may come back in any order.
    QStringList geoeffnet;
    for (const QUrl& url : oeffner.geoeffnet)
        geoeffnet.append(url.toString());
    geoeffnet.sort();
    QStringList erwartet{QUrl::fromLocalFile(ordner).toString(), QUrl::fromLocalFile(ordner).toString(),
                         QUrl::fromLocalFile(env().dataDir() + u"/recordings"_s).toString()};
    erwartet.sort();
    EXPECT_EQ(geoeffnet, erwartet);
    QDBusConnection::disconnectFromBus(u"kx-allein"_s);
}

// Nothing on the desktop opens what was asked: each caller hears why, in
// German and naming the address; a refused scheme is never handed on.
TEST_F(DateimanagerTest, WhatNothingOpensIsNamedToTheCaller)
{
    test::PrivaterBus bus(env().runtimeDir());
    ASSERT_FALSE(bus.adresse.isEmpty()) << "dbus-daemon did not start";
    QDBusConnection programm = QDBusConnection::connectToBus(bus.adresse, u"kx-niemand"_s);
    // No file manager on the bus, and the offscreen desktop has no opener for anything.
    QDesktopServices::unsetUrlHandler(u"file"_s);
    const QString pfad = env().dataDir() + u"/Ablage/plan.pdf"_s;
    std::optional<std::optional<QString>> gezeigt;
    Dateimanager::zeigen(QUrl::fromLocalFile(pfad), programm, [&](const std::optional<QString>& f) { gezeigt = f; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return gezeigt.has_value(); }, 5000));
    ASSERT_TRUE(gezeigt->has_value()) << "a file manager that showed nothing was taken for a success";
    EXPECT_TRUE(gezeigt->value().remove(QChar(0x200B)).contains(u"Kein Dateimanager konnte „⁨"_s + pfad)) << gezeigt->value().toStdString();

    struct Fall {
        const char* name;
        QString adresse;
        QString beginn;
    };
    const Fall faelle[] = {
        {"web", u"https://plan.example/a"_s, u"Kein Programm konnte „⁨https://plan.example/a"_s},
        {"mail", u"mailto:eva@example.org?subject=x"_s, u"Kein Programm konnte „⁨mailto:eva@example.org⁩“"_s},
        {"refused", u"javascript:alert(1)"_s, u"„⁨javascript:alert(1)⁩“ wird nicht geöffnet"_s},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        std::optional<std::optional<QString>> antwort;
        Dateimanager::oeffnen(QUrl(f.adresse), [&](const std::optional<QString>& t) { antwort = t; });
        ASSERT_TRUE(antwort.has_value()) << "a link answers at once";
        ASSERT_TRUE(antwort->has_value());
        EXPECT_TRUE(antwort->value().remove(QChar(0x200B)).startsWith(f.beginn)) << antwort->value().toStdString();
    }
    QDBusConnection::disconnectFromBus(u"kx-niemand"_s);
}

// A desktop without a session bus (a bare window manager, a remote X): the
// folder opens as without a file manager, and where nothing opens it the
// caller hears so; an answer that never comes left the export silent.
TEST_F(DateimanagerTest, WithoutASessionBusTheFolderIsOpenedOrNamed)
{
    QDBusConnection ohneBus = QDBusConnection::connectToBus(env().runtimeDir() + u"/kein-bus"_s, u"kx-ohnebus"_s);
    ASSERT_FALSE(ohneBus.isConnected());
    const QString ordner = env().dataDir() + u"/project-exports/p1"_s;
    ASSERT_TRUE(QDir().mkpath(ordner));
    std::optional<std::optional<QString>> geoeffnet;
    Dateimanager::zeigen(QUrl::fromLocalFile(ordner + u"/bericht.md"_s), ohneBus, [&](const std::optional<QString>& f) { geoeffnet = f; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return geoeffnet.has_value(); }, 5000)) << "no answer without a bus";
    EXPECT_EQ(*geoeffnet, std::nullopt);
    EXPECT_EQ(oeffner.geoeffnet, QList<QUrl>{QUrl::fromLocalFile(ordner)});

    QDesktopServices::unsetUrlHandler(u"file"_s);
    std::optional<std::optional<QString>> nichts;
    Dateimanager::zeigen(QUrl::fromLocalFile(ordner + u"/bericht.md"_s), ohneBus, [&](const std::optional<QString>& f) { nichts = f; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return nichts.has_value(); }, 5000)) << "no answer without a bus";
    ASSERT_TRUE(nichts->has_value());
    EXPECT_TRUE(nichts->value().startsWith(u"Kein Dateimanager konnte"_s)) << nichts->value().toStdString();
    QDBusConnection::disconnectFromBus(u"kx-ohnebus"_s);
}

} // namespace
} // namespace kx

#include "DateimanagerTest.moc"
