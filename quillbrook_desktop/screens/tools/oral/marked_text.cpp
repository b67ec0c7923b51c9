#include "quillbrook_desktop/screens/tools/oral/marked_text.h"

namespace qb::oral {

namespace {
QString css(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}
} // namespace

MarkedText::MarkedText(QList<MarkedRun> runs, const TextStyle& base, const MarkLook& mark, QWidget* parent)
    : QLabel(parent), runs_(std::move(runs)) {
    QString html;
    for (const MarkedRun& run : runs_) {
        const QString text = run.text.toHtmlEscaped();
        if (!run.marked) {
            html += text;
            continue;
        }
        QString style = QStringLiteral("color:%1;font-weight:%2;").arg(css(mark.colour)).arg(mark.weight);
        if (mark.underline) style += QStringLiteral("text-decoration:underline;");
        if (mark.background) style += QStringLiteral("background-color:%1;").arg(css(*mark.background));
        html += QStringLiteral("<span style=\"") + style + QStringLiteral("\">") + text + QStringLiteral("</span>");
    }
    // The base style's line height, where it has one, spaces wrapped lines.
    if (base.height)
        html = QStringLiteral("<p style=\"margin:0; line-height:%1%\">").arg(qRound(*base.height * 100)) + html +
               QStringLiteral("</p>");
    setTextFormat(Qt::RichText);
    setText(html);
    setFont(base.font());
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, base.color);
    setPalette(colours);
    setWordWrap(true);
}

} // namespace qb::oral
