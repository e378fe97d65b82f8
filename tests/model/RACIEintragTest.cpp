/*
 * Covers a row of the RACI matrix and the built-in set of rows. The id lives only in memory: it is
 * not written, and an id in the input is ignored.
 */
#include "model/ProjectTemplates.h"
#include "model/RACIEintrag.h"

#include "RecordTesting.h"

#include <QSet>

using namespace kx;
using namespace kx::testing_records;

TEST(RACIEintrag, IdIsNeverWrittenAndNewOnEveryRead)
{
    const char* json = R"({"id":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","aufgabe":"Test & Abnahme",
        "responsible":"Anna Ost, Ben Süd","accountable":"Cem","consulted":"","informed":"Lenkungskreis"})";
    const auto first = decodeObject<RACIEintrag>(json);
    const auto second = decodeObject<RACIEintrag>(json);
    EXPECT_NE(first.id, QUuid::fromString(QStringLiteral("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D")));
    EXPECT_NE(first.id, second.id);
    // Ids take part in ==, so the same JSON read twice gives unequal rows until one id is copied
    // over. Code that re-reads a matrix must compare the content instead.
    EXPECT_NE(first, second);
    auto sameId = second;
    sameId.id = first.id;
    EXPECT_EQ(sameId, first);
    EXPECT_EQ(first.responsible, QStringLiteral("Anna Ost, Ben Süd"));
}

TEST(RACIEintrag, EmptyRowWritesAllFiveCells)
{
    RACIEintrag e;
    // The id is set on purpose, to show that it is missing from the output even when the row has
    // one.
    e.id = QUuid::createUuid();
    EXPECT_EQ(encode(e), QByteArray(R"({"aufgabe":"","responsible":"","accountable":"","consulted":"","informed":""})"));
}

TEST(ProjectTemplates, RaciHoldsEightEmptyRowsWithStableIds)
{
    const QStringList expected = {
        "Projektsteuerung & Statusbericht", "Anforderungen / Fachkonzept", "Lösungsdesign / Architektur",
        "Umsetzung / Konfiguration",        "Test & Abnahme",               "Kommunikation & Stakeholder",
        "Budget & Verträge",                "Betriebsübergabe / Go-Live",
    };
    const auto& rows = ProjectTemplates::raci();
    ASSERT_EQ(rows.size(), std::size_t(8));
    QSet<QUuid> ids;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].aufgabe, expected[qsizetype(i)]);
        EXPECT_TRUE(rows[i].responsible.isEmpty() && rows[i].accountable.isEmpty() && rows[i].consulted.isEmpty()
                    && rows[i].informed.isEmpty());
        EXPECT_FALSE(rows[i].id.isNull());
        ids.insert(rows[i].id);
    }
    EXPECT_EQ(ids.size(), 8);
    // As == includes the ids, this holds only if a later call returns the same ids, unlike the
    // process templates, which get new ones per call.
    EXPECT_EQ(ProjectTemplates::raci(), rows);
}
