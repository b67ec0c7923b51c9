#include "testkit/demo/demo_print.h"

#include "quillbrook/core/qbm/qbm_parser.h"

namespace qb::test {

namespace {

QString mathHtml(const MathList& list);

QString nodeHtml(const MathNode& node) {
    const auto part = [&node](size_t i) { return i < node.parts.size() ? mathHtml(node.parts[i]) : QString(); };
    switch (node.kind) {
    case MathKind::Ord:
        return node.upright || node.text.size() != 1 || !node.text.at(0).isLetter()
                   ? node.text.toHtmlEscaped()
                   : QStringLiteral("<i>%1</i>").arg(node.text.toHtmlEscaped());
    case MathKind::Number:
    case MathKind::Open:
    case MathKind::Close:
    case MathKind::Raw: return node.text.toHtmlEscaped();
    case MathKind::Punct: return node.text.toHtmlEscaped() + QStringLiteral(" ");
    case MathKind::Bin:
    case MathKind::Rel: return QStringLiteral("&#8201;%1&#8201;").arg(node.text.toHtmlEscaped());
    case MathKind::Text: return QStringLiteral("<span class=\"mtext\">%1</span>").arg(node.text.toHtmlEscaped());
    case MathKind::Space: return node.em > 0.5 ? QStringLiteral("&ensp;") : QStringLiteral("&#8201;");
    case MathKind::Group: return part(0);
    case MathKind::Frac:
        return QStringLiteral("<span class=\"frac\"><span class=\"num\">%1</span><span class=\"den\">%2</span></span>")
            .arg(part(0), part(1));
    case MathKind::Sqrt:
        return (node.hasIndex ? QStringLiteral("<sup>%1</sup>").arg(part(1)) : QString())
               + QStringLiteral("&radic;<span class=\"root\">%1</span>").arg(part(0));
    case MathKind::Scripts:
        return part(0) + (node.hasSub ? QStringLiteral("<sub>%1</sub>").arg(part(2)) : QString())
               + (node.hasSup ? QStringLiteral("<sup>%1</sup>").arg(part(1)) : QString());
    case MathKind::Fenced: return node.open.toHtmlEscaped() + part(0) + node.close.toHtmlEscaped();
    case MathKind::Overline: return QStringLiteral("<span class=\"over\">%1</span>").arg(part(0));
    case MathKind::Vec: return part(0) + QStringLiteral("&#8407;");
    case MathKind::Matrix: {
        QString rows;
        for (const auto& row : node.rows) {
            rows += QStringLiteral("<tr>");
            for (const MathList& cell : row) rows += QStringLiteral("<td>%1</td>").arg(mathHtml(cell));
            rows += QStringLiteral("</tr>");
        }
        return node.open.toHtmlEscaped() + QStringLiteral("<table class=\"matrix\">%1</table>").arg(rows)
               + node.close.toHtmlEscaped();
    }
    }
    return node.text.toHtmlEscaped();
}

QString mathHtml(const MathList& list) {
    QString out;
    for (const MathNode& node : list) out += nodeHtml(node);
    return out;
}

QString inlinesHtml(const QbmInlines& inlines) {
    QString out;
    for (const QbmInline& run : inlines) {
        switch (run.kind) {
        case QbmInlineKind::Text: {
            QString text = run.text.toHtmlEscaped();
            if (run.style & QbmStyle::Bold) text = QStringLiteral("<b>%1</b>").arg(text);
            if (run.style & QbmStyle::Italic) text = QStringLiteral("<i>%1</i>").arg(text);
            if (run.style & QbmStyle::Underline) text = QStringLiteral("<u>%1</u>").arg(text);
            out += text;
            break;
        }
        case QbmInlineKind::LineBreak: out += QStringLiteral("<br>"); break;
        case QbmInlineKind::Math:
        case QbmInlineKind::Chem: {
            const QString body = run.math ? mathHtml(*run.math) : run.text.toHtmlEscaped();
            out += run.display ? QStringLiteral("<div class=\"math display\">%1</div>").arg(body)
                               : QStringLiteral("<span class=\"math\">%1</span>").arg(body);
            break;
        }
        case QbmInlineKind::Blank: out += QStringLiteral("<span class=\"blank\"></span>"); break;
        case QbmInlineKind::Image:
            out += QStringLiteral("<span class=\"picture\">[%1]</span>")
                       .arg((run.text.isEmpty() ? QStringLiteral("picture") : run.text).toHtmlEscaped());
            break;
        }
    }
    return out;
}

QString blockHtml(const QbmBlock& block) {
    switch (block.kind) {
    case QbmBlockKind::Paragraph: return QStringLiteral("<p>%1</p>").arg(inlinesHtml(block.inlines));
    case QbmBlockKind::List: {
        QString items;
        for (const QbmBlock& child : block.children) items += blockHtml(child);
        return block.ordered ? QStringLiteral("<ol start=\"%1\">%2</ol>").arg(block.start).arg(items)
                             : QStringLiteral("<ul>%1</ul>").arg(items);
    }
    case QbmBlockKind::ListItem:
    case QbmBlockKind::Quote: {
        QString inner;
        for (const QbmBlock& child : block.children) inner += blockHtml(child);
        return block.kind == QbmBlockKind::Quote ? QStringLiteral("<blockquote>%1</blockquote>").arg(inner)
                                                 : QStringLiteral("<li>%1</li>").arg(inner);
    }
    case QbmBlockKind::Table: {
        QString rows;
        for (size_t r = 0; r < block.rows.size(); ++r) {
            const char* cell = int(r) < block.headerRows ? "th" : "td";
            rows += QStringLiteral("<tr>");
            for (const QbmInlines& c : block.rows[r])
                rows += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(cell), inlinesHtml(c));
            rows += QStringLiteral("</tr>");
        }
        return QStringLiteral("<table class=\"grid\">%1</table>").arg(rows);
    }
    }
    return QString();
}

} // namespace

QString qbmToHtml(const QString& markup) {
    const auto document = parseQbm(markup);
    QString out;
    for (const QbmBlock& block : document->blocks) out += blockHtml(block);
    return out;
}

QByteArray printablePage(const QString& title, const QString& body) {
    return QStringLiteral(
               "<!doctype html><html><head><meta charset=\"utf-8\"><title>%1</title><style>"
               "body{font-family:Georgia,serif;margin:32px auto;max-width:760px;color:#111}"
               "h1{font-size:22px;margin:0 0 4px}.meta{color:#555;margin:0 0 18px}"
               "ol.questions>li{margin:0 0 16px}ol.options{list-style:upper-alpha;margin:6px 0 0}"
               ".math{font-family:'Times New Roman',serif;white-space:nowrap}.math i{font-style:italic}"
               ".frac{display:inline-block;vertical-align:middle;text-align:center}"
               ".frac>span{display:block;padding:0 2px}.frac .num{border-bottom:1px solid}"
               ".root{border-top:1px solid}.over{text-decoration:overline}"
               ".blank{display:inline-block;width:80px;border-bottom:1px solid}"
               ".lines{height:90px;border-bottom:1px dashed #999}"
               ".slip{border:1px solid #444;padding:14px 18px;margin:0 0 18px;page-break-inside:avoid}"
               "table.grid{border-collapse:collapse}table.grid td,table.grid th{border:1px solid #888;padding:3px 8px}"
               "@media print{.slip{page-break-after:always}}</style></head><body>%2</body></html>")
        .arg(title.toHtmlEscaped(), body)
        .toUtf8();
}

} // namespace qb::test
