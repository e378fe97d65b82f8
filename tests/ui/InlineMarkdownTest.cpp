#include "ui/kit/InlineMarkdown.h"

#include <QTextDocument>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// The markup between the wrapper span, which only keeps runs of blanks.
QString innen(const QString& markdown)
{
    QString html = inlineMarkdownHtml(markdown);
    const QString auf = u"<span style=\"white-space: pre-wrap;\">"_s;
    EXPECT_TRUE(html.startsWith(auf)) << html.toStdString();
    EXPECT_TRUE(html.endsWith(u"</span>"_s)) << html.toStdString();
    return html.mid(auf.size(), html.size() - auf.size() - 7);
}

TEST(InlineMarkdownTest, FormatsInlineMarksAndLeavesEverythingElseAsWritten)
{
    const struct {
        QString markdown;
        QString html;
    } faelle[] = {
        {u"**fett** und *kursiv*"_s, u"<b>fett</b> und <i>kursiv</i>"_s},
        {u"__fett__ _kursiv_ ~~weg~~"_s, u"<b>fett</b> <i>kursiv</i> <s>weg</s>"_s},
        {u"***beides***"_s, u"<b><i>beides</i></b>"_s},
        {u"*außen **innen** außen*"_s, u"<i>außen <b>innen</b> außen</i>"_s},
        {u"`a*b*c` und ``x ` y``"_s, u"<code>a*b*c</code> und <code>x ` y</code>"_s},
        // Line breaks and block marks stay as they are: no headings, no lists.
        {u"# Titel\n- Punkt\n\n1. Eins"_s, u"# Titel<br>- Punkt<br><br>1. Eins"_s},
        // Underscores inside words, lone marks, blanks after the mark: plain text.
        {u"snake_case_name und 2 * 3 * 4 und * nicht*"_s, u"snake_case_name und 2 * 3 * 4 und * nicht*"_s},
        {u"**offen"_s, u"**offen"_s},
        {u"\\*kein\\* Akzent"_s, u"*kein* Akzent"_s},
        // Markup in the text is escaped, never rendered.
        {u"<b>x</b> & <img src=a>"_s, u"&lt;b&gt;x&lt;/b&gt; &amp; &lt;img src=a&gt;"_s},
        {u"[Quelle](https://example.org/a?b=1&c=2) und [*Mail*](mailto:eva@example.org?subject=x)"_s,
         u"<a href=\"https://example.org/a?b=1&amp;c=2\">Quelle</a> und <a href=\"mailto:eva@example.org\"><i>Mail</i></a>"_s},
        // Other schemes keep only their text.
        {u"[klick](javascript:alert(1)) [datei](file:///etc/passwd)"_s, u"klick) datei"_s},
        {u"[nur Klammern] und [leer]()"_s, u"[nur Klammern] und leer"_s},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(innen(fall.markdown), fall.html) << fall.markdown.toStdString();
}

TEST(InlineMarkdownTest, LabelShowsTheTextAndKeepsBlanks)
{
    QTextDocument doc;
    doc.setHtml(inlineMarkdownHtml(u"a  **b**\nc <d>"_s));
    EXPECT_EQ(doc.toPlainText(), u"a  b\nc <d>"_s);
}

} // namespace
} // namespace kx
